/*
 * Runs the in-game scene editor on top of the engine: it draws the panels with Dear ImGui and
 * turns mouse, keyboard and menu input into changes of the live scene. Draw runs once per frame
 * from the renderer's FrameBegin and is the hub: the panels come in a fixed order, because each
 * stores sizes or selection state that later ones, or the next frame, read. The selection is a
 * handle plus an id, and the id is looked up again every frame so that a removed entity drops out.
 * Changes to the scene are recorded in UndoHistory, and play mode works on a scene that is
 * captured before and rebuilt after.
 */
#include "editor/LevelEditor.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "imgui.h"
#include "imgui_internal.h"

#include "core/GameEngine.h"
#include "core/Log.h"
#include "scene/PlayMode.h"
#include "core/ResourceManager.h"
#include "editor/EditorRows.h"
#include "editor/EntityCommand.h"
#include "editor/FileBrowser.h"
#include "editor/ImguiManager.h"
#include "editor/ModelPicker.h"
#include "editor/SharedFields.h"
#include "editor/TransformCommand.h"
#include "editor/UndoHistory.h"
#include "input/InputSystem.h"
#include "script/RayCast.h"
#include "platform/FileDialog.h"
#include "platform/PlatformWindow.h"
#include "render/Camera.h"
#include "render/GeometryArithmetic.h"
#include "render/GraphicsEngine.h"
#include "render/Light.h"
#include "render/Model.h"
#include "script/Script.h"
#include "ui/Button.h"
#include "render/Texture3D.h"
#include "render/Texture2D.h"
#include "render/FtFont.h"
#include "scene/EditorLists.h"
#include "scene/SafeFileName.h"
#include "scene/Entity.h"
#include "scene/SceneManager.h"
#include "scene/Transform.h"
#include "scene/ScriptsHandler.h"

namespace Vantric {

namespace fs = std::filesystem;

namespace {

constexpr unsigned keyW = 87;
constexpr unsigned keyE = 69;
constexpr unsigned keyR = 82;
constexpr unsigned keyF = 70;
// Taken off the window width to size the full-width buttons and the hierarchy's search field.
constexpr float buttonMargin = 50.0f;
const std::set<int> pickExclusions{1};
constexpr std::array<float, 4> hoverTint{0.0f, 1.0f, 0.0f, 1.0f};

// Dear ImGui's dock-node flag the pass-through layout looks for.
constexpr int passthruCentralNode = 1 << 3;

// make_mat4 reads the sixteen floats as columns, so a row-major matrix arrives transposed and has
// to be turned back. Camera projections go to make_mat4 without this step, so the two kinds must
// not be mixed up.
glm::mat4 FromRowMajor(const Matrix4& matrix) { return glm::transpose(glm::make_mat4(matrix.Data())); }

// Turns an id into a handle by asking the subscribers of EntityLookup, which fill the variable
// passed in. The result stays null for a negative id or when nobody answers, so callers can keep
// ids across frames and treat null as "gone".
std::shared_ptr<Entity> Lookup(int id)
{
    std::shared_ptr<Entity> found;
    if (id >= 0) {
        EditorLists::GetInstance()->EntityLookup.Invoke(found, id);
    }
    return found;
}

// The camera that was active before the editor took over, if it still lives.
Camera* LivingSceneCamera(const Camera* remembered)
{
    if (remembered == nullptr) {
        return nullptr;
    }
    // The remembered pointer is only compared, not followed: its entity may have been removed
    // since it was stored. Only a camera found in the present scene is returned.
    for (const auto& entity : SceneManager::GetInstance()->entities) {
        if (Camera* camera = entity->GetComponent<Camera>(); camera == remembered) {
            return camera;
        }
    }
    return nullptr;
}

// Returned by reference so that OnPlayStopped can store the scene's camera here and OnPlayStarted
// can read it back.
Camera*& CameraBeforeEditing()
{
    static Camera* camera = nullptr;
    return camera;
}

}  // namespace

// Hooks the editor into the renderer, play mode, scene manager, input and engine. Each Subscribe
// call takes a member id that the destructor later hands back, so a new subscription needs its own
// id and a matching Unsubscribe. The editing input joins here only if edit mode is already on;
// otherwise OnPlayStopped adds it.
LevelEditor::LevelEditor()
    : editorController(std::make_unique<EditorController>(selected, selectedId)),
      assetBrowser(std::make_unique<AssetBrowser>(fs::path(ResourceManager::GetFolder(ResourceFolder::Data)).parent_path().parent_path(),
                                                  [this](const std::string& path) {
                                                      // Refused before asking when it is no scene.
                                                      if (!SceneManager::IsSceneFile(path)) {
                                                          // OpenSceneFile makes the same test before it resets
                                                          // anything, so this call only logs the refusal and
                                                          // sets the status text. The user is not asked to
                                                          // save for a file that cannot be opened.
                                                          OpenSceneFile(path, false);
                                                          return;
                                                      }
                                                      // The path is captured by value because the action
                                                      // may run frames later, once the popup is answered.
                                                      AskBeforeLosingChanges([this, path] { OpenSceneFile(path, false); });
                                                  }))
{
    // Keeps, by entity name, the file a prefab came from. CopyPrefabFilesForSave looks there first
    // when the scene's prefab folder has no file for it.
    EditorRows::Install([this](const Entity& entity, const std::string& path) { prefabSources[entity.name] = path; });
    EditorLists* lists = EditorLists::GetInstance();
    // Node markers are shown in these colours; the files keep their own.
    lists->setModelColour = [](Entity& entity, const std::array<float, 4>& colour) {
        if (Model* model = entity.GetComponent<Model>()) {
            model->markerColor = colour;
        }
    };
    // Starts from the marker colour if one is set and from the model's own colour otherwise, so
    // changing the alpha keeps the red, green and blue now on show.
    lists->setModelAlpha = [](Entity& entity, float alpha) {
        if (Model* model = entity.GetComponent<Model>()) {
            std::array<float, 4> shown = model->markerColor.value_or(model->color);
            shown[3] = alpha;
            model->markerColor = shown;
        }
    };
    // Below the automatic order: the windows are built before the ImGui host
    // closes the frame in the same list.
    GraphicsEngine::GetInstance()->FrameBegin.Subscribe([this] { Draw(); }, frameBeginId, drawPriority);
    PlayMode* play = PlayMode::GetInstance();
    play->playStarted.Subscribe([this] { OnPlayStarted(); }, playStartedId);
    play->playStopped.Subscribe([this](bool) { OnPlayStopped(); }, playStoppedId);
    // The selection's handle would keep a dropped entity alive and findable.
    SceneManager::GetInstance()->sceneUnloadCallbacks.Subscribe([this] { ClearSelection(); }, sceneUnloadId);
    InputSystem* input = InputSystem::GetInstance();
    // The flag lasts until the end of the next Draw, which clears it on every way out, so one
    // double click reaches the asset browser in one frame at most.
    input->LMouseDoubleClick.Subscribe([this](unsigned, int, int) { doubleClicked = true; }, doubleClickId);
    // Stays subscribed during play, unlike the handlers of SubscribeInput: it is needed just when
    // those have left.
    input->KeyDown.Subscribe(
        [this](unsigned, unsigned virtualKey, bool firstPress) {
            if (firstPress && virtualKey == returnToEditorKey && !PlayMode::GetInstance()->editMode) {
                ReturnToEditor();
            }
        },
        returnKeyId);
    // Answers true when play is running or the scene equals its saved form. Otherwise Quit raises
    // the unsaved-changes question and the answer is false; the popup then carries the quit on if
    // the user agrees.
    GameEngine::GetInstance()->closeRequests.Subscribe(
        [this] {
            if (!PlayMode::GetInstance()->editMode || !HasUnsavedChanges()) {
                return true;
            }
            Quit();
            return false;
        },
        closeRequestId);
    RegisterShortcuts();
    // Both copies start equal, so SaveSnapping writes nothing until a step or the switch has been
    // changed.
    snap = savedSnap = Snapping::Read(Snapping::FilePath());
    // File dialogs go through the editor's own browser from here on; the destructor puts an empty
    // provider back.
    Platform::SetFileDialogProvider(&FileBrowser::Run);
    if (PlayMode::GetInstance()->editMode) {
        SubscribeInput();
    }
}

// Undoes the constructor's hooks. The singletons are reached through Peek and tested for null, so
// one that is already gone at shutdown is skipped.
LevelEditor::~LevelEditor()
{
    // Catches a change that the Options menu has not written yet, for example one made in the last
    // frames before closing.
    SaveSnapping();
    Platform::SetFileDialogProvider({});
    EditorRows::Uninstall();
    if (EditorLists* lists = EditorLists::Peek()) {
        lists->setModelColour = nullptr;
        lists->setModelAlpha = nullptr;
    }
    UnsubscribeInput();
    if (InputSystem* input = InputSystem::Peek()) {
        input->LMouseDoubleClick.Unsubscribe(doubleClickId);
        input->KeyDown.Unsubscribe(returnKeyId);
    }
    if (GraphicsEngine* graphics = GraphicsEngine::Peek()) {
        // The priority is the one given at Subscribe and has to stay the same in both places.
        graphics->FrameBegin.Unsubscribe(frameBeginId, drawPriority);
    }
    if (PlayMode* play = PlayMode::Peek()) {
        play->playStarted.Unsubscribe(playStartedId);
        play->playStopped.Unsubscribe(playStoppedId);
    }
    if (SceneManager* scenes = SceneManager::Peek()) {
        scenes->sceneUnloadCallbacks.Unsubscribe(sceneUnloadId);
    }
    if (GameEngine* engine = GameEngine::Peek()) {
        engine->closeRequests.Unsubscribe(closeRequestId);
    }
}

void LevelEditor::RegisterShortcuts()
{
    // Key codes as the input system reports them; letters use their capital character codes. The
    // menu bar repeats these chords as plain label text, so a changed shortcut needs its label in
    // DrawMenuBar changed too.
    constexpr unsigned ctrl = 17, shift = 16, alt = 18, deleteKey = 46;
    shortcuts.Add({ctrl, 'N'}, [this] { NewGameObject(); });
    shortcuts.Add({ctrl, 'C'}, [this] { CopySelected(); });
    shortcuts.Add({ctrl, 'V'}, [this] { Paste(); });
    shortcuts.Add({ctrl, 'Z'}, [] { UndoHistory::GetInstance()->UndoLast(); });
    shortcuts.Add({ctrl, 'Y'}, [] { UndoHistory::GetInstance()->RedoLast(); });
    shortcuts.Add({ctrl, 'P'}, [this] { OpenScene(true); });
    shortcuts.Add({ctrl, 'S'}, [this] { SaveScene(); });
    shortcuts.Add({ctrl, shift, 'S'}, [this] { SaveSceneAs(); });
    shortcuts.Add({ctrl, 'O'}, [this] { OpenScene(false); });
    shortcuts.Add({ctrl, 'D'}, [this] { DuplicateSelected(); });
    shortcuts.Add({deleteKey}, [this] { DeleteSelected(); });
    shortcuts.Add({alt, 115}, [this] { Quit(); });
}

// Handlers join once however often play stops, and leave when play starts.
void LevelEditor::SubscribeInput()
{
    InputSystem* input = InputSystem::GetInstance();
    // An id of -1 means "not subscribed". Without the test a second call would overwrite the id,
    // and the first handler could no longer be removed.
    if (keyPollId == -1) {
        input->KeyPoll.Subscribe([this](const InputSystem::KeyQuery& held) { OnKeyPoll(held); }, keyPollId);
    }
    if (keyDownId == -1) {
        input->KeyDown.Subscribe([this](unsigned, unsigned key, bool firstPress) { OnKeyDown(key, firstPress); },
                                 keyDownId);
    }
    if (lMouseDownId == -1) {
        input->LMouseDown.Subscribe([this](unsigned, int x, int y) { OnLMouseDown(x, y); }, lMouseDownId);
    }
    editorController->SubscribeMouse();
}

void LevelEditor::UnsubscribeInput()
{
    if (InputSystem* input = InputSystem::Peek()) {
        input->KeyPoll.Unsubscribe(keyPollId);
        input->KeyDown.Unsubscribe(keyDownId);
        input->LMouseDown.Unsubscribe(lMouseDownId);
    }
    // Back to -1 even when the input system is gone, because SubscribeInput joins a handler again
    // only if its id is -1.
    keyPollId = keyDownId = lMouseDownId = -1;
    editorController->UnsubscribeMouse();
}

void LevelEditor::OnPlayStopped()
{
    // A scene switch in play stops play too; the editor takes over only when
    // play stops towards edit mode.
    if (!PlayMode::GetInstance()->editMode) {
        return;
    }
    GeometryArithmetic* geometry = GeometryArithmetic::GetInstance();
    // If the editor's camera is already the active one, storing it would make the editor remember
    // itself, and play would later be given the editor's view.
    if (geometry->activeCamera != editorController.get()) {
        CameraBeforeEditing() = geometry->activeCamera;
    }
    SubscribeInput();
    // The flag records that the editor itself turned logging on. OnPlayStarted turns it off only
    // in that case, so logging that was already enabled stays enabled during play.
    if (!Log::Enabled()) {
        Log::Enable(true);
        loggingForEditor = true;
    }
}

// Hands the engine back to the game: the editing input leaves, the scene's camera returns, and
// selection, hover and editor logging are undone.
void LevelEditor::OnPlayStarted()
{
    UnsubscribeInput();
    GeometryArithmetic* geometry = GeometryArithmetic::GetInstance();
    if (geometry->activeCamera == editorController.get()) {
        // Becomes null when the remembered camera no longer belongs to an entity of the scene;
        // UpdateGizmo and PickDrawnModel test for that.
        geometry->activeCamera = LivingSceneCamera(CameraBeforeEditing());
    }
    if (loggingForEditor) {
        Log::Enable(false);
        loggingForEditor = false;
    }
    ClearSelection();
    // The tint is the editor's: play shows the model as it is.
    if (std::shared_ptr<Entity> previous = Lookup(hoveredId)) {
        if (Model* model = previous->GetComponent<Model>()) {
            model->hoverColor.reset();
        }
    }
    hovered.reset();
    hoveredId = -1;
}

void LevelEditor::StartEditing(const std::string& scenePath)
{
    ScriptsHandler::GetInstance()->pendingScene.clear();
    PlayMode::GetInstance()->StopPlay(true);
    // An empty path goes straight to the new scene without being reported as a bad file. A path
    // that is no scene is reported and then also ends in an empty scene, so editing starts with a
    // scene either way.
    if (scenePath.empty() || !OpenSceneFile(scenePath, false)) {
        NewScene();
    }
}

void LevelEditor::Play()
{
    // The editor's hidden flags are kept beside the snapshot, one per entity in scene order.
    // ReturnToEditor gives them back by position.
    hiddenBeforePlay.clear();
    for (const auto& entity : SceneManager::GetInstance()->entities) {
        hiddenBeforePlay.push_back(entity->editorHidden);
    }
    beforePlay.Capture(*SceneManager::GetInstance());
    // Lets ReturnToEditor act later. The trial run in HideWhatPlayHides starts play without
    // setting it, since it restores the scene on its own.
    playingFromEditor = true;
    // Has to come before play starts, so that the editor holds no handle on an entity the game may
    // remove.
    ClearSelection();
    PlayMode::GetInstance()->StartPlay();
}

void LevelEditor::ReturnToEditor()
{
    // Only a run started with Play has a captured scene to go back to; for other runs the key does
    // nothing.
    if (!playingFromEditor) {
        return;
    }
    // Every script's Exit runs while the play scene is whole; then the play
    // scene is dropped completely, and only then is the edit scene rebuilt.
    PlayMode::GetInstance()->StopPlayNow();
    playingFromEditor = false;
    SceneManager* scenes = SceneManager::GetInstance();
    scenes->ClearScene();
    // Restore fills this with the entities it has rebuilt, and Relink uses it below to point the
    // undo commands at them instead of at the dropped ones.
    RebuiltEntities rebuilt;
    beforePlay.Restore(*scenes, &rebuilt);
    beforePlay.Clear();
    // Entities are matched by index, which relies on the restore keeping the captured order. The
    // double bound guards against lists of different length.
    for (std::size_t i = 0; i < hiddenBeforePlay.size() && i < scenes->entities.size(); ++i) {
        scenes->entities[i]->editorHidden = hiddenBeforePlay[i];
    }
    // ResetView and not ResetForNewScene: the latter would clear the undo history that is relinked
    // next.
    ResetView();
    // The edits made before play can still be undone.
    UndoHistory::GetInstance()->Relink(rebuilt);
}

// Handle, id and the list of further selected ids have to be emptied together, as other methods
// read them separately. Cancelling the gizmo ends a running drag, so it cannot carry on with the
// next selected entity.
void LevelEditor::ClearSelection()
{
    selected.reset();
    selectedId = -1;
    EditorRows::MoreSelected().clear();
    gizmo.Cancel();
}

// Forgets what points into the present scene but leaves the undo history alone, which the return
// from play needs.
void LevelEditor::ResetView()
{
    ClearSelection();
    hovered.reset();
    hoveredId = -1;
    editorController->Reset();
}

// For a scene that replaces the current one. The history goes too, because its commands refer to
// entities that are about to disappear.
void LevelEditor::ResetForNewScene()
{
    ResetView();
    UndoHistory::GetInstance()->ClearHistory();
}

void LevelEditor::OpenScene(bool packaged)
{
    // The file dialog is part of the guarded action, so the question about unsaved changes comes
    // before the choice of a file. Cancelling the dialog leaves the current scene as it is.
    AskBeforeLosingChanges([this, packaged] {
        std::string path;
        if (ResourceManager::GetInstance()->OpenFileDialog(path)) {
            OpenSceneFile(path, packaged);
        }
    });
}

bool LevelEditor::OpenSceneFile(const std::string& path, bool packaged)
{
    // Tested before the first reset, so a refused file costs neither the open scene nor its
    // selection and undo history.
    if (!SceneManager::IsSceneFile(path)) {
        Log::Engine().error("\"{}\" is not a scene (it has no \"Objects\" array); it was not opened.", path);
        EditorLists::GetInstance()->statusText =
            "Not opened: \"" + ResourceManager::FileName(path) + "\" is not a scene.";
        return false;
    }
    ResetForNewScene();
    prefabSources.clear();
    // The flag is static and shared, so it is set just for this load and then put back to what it
    // was.
    const bool previous = ResourceManager::writePackagedData;
    ResourceManager::writePackagedData = packaged;
    SceneManager::GetInstance()->LoadScene(path);
    ResourceManager::writePackagedData = previous;
    // Has to come before MarkSaved: it may rebuild the whole scene from a snapshot, and the saved
    // form must be taken from the scene the user will edit. Otherwise a mere difference from
    // rebuilding could count as an unsaved change.
    HideWhatPlayHides();
    MarkSaved();
    return true;
}

// Gives one flag per entity, in scene order: true when a button, quad or text of it is set to
// render and the entity itself is not hidden. An entity with only a 3D model yields false, so
// HideWhatPlayHides does not touch models.
std::vector<bool> LevelEditor::ShownEntities()
{
    std::vector<bool> shown;
    for (const auto& entity : SceneManager::GetInstance()->entities) {
        bool visible = false;
        if (const Button* button = entity->GetComponent<Button>()) {
            visible = visible || button->render;
        }
        // The casts give both pointers one common type for the list. A missing component stays
        // null through the cast and is skipped by the test below.
        for (const QuadTexture* quad : {static_cast<const QuadTexture*>(entity->GetComponent<Texture2D>()),
                                        static_cast<const QuadTexture*>(entity->GetComponent<Texture3D>())}) {
            visible = visible || (quad != nullptr && quad->render);
        }
        if (const FtFont* font = entity->GetComponent<FtFont>()) {
            visible = visible || font->render;
        }
        shown.push_back(visible && !entity->hidden);
    }
    return shown;
}

void LevelEditor::HideWhatPlayHides()
{
    SceneManager* scenes = SceneManager::GetInstance();
    // Without a script nothing would be hidden at the start of play, so the costly trial run is
    // left out.
    const bool scripted = std::any_of(scenes->entities.begin(), scenes->entities.end(), [](const auto& entity) {
        return std::any_of(entity->ownedComponents.begin(), entity->ownedComponents.end(),
                           [](Component* component) { return dynamic_cast<Script*>(component) != nullptr; });
    });
    if (!scripted || !PlayMode::GetInstance()->editMode) {
        return;
    }
    // The scripts' start, tried on the scene and then undone: what it hides
    // (the pause menu, confirmations, end screen, tutorial card) starts
    // hidden in the editor's view too.
    SceneSnapshot asLoaded;
    asLoaded.Capture(*scenes);
    const std::vector<bool> shownInFile = ShownEntities();
    const bool wasLogging = Log::Enabled();
    // Keeps the messages of the trial run out of the log. The state is read beforehand and put
    // back after play has stopped, since the play handlers of this class can switch logging as
    // well.
    Log::Enable(false);
    PlayMode::GetInstance()->StartPlay();
    const std::vector<bool> shownInPlay = ShownEntities();
    PlayMode::GetInstance()->StopPlayNow();
    Log::Enable(wasLogging);
    // What the scripts did to the scene is thrown away and the entities are rebuilt from the
    // snapshot, so pointers taken before this line must not be used after it.
    scenes->ClearScene();
    asLoaded.Restore(*scenes);
    // Scripts may create or remove entities while they start, so only the range that all three
    // lists share is compared.
    const std::size_t count = std::min({shownInFile.size(), shownInPlay.size(), scenes->entities.size()});
    for (std::size_t i = 0; i < count; ++i) {
        // Hidden only if the file shows it and play does not: shown then not shown gives true,
        // shown then shown gives false. What is already invisible in the file gives false, since
        // it needs no further hiding.
        scenes->entities[i]->editorHidden = shownInFile[i] && !shownInPlay[i];
    }
}

void LevelEditor::SaveScene()
{
    SceneManager* scenes = SceneManager::GetInstance();
    // An empty path means there is no file to write to yet, so the save turns into a Save As.
    if (scenes->scenePath.empty()) {
        SaveSceneAs();
        return;
    }
    SaveSceneTo(scenes->scenePath);
}

void LevelEditor::SaveSceneAs()
{
    std::string path;
    if (ResourceManager::GetInstance()->SaveFileDialog(path, "json")) {
        SaveSceneTo(path);
    }
}

// Prefab entries load from the scene's own prefab folder: a prefab that came
// from elsewhere, or a scene saved under a new name, needs its file there.
// A prefab without a file would load as a bare transform: the save is
// refused instead (the reason is returned; empty when all is in place).
std::string LevelEditor::CopyPrefabFilesForSave(const std::string& newSceneName)
{
    SceneManager* scenes = SceneManager::GetInstance();
    const fs::path targetFolder = fs::path(ResourceManager::GetFolder(ResourceFolder::Prefabs)) / newSceneName;
    // Must be read before SaveScene runs, while sceneName is still the name the scene was loaded
    // under. Saving scene A as B thus looks for missing prefab files in A's folder and puts them
    // into B's.
    const fs::path oldFolder = fs::path(ResourceManager::GetFolder(ResourceFolder::Prefabs)) / scenes->sceneName;
    for (const auto& entity : scenes->entities) {
        if (!entity->isPrefab) {
            continue;
        }
        const fs::path target = targetFolder / (SafeFileName::For(entity->name) + ".json");
        std::error_code error;
        // A file already in the target folder is kept and not replaced, even when a different
        // source is known for that name.
        if (fs::is_regular_file(target, error)) {
            continue;
        }
        auto known = prefabSources.find(entity->name);
        // The file the prefab was loaded from or saved to in this session wins; the old scene's
        // folder is the fallback. When the scene keeps its name that fallback is the target
        // itself, which is missing at this point, so the save is refused.
        const fs::path source = known != prefabSources.end() ? fs::path(known->second)
                                                             : oldFolder / (SafeFileName::For(entity->name) + ".json");
        if (!fs::is_regular_file(source, error)) {
            // Set here because SaveSceneTo fills the status text only when it is empty; this way
            // the user reads the advice rather than the general message.
            EditorLists::GetInstance()->statusText =
                "Not saved: the prefab \"" + entity->name + "\" has no prefab file. Save it with \"Save Prefab\" first.";
            return "the prefab \"" + entity->name + "\" has no prefab file";
        }
        // The result is not tested here: if the folder could not be made, the copy below fails and
        // reports it. The overloads with an error code are used so that no file problem throws.
        fs::create_directories(targetFolder, error);
        if (!fs::copy_file(source, target, error)) {
            return "the prefab file \"" + source.string() + "\" could not be copied to \"" + target.string() + "\"";
        }
    }
    return {};
}

bool LevelEditor::SaveSceneTo(const std::string& path)
{
    SceneManager* scenes = SceneManager::GetInstance();
    // Prefab files go first, and the scene is written only if that reported no problem. A saved
    // scene therefore does not refer to a prefab that has no file.
    std::string problem = CopyPrefabFilesForSave(SceneManager::SceneNameOf(path));
    if (problem.empty() && !scenes->SaveScene(path)) {
        problem = "the scene's files could not all be written";
    }
    if (!problem.empty()) {
        Log::Engine().error("Scene \"{}\" was not saved: {}; its files are unchanged.", path, problem);
        std::string& status = EditorLists::GetInstance()->statusText;
        // Leaves a more precise text, such as the one about a missing prefab file, in place.
        if (status.empty()) {
            status = "Not saved: " + problem + ". The old files are kept.";
        }
        return false;
    }
    Log::Engine().info("Scene {} saved.", scenes->sceneName);
    // Reached only on success; after a failed save the scene still counts as changed, and Respond
    // drops the action that was waiting.
    MarkSaved();
    return true;
}

void LevelEditor::Quit()
{
    AskBeforeLosingChanges([] { GameEngine::GetInstance()->Quit(); });
}

// Makes the present scene the baseline that HasUnsavedChanges compares with. Call it whenever the
// scene has just been loaded, saved or emptied.
void LevelEditor::MarkSaved()
{
    savedForm = SceneManager::GetInstance()->SavedForm();
    unsaved = false;
    lastUnsavedCheck = Platform::TimeGetTime();
}

// Compares the whole saved form instead of tracking edits, so undoing back to the saved state also
// clears the mark. It serves as the exact check before an action; UpdateTitle calls it less often
// because the form is built anew each time.
bool LevelEditor::HasUnsavedChanges()
{
    unsaved = SceneManager::GetInstance()->SavedForm() != savedForm;
    lastUnsavedCheck = Platform::TimeGetTime();
    return unsaved;
}

std::string LevelEditor::Title() const
{
    const std::string& name = SceneManager::GetInstance()->sceneName;
    // With the game title "Game" and a changed scene "Level1" this gives "Game Editor - Level1*";
    // a scene without a name shows as "Untitled".
    return GameEngine::gameTitle + " Editor - " + (name.empty() ? std::string("Untitled") : name) + (unsaved ? "*" : "");
}

void LevelEditor::UpdateTitle()
{
    constexpr std::uint32_t checkInterval = 500;
    // Limits the full comparison to one per interval. MarkSaved and HasUnsavedChanges both restart
    // the interval, so a save or an explicit check delays the next one.
    if (Platform::TimeGetTime() - lastUnsavedCheck >= checkInterval) {
        HasUnsavedChanges();
    }
    const std::string title = Title();
    // The window is touched only when the text differs. While there is no window shownTitle is
    // left alone, so the title is tried again in the next frame.
    if (title != shownTitle && GameEngine::gameWindow != nullptr) {
        Platform::SetWindowText(GameEngine::gameWindow, title);
        shownTitle = title;
    }
}

// Runs the action at once when nothing would be lost, otherwise keeps it for DrawUnsavedPopup.
// Callers cannot count on it having run on return, and the action must own the data it needs. A
// second request replaces one that is still waiting.
void LevelEditor::AskBeforeLosingChanges(std::function<void()> action)
{
    if (!HasUnsavedChanges()) {
        action();
        return;
    }
    pendingAction = std::move(action);
}

void LevelEditor::Respond(Answer answer)
{
    // Taken out of the member before it runs, so that the popup is no longer due and the action
    // may itself ask for a new confirmation. The explicit null is needed because a moved-from
    // std::function has no defined content.
    std::function<void()> action = std::move(pendingAction);
    pendingAction = nullptr;
    if (answer == Answer::Cancel || !action) {
        return;
    }
    if (answer == Answer::Save) {
        SceneManager* scenes = SceneManager::GetInstance();
        std::string path = scenes->scenePath;
        // Cancelling the file dialog, or a save that fails below, also drops the action, so the
        // changes are not lost. Discard skips this block and goes straight to the action.
        if (path.empty() && !ResourceManager::GetInstance()->SaveFileDialog(path, "json")) {
            return;
        }
        if (!SaveSceneTo(path)) {
            return;
        }
    }
    action();
}

void LevelEditor::DrawUnsavedPopup()
{
    if (!pendingAction) {
        return;
    }
    constexpr const char* title = "Unsaved changes";
    // The waiting action decides whether the popup is due; opening it only when it is not open yet
    // avoids a repeated request each frame.
    if (!ImGui::IsPopupOpen(title)) {
        ImGui::OpenPopup(title);
    }
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    // The pivot of one half in both directions puts the popup's centre, not its corner, on the
    // middle of the viewport.
    ImGui::SetNextWindowPos(ImVec2(viewport->Pos.x + viewport->Size.x * 0.5f, viewport->Pos.y + viewport->Size.y * 0.5f),
                            ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    if (ImGui::BeginPopupModal(title, nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove)) {
        const std::string& name = SceneManager::GetInstance()->sceneName;
        ImGui::Text("\"%s\" has unsaved changes.", name.empty() ? "Untitled" : name.c_str());
        std::optional<Answer> answer;
        if (ImGui::Button("Save", ImVec2(90.0f, 0.0f))) {
            answer = Answer::Save;
        }
        ImGui::SameLine();
        if (ImGui::Button("Discard", ImVec2(90.0f, 0.0f))) {
            answer = Answer::Discard;
        }
        ImGui::SameLine();
        if (ImGui::Button("Cancel", ImVec2(90.0f, 0.0f))) {
            answer = Answer::Cancel;
        }
        if (answer) {
            ImGui::CloseCurrentPopup();
        }
        ImGui::EndPopup();
        // The answer is acted on only after EndPopup: it may open a file dialog or replace the
        // scene, which must not happen inside a half-built popup.
        if (answer) {
            Respond(*answer);
        }
    }
}

void LevelEditor::NewScene()
{
    // The editor lets go of its handles and commands first, so they do not keep entities alive
    // when the scene is cleared below.
    ResetForNewScene();
    prefabSources.clear();
    Light::ResetCounters();
    SceneManager* scenes = SceneManager::GetInstance();
    // Invoked by hand so that the subscribers learn of the unloading while the entities still
    // exist; ClearScene follows.
    scenes->sceneUnloadCallbacks.Invoke();
    scenes->ClearScene();
    scenes->sceneName.clear();
    // The empty scene becomes the baseline, so a new scene shows no unsaved mark until something
    // is added.
    MarkSaved();
}

void LevelEditor::NewGameObject()
{
    SceneManager* scenes = SceneManager::GetInstance();
    std::shared_ptr<Entity> entity = scenes->CreateEntity("GameObject", false);
    scenes->AddComponent("Transform", entity);
    UndoHistory::GetInstance()->RecordCommand(EntityCommand::Created(entity));
    Select(entity);
}

void LevelEditor::LoadPrefab()
{
    std::string path;
    if (ResourceManager::GetInstance()->OpenFileDialog(path)) {
        LoadPrefabFile(path);
    }
}

void LevelEditor::LoadPrefabFile(const std::string& path)
{
    std::shared_ptr<Entity> entity = SceneManager::GetInstance()->CreateEntityFromJSON(path, "");
    // Remembers the file so that a later save can copy it into the scene's own prefab folder.
    prefabSources[entity->name] = path;
    UndoHistory::GetInstance()->RecordCommand(EntityCommand::Created(entity, "Load Prefab"));
}

void LevelEditor::CopySelected()
{
    if (!selected) {
        return;
    }
    SceneManager* scenes = SceneManager::GetInstance();
    clipboardData = scenes->SerializeEntity(selected);
    clipboardName = selected->name;
    // The clipboard holds a captured tree, not a handle, so pasting still works after the original
    // has been changed or deleted.
    clipboardTree = SceneSnapshot::CaptureEntity(*scenes, selected);
    if (const Transform* transform = selected->GetComponent<Transform>()) {
        // The pose is kept apart from the tree because Paste moves the stored position on each
        // time. Without a Transform the old values stay, but then the pasted entity has none to
        // apply them to.
        clipboardScale = transform->scale;
        clipboardRotation = transform->rotation;
        clipboardPosition = transform->position;
        clipboardDistance = glm::distance(transform->position, glm::vec3(editorController->position));
    }
}

// Gives a shift to the right as the editor camera sees it, long enough to clear the object: the
// largest absolute scale, but at least 1. A scale of (0.5, -3, 2) gives a step of 3, and (0.2,
// 0.2, 0.2) gives 1.
glm::vec3 LevelEditor::BesideOffset(const glm::vec3& scale) const
{
    // Refreshes the camera's direction vectors first, since right is read straight afterwards.
    editorController->UpdateVectors();
    glm::vec3 right(editorController->right);
    // Normalising a vector of almost no length would give unusable numbers, so the world's X axis
    // stands in.
    if (glm::length(right) < 1e-4f) {
        right = glm::vec3(1.0f, 0.0f, 0.0f);
    }
    const float step = std::max({1.0f, std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    return glm::normalize(right) * step;
}

// Makes one entity the whole selection and drops the further selected ids; a null entity selects
// nothing and sets the id to -1. Ctrl-clicks go through EditorRows::ToggleSelected instead.
void LevelEditor::Select(const std::shared_ptr<Entity>& entity)
{
    selected = entity ? entity->Self() : nullptr;
    selectedId = entity ? entity->id : -1;
    EditorRows::MoreSelected().clear();
    EditorRows::RevealInHierarchy(selectedId);
}

void LevelEditor::Paste()
{
    if (clipboardName.empty()) {
        return;
    }
    std::shared_ptr<Entity> entity = SceneSnapshot::Rebuild(*SceneManager::GetInstance(), clipboardTree, true);
    if (Transform* transform = entity->GetComponent<Transform>()) {
        // Beside the copied entity, one step further for every paste.
        clipboardPosition += BesideOffset(clipboardScale);
        transform->position = clipboardPosition;
        transform->scale = clipboardScale;
        transform->rotation = clipboardRotation;
        transform->RecomputeMatrices();
    }
    UndoHistory::GetInstance()->RecordCommand(EntityCommand::Created(entity, "Paste"));
    Select(entity);
}

void LevelEditor::DuplicateSelected()
{
    if (!selected) {
        return;
    }
    SceneManager* scenes = SceneManager::GetInstance();
    // Captured straight from the selection, so duplicating leaves the clipboard as it was.
    std::shared_ptr<Entity> copy = SceneSnapshot::Rebuild(*scenes, SceneSnapshot::CaptureEntity(*scenes, selected), true);
    if (std::shared_ptr<Entity> parent = selected->Parent()) {
        // The rebuilt copy is hung under the original's parent, and the link has to be made on
        // both sides, child to parent and parent to child.
        copy->SetParent(parent);
        parent->AddChild(copy);
    }
    if (Transform* transform = copy->GetComponent<Transform>()) {
        // Offset from the original. As the copy becomes the selection, duplicating again starts
        // from the copy, and repeated duplicates form a row.
        transform->position += BesideOffset(transform->scale);
        transform->RecomputeMatrices();
    }
    UndoHistory::GetInstance()->RecordCommand(EntityCommand::Created(copy, "Duplicate"));
    Select(copy);
}

// The selection without its main entity. Ids that can no longer be looked up are left out, so the
// result may be shorter than EditorRows::MoreSelected.
std::vector<std::shared_ptr<Entity>> LevelEditor::OtherSelected() const
{
    std::vector<std::shared_ptr<Entity>> entities;
    for (const int id : EditorRows::MoreSelected()) {
        if (std::shared_ptr<Entity> entity = id != selectedId ? Lookup(id) : nullptr) {
            entities.push_back(std::move(entity));
        }
    }
    return entities;
}

std::vector<Transform*> LevelEditor::OtherSelectedTransforms() const
{
    std::vector<Transform*> transforms;
    // The handles end with this call and only raw pointers are returned, so these last no longer
    // than the scene's own entities. Fetch them anew for each use, as UpdateGizmo does, and do not
    // store them.
    for (const std::shared_ptr<Entity>& entity : OtherSelected()) {
        if (Transform* transform = entity->GetComponent<Transform>()) {
            transforms.push_back(transform);
        }
    }
    return transforms;
}

// Moves the editor camera along its present line to the selected entity, so the viewing direction
// is kept and only the distance changes. Without a selected Transform nothing happens.
void LevelEditor::FrameSelection()
{
    const Transform* transform = selected ? selected->GetComponent<Transform>() : nullptr;
    if (transform == nullptr) {
        return;
    }
    const glm::vec3 target = transform->position;
    glm::vec3 away = glm::vec3(editorController->position) - target;
    // A camera right on the object has no direction to keep, and normalising would fail, so it
    // backs off along +Z.
    if (glm::length(away) < 1e-4f) {
        away = glm::vec3(0.0f, 0.0f, 1.0f);
    }
    const float size = std::max({std::abs(transform->scale.x), std::abs(transform->scale.y), std::abs(transform->scale.z)});
    // Four times the largest scale, held between 2 and 60: a scale of 1 gives 4, 0.1 gives 2
    // instead of 0.4, and 20 gives 60 instead of 80.
    const float distance = std::clamp(4.0f * size, 2.0f, 60.0f);
    editorController->position = glm::vec4(target + glm::normalize(away) * distance, 0.0f);
    editorController->target = glm::vec4(target, 0.0f);
    editorController->orbitTarget = editorController->target;
    editorController->mode = 1;
    editorController->panned = false;
    editorController->UpdateVectors();
}

void LevelEditor::DeleteSelected()
{
    // A copy, because ClearSelection empties the original list. The entities are then looked up
    // one by one, so an id of -1, a repeated id or a child that went with its parent gives null,
    // which DeleteEntity ignores.
    std::vector<int> ids = EditorRows::MoreSelected();
    ids.insert(ids.begin(), selectedId);
    ClearSelection();
    for (const int id : ids) {
        DeleteEntity(Lookup(id));
    }
}

void LevelEditor::DeleteEntity(const std::shared_ptr<Entity>& doomed)
{
    if (!doomed) {
        return;
    }
    // Releases the hover handle as well, which would otherwise keep hold of the removed entity.
    if (hoveredId == doomed->id) {
        hovered.reset();
        hoveredId = -1;
    }
    // The undo command has to be made while the entity is still in the scene; only then is it
    // removed.
    UndoHistory::GetInstance()->RecordCommand(EntityCommand::Removing(doomed));
    SceneManager::GetInstance()->RemoveEntity(doomed);
}

void LevelEditor::OnKeyPoll(const std::function<bool(unsigned)>& held)
{
    // A chord pressed and let go between two slow frames still counts.
    const auto heldOrPressed = [this, &held](unsigned key) {
        // If Ctrl and S are both pressed and released between two polls, neither is held any more,
        // but OnKeyDown has put both on the list, so the chord is still found.
        return held(key) || std::find(pressedSincePoll.begin(), pressedSincePoll.end(), key) != pressedSincePoll.end();
    };
    if (PlayMode::GetInstance()->editMode) {
        shortcuts.Poll(heldOrPressed, KeysAreFree());
    }
    // Emptied on every poll, also outside edit mode, so that old presses cannot complete a chord
    // later.
    pressedSincePoll.clear();
}

bool LevelEditor::KeysAreFree()
{
    // Without an ImGui context no text field can have the keyboard, and GetIO must not be called;
    // the first test covers both.
    return ImGui::GetCurrentContext() == nullptr || !ImGui::GetIO().WantTextInput;
}

void LevelEditor::OnKeyDown(unsigned virtualKey, bool firstPress)
{
    if (firstPress) {
        // Recorded before the conditions below, because chords work wherever the pointer is and
        // OnKeyPoll makes its own check for text input.
        pressedSincePoll.push_back(virtualKey);
    }
    // The single-letter keys count only while the pointer is over the scene view, no file browser
    // is running and no text field is being typed in.
    if (!firstPress || !editorController->sceneHovered || FileBrowser::running || !KeysAreFree()) {
        return;
    }
    if (virtualKey == keyF) {
        FrameSelection();
    } else if (virtualKey == keyW) {
        // The numbers are cast to TransformGizmo::Operation in UpdateGizmo, so they have to stay
        // in step with that enum.
        gizmoOperation = 0;
    } else if (virtualKey == keyE) {
        gizmoOperation = 1;
    } else if (virtualKey == keyR) {
        gizmoOperation = 2;
    }
}

// Selects what UpdateHover found in the last frame drawn, rather than picking again. A click on
// empty space leaves the selection alone, and so does one on the gizmo, because no entity counts
// as hovered there.
void LevelEditor::OnLMouseDown(int x, int y)
{
    constexpr int slack = 3;
    // The hovered entity belongs to the position stored with it. If the pointer has moved on
    // since, the click is ignored: with a stored x of 100, a click at 103 still counts and one at
    // 104 does not.
    if (FileBrowser::running || std::abs(x - hoverX) > slack || std::abs(y - hoverY) > slack) {
        return;
    }
    if (std::shared_ptr<Entity> under = Lookup(hoveredId)) {
        if (ImGui::GetCurrentContext() != nullptr && ImGui::GetIO().KeyCtrl) {
            EditorRows::ToggleSelected(under->id, selectedId);
            EditorRows::RevealInHierarchy(under->id);
        } else {
            Select(under);
        }
    }
}

// Opens a window pinned to the given rectangle in every frame, so the user can neither move nor
// resize it. The caller has to close it with ImGui::End.
void LevelEditor::BeginPanel(const char* title, float x, float y, float width, float height, float alpha,
                             int extraFlags)
{
    ImGui::SetNextWindowPos(ImVec2(x, y), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(width, height), ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(alpha);
    ImGui::Begin(title, nullptr, layout.editorFlags | extraFlags | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize);
}

void LevelEditor::DrawDockSpace()
{
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    // The window reaches 10 pixels past the viewport on each side, hence the 20 added to its width
    // and height, so its edges stay out of view.
    ImGui::SetNextWindowPos(ImVec2(viewport->Pos.x - 10.0f, viewport->Pos.y - 10.0f));
    ImGui::SetNextWindowSize(ImVec2(viewport->Size.x + 20.0f, viewport->Size.y + 20.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    int flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoBringToFrontOnFocus |
                ImGuiWindowFlags_NoNavFocus | ImGuiWindowFlags_NoInputs;
    if ((layout.dockspaceFlags & passthruCentralNode) != 0) {
        flags |= ImGuiWindowFlags_NoBackground;
    }
    ImGui::Begin("DockSpace", nullptr, flags);
    ImGui::End();
    // The count has to match the two style values pushed above.
    ImGui::PopStyleVar(2);
}

void LevelEditor::DrawHierarchy()
{
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    // Kept in a member because the console, asset, scene and menu bar code place themselves by it;
    // the hierarchy must therefore be drawn before them. The menu bar height used here is from the
    // previous frame, as that bar is drawn later.
    hierarchyWidth = layout.hierarchyRatio * viewport->Size.x;
    BeginPanel("Hierarchy", 0.0f, menuBarSize[1], hierarchyWidth, viewport->Size.y - menuBarSize[1], layout.windowAlpha, 0);
    if (ImGui::Button("Load Prefab", ImVec2(ImGui::GetWindowWidth() - buttonMargin, 25.0f))) {
        LoadPrefab();
    }
    std::string& search = EditorRows::SearchText();
    // ImGui edits a plain character buffer, so the search text is copied in and out each frame. It
    // holds 63 characters at most: the last byte stays zero from the initialisation and ends the
    // string.
    std::array<char, 64> typed{};
    search.copy(typed.data(), typed.size() - 1);
    ImGui::SetNextItemWidth(ImGui::GetWindowWidth() - buttonMargin);
    if (ImGui::InputTextWithHint("###HierarchySearch", "Search", typed.data(), typed.size())) {
        search = typed.data();
    }
    ImGui::BeginChild("HierarchyRows");
    ImGui::PushStyleColor(ImGuiCol_Header, ImVec4(0.35f, 0.65f, 0.35f, 0.5f));
    EditorLists* lists = EditorLists::GetInstance();
    // The rows are drawn by the subscribers, and a click in one may change the selected id. The
    // handle is therefore looked up again below, and an id that finds nothing goes back to -1.
    lists->HierarchyNodes.Invoke(selectedId);
    ImGui::PopStyleColor();
    ImGui::EndChild();
    selected = Lookup(selectedId);
    if (!selected) {
        selectedId = -1;
    }
    // Selecting does not move the camera: F frames the selection.
    Transform* transform = selected ? selected->GetComponent<Transform>() : nullptr;
    if (transform != nullptr) {
        editorController->orbitTarget = glm::vec4(transform->position, 0.0f);
    }
    ImGui::End();
}

void LevelEditor::DrawInspector()
{
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    // Stored for DrawScene, which gives the scene view what the two side panels leave free.
    inspectorWidth = layout.inspectorRatio * viewport->Size.x;
    BeginPanel("Inspector", viewport->Size.x - inspectorWidth, menuBarSize[1], inspectorWidth,
               viewport->Size.y - menuBarSize[1], layout.windowAlpha, 0);
    ImGui::PushStyleColor(ImGuiCol_Header, ImVec4(0.39f, 0.39f, 0.39f, 1.0f));
    EditorLists* lists = EditorLists::GetInstance();
    const std::vector<std::shared_ptr<Entity>> others = OtherSelected();
    SharedFields* shared = SharedFields::GetInstance();
    // Shared editing starts only when there is at least one other entity; the main one is not in
    // that list, hence the added 1 in the text. End is called either way, so sharing cannot last
    // beyond the inspector's entries.
    if (selected && !others.empty()) {
        ImGui::TextDisabled("%zu selected: shared fields edit all", others.size() + 1);
        shared->Begin(*selected, others);
    }
    lists->InspectorEntries.Invoke(selectedId);
    shared->End();
    ImGui::PopStyleColor();
    // An edited field may have been written to the others as well, and their matrices are derived
    // from position, rotation and scale. They are recomputed each frame without asking whether
    // anything changed.
    for (const std::shared_ptr<Entity>& other : others) {
        if (Transform* transform = other->GetComponent<Transform>()) {
            transform->RecomputeMatrices();
        }
    }
    if (selected) {
        const std::vector<std::string>& names = SceneManager::GetInstance()->typeNames;
        if (ImGui::BeginCombo("###ComponentList", "Add Component")) {
            for (const std::string& name : names) {
                if (ImGui::Selectable(name.c_str())) {
                    SceneManager* scenes = SceneManager::GetInstance();
                    // Compared before and after the request, so an undo step is recorded only if
                    // the component was really added, not if it was there already or the request
                    // had no effect.
                    const bool had = scenes->HasComponent(name, selected);
                    lists->AddComponentRequests.Invoke(selectedId, name);
                    if (!had && scenes->HasComponent(name, selected)) {
                        UndoHistory::GetInstance()->RecordCommand(
                            std::make_shared<ComponentCommand>(selected->Owning(), name, true));
                    }
                }
            }
            ImGui::EndCombo();
        }
        if (ImGui::BeginCombo("###Remove Component", "Remove Component")) {
            for (const std::string& name : names) {
                if (ImGui::Selectable(name.c_str())) {
                    SceneManager* scenes = SceneManager::GetInstance();
                    // Recorded before the request, unlike adding: the command must be made while
                    // the component still exists. A component the entity lacks gives no undo step.
                    if (scenes->HasComponent(name, selected)) {
                        UndoHistory::GetInstance()->RecordCommand(
                            std::make_shared<ComponentCommand>(selected->Owning(), name, false));
                    }
                    lists->RemoveComponentRequests.Invoke(selectedId, name);
                }
            }
            ImGui::EndCombo();
        }
        // Keep this after the other uses of the selection: DeleteSelected empties it.
        if (ImGui::Button("Delete Game Object", ImVec2(ImGui::GetWindowWidth() - buttonMargin, 25.0f))) {
            DeleteSelected();
        }
    }
    ImGui::End();
}

void LevelEditor::DrawConsole()
{
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const float height = layout.consoleRatio * viewport->Size.y;
    // The scene width comes from the previous frame, since DrawScene runs after this panel. The
    // console takes the left half below the scene view and the assets take the rest.
    const float half = sceneWidth / 2.0f;
    BeginPanel("Console", hierarchyWidth, viewport->Size.y - height, half, height, layout.windowAlpha, 0);
    console.Draw();
    ImGui::End();
}

void LevelEditor::DrawAssets()
{
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const float height = layout.consoleRatio * viewport->Size.y;
    const float half = sceneWidth / 2.0f;
    BeginPanel("Assets", hierarchyWidth + half, viewport->Size.y - height, sceneWidth - half, height, layout.windowAlpha, 0);
    assetBrowser->Draw(doubleClicked);
    ImGui::End();
}

void LevelEditor::DrawMenuBar()
{
    if (!ImGui::BeginMainMenuBar()) {
        return;
    }
    if (ImGui::BeginMenu("File")) {
        if (ImGui::BeginMenu("New")) {
            if (ImGui::MenuItem("GameObject", "Ctrl+N")) {
                NewGameObject();
            }
            if (ImGui::MenuItem("Scene")) {
                // Goes through the question about unsaved changes, as opening a scene does,
                // because the current scene is lost.
                AskBeforeLosingChanges([this] { NewScene(); });
            }
            ImGui::EndMenu();
        }
        if (ImGui::MenuItem("Open", "Ctrl+O")) {
            OpenScene(false);
        }
        if (ImGui::BeginMenu("Open Recent")) {
            for (const char* recent : {"Scene1.json", "Scene2.json", "Scene3.json", "Scene4.json", "Scene5.json"}) {
                ImGui::MenuItem(recent);
            }
            if (ImGui::BeginMenu("Recursion test..")) {
                ImGui::MenuItem("Scene1.json");
                ImGui::EndMenu();
            }
            ImGui::EndMenu();
        }
        if (ImGui::MenuItem("Save", "Ctrl+S")) {
            SaveScene();
        }
        if (ImGui::MenuItem("Save As..", "Ctrl+Shift+S")) {
            SaveSceneAs();
        }
        ImGui::Separator();
        if (ImGui::BeginMenu("More")) {
            if (ImGui::MenuItem("Package")) {
                OpenScene(true);
            }
            ImGui::EndMenu();
        }
        if (ImGui::MenuItem("Quit", "Alt+F4")) {
            Quit();
        }
        ImGui::EndMenu();
    }
    if (ImGui::BeginMenu("Edit")) {
        UndoHistory* history = UndoHistory::GetInstance();
        // The label names the step that would be undone, such as "Undo Paste". back() is reached
        // only when the stack has an entry, and an empty stack also greys the item out.
        const std::string undo =
            history->undoStack.empty() ? std::string("Undo") : std::string("Undo ") + history->undoStack.back()->Name();
        const std::string redo =
            history->redoStack.empty() ? std::string("Redo") : std::string("Redo ") + history->redoStack.back()->Name();
        if (ImGui::MenuItem(undo.c_str(), "CTRL+Z", false, !history->undoStack.empty())) {
            history->UndoLast();
        }
        if (ImGui::MenuItem(redo.c_str(), "CTRL+Y", false, !history->redoStack.empty())) {
            history->RedoLast();
        }
        ImGui::Separator();
        if (ImGui::MenuItem("Copy", "CTRL+C", false, selected != nullptr)) {
            CopySelected();
        }
        if (ImGui::MenuItem("Paste", "CTRL+V", false, !clipboardName.empty())) {
            Paste();
        }
        if (ImGui::MenuItem("Duplicate", "CTRL+D", false, selected != nullptr)) {
            DuplicateSelected();
        }
        if (ImGui::MenuItem("Delete", "DEL", false, selected != nullptr)) {
            DeleteSelected();
        }
        if (ImGui::MenuItem("Frame Selection", "F", false, selected != nullptr)) {
            FrameSelection();
        }
        ImGui::EndMenu();
    }
    if (ImGui::BeginMenu("Options")) {
        // Kept and shown; this ImGui has no docking, so they change nothing.
        constexpr std::array<std::pair<const char*, int>, 4> flags{{{"Flag: NoSplit", 0x10},
                                                                    {"Flag: NoResize", 0x20},
                                                                    {"Flag: NoDockingInCentralNode", 0x4},
                                                                    {"Flag: AutoHideTabBar", 0x40}}};
        for (const auto& [label, bit] : flags) {
            if (ImGui::MenuItem(label, "", (layout.dockspaceFlags & bit) != 0)) {
                // Flips just the chosen bit: 0x30 with 0x10 toggled becomes 0x20, and toggled
                // again 0x30.
                layout.dockspaceFlags ^= bit;
            }
        }
        ImGui::Separator();
        ImGui::MenuItem("Snap (hold Ctrl to switch)", "", &snap.enabled);
        ImGui::SetNextItemWidth(100.0f);
        ImGui::DragFloat("Move step", &snap.move, 0.05f, Snapping::moveRange[0], Snapping::moveRange[1], "%.2f",
                         ImGuiSliderFlags_AlwaysClamp);
        ImGui::SetNextItemWidth(100.0f);
        ImGui::DragFloat("Turn step (degrees)", &snap.turnDegrees, 0.5f, Snapping::turnRange[0],
                         Snapping::turnRange[1], "%.1f", ImGuiSliderFlags_AlwaysClamp);
        ImGui::SetNextItemWidth(100.0f);
        ImGui::DragFloat("Scale step", &snap.scale, 0.01f, Snapping::scaleRange[0], Snapping::scaleRange[1], "%.2f",
                         ImGuiSliderFlags_AlwaysClamp);
        // Written once a drag or typed value is finished.
        if (!ImGui::IsAnyItemActive()) {
            SaveSnapping();
        }
        ImGui::EndMenu();
    }
    ImGui::SetCursorPosX(hierarchyWidth + sceneWidth / 2.0f);
    if (ImGui::Button("Play")) {
        // Only noted here. Draw starts play once the menu bar is closed, because play clears the
        // selection and must not begin in the middle of an ImGui window.
        playPressed = true;
    }
    const ImVec2 size = ImGui::GetWindowSize();
    // The panels above have already been drawn, so they use this size from the next frame on;
    // DrawScene uses it in the same frame.
    menuBarSize = {size.x, size.y};
    ImGui::EndMainMenuBar();
}

void LevelEditor::SaveSnapping()
{
    if (snap == savedSnap) {
        return;
    }
    if (!snap.Write(Snapping::FilePath())) {
        Log::Engine().error("The snapping steps could not be written to \"{}\".", Snapping::FilePath());
    }
    // Taken over even if writing failed. The error is then logged once per change, instead of in
    // every frame the Options menu is open.
    savedSnap = snap;
}

// Picks the entity under the pointer and tints its model. The old tint is removed first, whatever
// follows, so at most one model is tinted by this code at a time.
void LevelEditor::UpdateHover(bool pickable)
{
    if (std::shared_ptr<Entity> previous = Lookup(hoveredId)) {
        if (Model* model = previous->GetComponent<Model>()) {
            model->hoverColor.reset();
        }
    }
    hovered.reset();
    hoveredId = -1;
    if (!pickable) {
        return;
    }
    // Stored with the result so that OnLMouseDown can tell whether a click still belongs to this
    // hover.
    hoverX = InputSystem::GetInstance()->mouseX;
    hoverY = InputSystem::GetInstance()->mouseY;
    // What is drawn under the pointer first: the screen's quads and texts
    // over the scene, then the nearest model or world quad; then the bodies
    // of entities that show neither.
    std::shared_ptr<Entity> hit = PickOnScreen();
    if (!hit) {
        hit = PickDrawnModel();
    }
    if (!hit) {
        hit = RayCast::GetInstance()->RayCastCall(&pickExclusions);
    }
    // Goes through Lookup so that id and handle agree; a hit that cannot be looked up counts as no
    // hit.
    hovered = Lookup(hit ? hit->id : -1);
    hoveredId = hovered ? hovered->id : -1;
    if (hovered) {
        if (Model* model = hovered->GetComponent<Model>()) {
            model->hoverColor = hoverTint;
        }
    }
}

std::shared_ptr<Entity> LevelEditor::PickOnScreen() const
{
    const Platform::Rect client = Platform::GetClientRect(GameEngine::gameWindow);
    // A window without area, for instance a minimised one, would lead to a division by zero below.
    if (client.Width() <= 0 || client.Height() <= 0) {
        return nullptr;
    }
    const auto [x, y] = InputSystem::GetInstance()->ClientToCentered(InputSystem::GetInstance()->mouseX,
                                                                     InputSystem::GetInstance()->mouseY);
    return ModelPicker::PickOnScreen(*SceneManager::GetInstance(),
                                     {x / static_cast<float>(client.Width()), y / static_cast<float>(client.Height())});
}

std::shared_ptr<Entity> LevelEditor::PickDrawnModel() const
{
    const Camera* camera = GeometryArithmetic::GetInstance()->activeCamera;
    const Platform::Rect client = Platform::GetClientRect(GameEngine::gameWindow);
    if (camera == nullptr || client.Width() <= 0 || client.Height() <= 0) {
        return nullptr;
    }
    const InputSystem* input = InputSystem::GetInstance();
    // Maps the pointer to the range -1 to 1, with Y turned over because window coordinates grow
    // downwards. In an 800 by 600 window the pixel (400, 300) becomes (0, 0) and (0, 0) becomes
    // (-1, 1). The depth of 1 stands for the far plane.
    const glm::vec4 device(2.0f * static_cast<float>(input->mouseX) / static_cast<float>(client.Width()) - 1.0f,
                           1.0f - 2.0f * static_cast<float>(input->mouseY) / static_cast<float>(client.Height()), 1.0f,
                           1.0f);
    const glm::mat4 viewProjection = glm::make_mat4(camera->projection.data()) * FromRowMajor(camera->view);
    const glm::vec4 far = glm::inverse(viewProjection) * device;
    // Dividing by w below brings the point back to world space, which is impossible when w is
    // zero.
    if (far.w == 0.0f) {
        return nullptr;
    }
    const glm::vec3 origin(camera->position);
    // The ray runs from the camera towards the point on the far plane; its direction is passed on
    // without being normalised.
    return ModelPicker::Pick(*SceneManager::GetInstance(), origin, glm::vec3(far) / far.w - origin).entity;
}

// Runs the move, turn or scale handles for the selection. Each frame passes the current pose to
// the gizmo, writes back just the part the chosen operation concerns, and applies the same change
// to the other selected entities. The undo step is made when the drag ends.
void LevelEditor::UpdateGizmo(bool pointerFree)
{
    Transform* transform = selected ? selected->GetComponent<Transform>() : nullptr;
    const Camera* camera = GeometryArithmetic::GetInstance()->activeCamera;
    if (transform == nullptr || camera == nullptr) {
        gizmo.Cancel();
        return;
    }
    const ImGuiIO& io = ImGui::GetIO();
    const TransformGizmo::Camera view{FromRowMajor(camera->view), glm::make_mat4(camera->projection.data()),
                                      glm::vec2(0.0f), glm::vec2(io.DisplaySize.x, io.DisplaySize.y)};
    const TransformGizmo::Pointer pointer{glm::vec2(io.MousePos.x, io.MousePos.y), io.MouseDown[0], pointerFree};
    glm::mat4 model = FromRowMajor(transform->modelMatrix);
    const auto operation = static_cast<TransformGizmo::Operation>(gizmoOperation);
    // Read before Manipulate changes the state, so that the start and the end of a drag can both
    // be told apart below.
    const bool wasUsing = gizmo.IsUsing();
    const std::vector<Transform*> others = OtherSelectedTransforms();
    // Refreshed in every frame without a drag. In the frame a drag begins the poses are therefore
    // those from before its first movement, and from then on they stay fixed until it ends.
    if (!wasUsing) {
        dragStart = TransformCommand::PoseOf(*transform);
        othersAtDragStart.clear();
        for (const Transform* other : others) {
            othersAtDragStart.push_back(TransformCommand::PoseOf(*other));
        }
    }
    const TransformCommand::Pose beforeStep = TransformCommand::PoseOf(*transform);
    if (gizmo.Manipulate(view, operation, static_cast<TransformGizmo::Space>(gizmoMode), pointer, model)) {
        gizmoActive = true;
        // Held Ctrl turns snapping on when it is off, and off when it is on.
        const bool snapping = snap.enabled != io.KeyCtrl;
        switch (operation) {
        case TransformGizmo::Operation::Translate:
            // The last column of the matrix is the position. Snapping applies to the resulting
            // value itself, and the others below follow by the snapped difference.
            transform->position = Snapping::Snapped(glm::vec3(model[3]), snap.move, snapping);
            break;
        case TransformGizmo::Operation::Rotate:
            transform->rotation =
                Snapping::Snapped(TransformGizmo::EulerAngles(model), glm::radians(snap.turnDegrees), snapping);
            break;
        case TransformGizmo::Operation::Scale:
            transform->scale = Snapping::Snapped(TransformGizmo::ColumnScale(model), snap.scale, snapping);
            break;
        }
        transform->RecomputeMatrices();
        EditorLists::GetInstance()->GizmoEdited.Invoke(selectedId);
        // The rest of the selection follows: the same move, turn or scaling.
        const TransformCommand::Pose afterStep = TransformCommand::PoseOf(*transform);
        for (Transform* other : others) {
            // The others take this frame's difference, not the main entity's pose. If its x goes
            // from 2 to 2.5, an entity at 7 goes to 7.5; if its scale goes from 2 to 3, a scale of
            // 4 becomes 6.
            other->position += afterStep.position - beforeStep.position;
            other->rotation += afterStep.rotation - beforeStep.rotation;
            for (int axis = 0; axis < 3; ++axis) {
                // An axis scaled to zero gives no ratio, so the others keep their scale on that
                // axis.
                if (beforeStep.scale[axis] != 0.0f) {
                    other->scale[axis] *= afterStep.scale[axis] / beforeStep.scale[axis];
                }
            }
            other->RecomputeMatrices();
        }
    }
    // One undo step per drag, recorded when it ends.
    if (wasUsing && !gizmo.IsUsing()) {
        const TransformCommand::Pose end = TransformCommand::PoseOf(*transform);
        // A handle that was only clicked, or dragged back to its start, leaves no undo step.
        if (!(end == dragStart)) {
            std::vector<std::shared_ptr<ICommand>> steps{std::make_shared<TransformCommand>(*transform, dragStart, end)};
            // Start poses and transforms are paired by index. Both sizes are checked because the
            // selection list is fetched anew each frame and could have become shorter.
            for (std::size_t i = 0; i < others.size() && i < othersAtDragStart.size(); ++i) {
                steps.push_back(std::make_shared<TransformCommand>(*others[i], othersAtDragStart[i],
                                                                   TransformCommand::PoseOf(*others[i])));
            }
            // Grouped into one command, so a single undo takes the whole selection back.
            UndoHistory::GetInstance()->RecordCommand(std::make_shared<CommandGroup>(std::move(steps)));
        }
    }
    // Draws into the window that is open now, so this method must be called between Begin and End
    // of the scene panel.
    gizmo.Draw(*ImGui::GetWindowDrawList());
}

void LevelEditor::DrawScene()
{
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    // The extra pixel lets the view reach slightly under the inspector's edge. A viewport 1000
    // wide with side panels of 200 and 250 gives a scene width of 551.
    sceneWidth = viewport->Size.x - hierarchyWidth - inspectorWidth + 1.0f;
    const float height = (1.0f - layout.consoleRatio) * viewport->Size.y - menuBarSize[1];
    BeginPanel("Scene", hierarchyWidth, menuBarSize[1], sceneWidth, height, 0.0f, 0);
    // Left, top, right and bottom of the scene view, for the editor camera's controller.
    editorController->sceneArea = {hierarchyWidth, menuBarSize[1], hierarchyWidth + sceneWidth, menuBarSize[1] + height};
    editorController->sceneHovered = false;
    gizmoActive = false;
    // Looked up again because the inspector or the Edit menu may have deleted the entity earlier
    // in this same frame.
    selected = Lookup(selectedId);
    if (!selected) {
        selectedId = -1;
    }
    const bool windowHovered = ImGui::IsWindowHovered();
    const bool pointerFree = windowHovered && !ImGui::IsAnyItemActive();
    // Before the hover test, so that IsOver and IsUsing describe this frame: a handle takes the
    // pointer ahead of an entity behind it.
    UpdateGizmo(pointerFree);
    UpdateHover(pointerFree && !gizmo.IsOver() && !gizmo.IsUsing());
    // True only when neither an ImGui item nor the gizmo claims the pointer. OnKeyDown reads it to
    // decide whether the single-letter keys apply.
    editorController->sceneHovered = pointerFree && !gizmo.IsUsing() && !gizmo.IsOver();
    // The orbit centre stays put during a drag and moves to the entity's new position once the
    // drag is over.
    if (!gizmo.IsUsing()) {
        if (const Transform* transform = selected ? selected->GetComponent<Transform>() : nullptr) {
            editorController->orbitTarget = glm::vec4(transform->position, 0.0f);
        }
    }
    ImGui::End();
}

// The shared status text doubles as the popup's state: any code can raise the message by setting
// it, and it stays up until Okay empties the text.
void LevelEditor::DrawErrorPopup()
{
    std::string& error = EditorLists::GetInstance()->statusText;
    if (error.empty()) {
        return;
    }
    ImGui::OpenPopup("Error!");
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(ImVec2(viewport->Pos.x + viewport->Size.x * 0.5f, viewport->Pos.y + viewport->Size.y * 0.5f),
                            ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(ImVec2(240.0f, 120.0f));
    if (ImGui::BeginPopupModal("Error!", nullptr, ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove)) {
        ImGui::TextWrapped("%s", error.c_str());
        // Centres the 80 pixel button in the 240 pixel window, at x = 80, and sets it 35 pixels
        // above the lower edge.
        ImGui::SetCursorPos(ImVec2((240.0f - 80.0f) / 2.0f, 120.0f - 35.0f));
        if (ImGui::Button("Okay", ImVec2(80.0f, 0.0f))) {
            error.clear();
            ImGui::CloseCurrentPopup();
        }
        ImGui::EndPopup();
    }
}

// Finds a changed selection by comparing ids once per frame, so the many places that set the id
// need not report it. Subscribers of SelectionChanged get the old id; the new one follows through
// SelectedEntityTick, which is sent in every frame with a selection.
void LevelEditor::NotifySelection()
{
    EditorLists* lists = EditorLists::GetInstance();
    if (selectedId != previousSelectedId) {
        int previous = previousSelectedId;
        // Updated before the subscribers run, so the change is already settled when they are told
        // of it.
        previousSelectedId = selectedId;
        gizmo.Cancel();
        lists->SelectionChanged.Invoke(previous);
    }
    if (selectedId != -1) {
        lists->SelectedEntityTick.Invoke(selectedId);
    }
}

// The editor's frame. The side panels come first because the scene view is sized from them, the
// scene follows the menu bar, and the popups come last so that they report what happened in this
// frame.
void LevelEditor::Draw()
{
    // Only inside a frame the host has begun.
    if (!PlayMode::GetInstance()->editMode || ImGui::GetCurrentContext() == nullptr ||
        !ImGui::GetCurrentContext()->WithinFrameScope) {
        doubleClicked = false;
        return;
    }
    DrawDockSpace();
    DrawHierarchy();
    DrawInspector();
    DrawConsole();
    DrawAssets();
    DrawMenuBar();
    // All windows opened so far are closed here. The rest of the frame is skipped, because play
    // has cleared the selection and the scene now belongs to the game.
    if (playPressed) {
        playPressed = false;
        doubleClicked = false;
        Play();
        return;
    }
    DrawScene();
    NotifySelection();
    DrawErrorPopup();
    DrawUnsavedPopup();
    UpdateTitle();
    doubleClicked = false;
}

}  // namespace Vantric
