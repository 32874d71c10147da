#pragma once
// The level editor drawn over the game view in edit mode: the main menu bar,
// "Hierarchy", "Inspector", "Console", "Assets", the transparent "Scene"
// viewport with picking, the transform gizmo and the orbit camera, and the
// "Error!" pop-up. Without a docking-capable ImGui the windows sit at the
// rectangles the layout ratios give; the dock-space flags are kept, saved
// with the settings and shown in "Options" but do nothing.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "editor/AssetBrowser.h"
#include "editor/Console.h"
#include "editor/EditorController.h"
#include "editor/ImguiManager.h"
#include "editor/SceneSnapshot.h"
#include "editor/ShortcutTable.h"
#include "editor/Snapping.h"
#include "editor/TransformCommand.h"
#include "editor/TransformGizmo.h"

namespace Vantric {

class Entity;
class Transform;

class LevelEditor {
public:
    // Virtual key that stops play started from the editor and returns to it.
    static constexpr unsigned returnToEditorKey = 116;  // F5

    LevelEditor();
    ~LevelEditor();
    LevelEditor(const LevelEditor&) = delete;
    LevelEditor& operator=(const LevelEditor&) = delete;

    void ApplySettings(const EditorSettings& settings) { layout = settings; }

    // Every frame from the renderer's FrameBegin; draws only in edit mode.
    void Draw();

    // Enters edit mode on a scene file, or on an empty scene.
    void StartEditing(const std::string& scenePath);
    // The menu bar's "Play": remembers the scene and starts play.
    void Play();
    // Stops play that the editor started and restores the scene as it was.
    void ReturnToEditor();

    // Asks about unsaved changes, then the file dialog.
    void OpenScene(bool packaged);
    // Opens the file when it is a scene; a file without an "Objects" array
    // is refused with a console line and the Error pop-up. True when opened.
    bool OpenSceneFile(const std::string& path, bool packaged);
    void SaveScene();
    void SaveSceneAs();
    // False, with the reason in the console and the Error pop-up and the old
    // files kept, when not everything could be written.
    bool SaveSceneTo(const std::string& path);
    void NewScene();
    // Quits, after asking about unsaved changes.
    void Quit();

    // Runs `action` now when nothing is unsaved; otherwise the "Unsaved
    // changes" pop-up asks first: Save (the action runs when the save
    // succeeded), Discard (it runs), or Cancel (it is dropped).
    void AskBeforeLosingChanges(std::function<void()> action);
    // The scene's saved form differs from the one of the last load or save.
    bool HasUnsavedChanges();
    // The scene as it is now counts as saved.
    void MarkSaved();
    // The scene's name, with "*" while changes are unsaved.
    std::string Title() const;
    bool AskingAboutChanges() const { return static_cast<bool>(pendingAction); }
    // The "Unsaved changes" pop-up's answers.
    enum class Answer { Save, Discard, Cancel };
    void Respond(Answer answer);
    void NewGameObject();
    void LoadPrefab();
    void LoadPrefabFile(const std::string& path);
    void CopySelected();
    void Paste();
    void DuplicateSelected();
    // Deletes every selected entity (one undo step each).
    void DeleteSelected();
    void DeleteEntity(const std::shared_ptr<Entity>& doomed);
    // The entities selected besides the main one, and their transforms.
    std::vector<std::shared_ptr<Entity>> OtherSelected() const;
    std::vector<Transform*> OtherSelectedTransforms() const;
    void ClearSelection();
    // Selects the entity (or nothing) and shows it in the Hierarchy.
    void Select(const std::shared_ptr<Entity>& entity);
    // Moves the camera to look at the selection from close by (F).
    void FrameSelection();

    void OnKeyPoll(const std::function<bool(unsigned)>& held);
    void OnKeyDown(unsigned virtualKey, bool firstPress);
    // Selects what the last frame found under the pointer, when the press is
    // where that pointer was (a press elsewhere, before a slow frame caught
    // up, picks nothing).
    void OnLMouseDown(int x, int y);

    std::shared_ptr<Entity> selected;
    // The entity under the pointer in the last frame; its handle is valid
    // only in that frame: look it up again by `hoveredId`.
    std::shared_ptr<Entity> hovered;
    int hoveredId = -1;
    // Where the pointer was for that pick, in client pixels.
    int hoverX = -1, hoverY = -1;
    int selectedId = -1;
    int previousSelectedId = -1;
    std::unique_ptr<EditorController> editorController;
    ShortcutTable shortcuts;
    Console console;
    std::unique_ptr<AssetBrowser> assetBrowser;
    TransformGizmo gizmo;

    std::array<float, 2> menuBarSize{};
    float hierarchyWidth = 0.0f;
    float inspectorWidth = 0.0f;
    float sceneWidth = 0.0f;
    bool gizmoActive = false;
    int gizmoOperation = 0;
    int gizmoMode = 1;
    bool doubleClicked = false;
    bool playPressed = false;

    std::string clipboardData;
    // The copied entity with its descendants.
    SceneSnapshot::Node clipboardTree;
    std::string clipboardName;
    glm::vec3 clipboardScale{1.0f};
    glm::vec3 clipboardRotation{0.0f};
    // Where the last copy went: the next paste lands one step beside it.
    glm::vec3 clipboardPosition{0.0f};
    float clipboardDistance = 0.0f;

    // Layout ratios, window alpha and flags from the editor settings file.
    EditorSettings layout;

    // Gizmo snapping, as last set in the Options menu.
    Snapping snap;

    // Prefab files of entities that came from another scene's folder, by
    // entity name: copied next to the scene when it is saved.
    std::unordered_map<std::string, std::string> prefabSources;
    // Play started by the editor's "Play".
    bool playingFromEditor = false;
    SceneSnapshot beforePlay;
    // The eye toggles before play, by the scene's list order.
    std::vector<bool> hiddenBeforePlay;

private:
    void SubscribeInput();
    void UnsubscribeInput();
    void OnPlayStarted();
    void OnPlayStopped();
    void RegisterShortcuts();

    void DrawDockSpace();
    void DrawHierarchy();
    void DrawInspector();
    void DrawConsole();
    void DrawAssets();
    void DrawMenuBar();
    void DrawScene();
    void DrawErrorPopup();
    void DrawUnsavedPopup();
    void UpdateTitle();
    // An editor shortcut may act: no ImGui text field has the keyboard.
    static bool KeysAreFree();
    void NotifySelection();
    void UpdateHover(bool pickable);
    // The shown screen quad or text under the pointer.
    std::shared_ptr<Entity> PickOnScreen() const;
    // The nearest shown model or world quad under the pointer.
    std::shared_ptr<Entity> PickDrawnModel() const;
    void UpdateGizmo(bool pointerFree);
    void BeginPanel(const char* title, float x, float y, float width, float height, float alpha, int extraFlags);
    // No selection, nothing hovered, the camera at its start.
    void ResetView();
    // As ResetView, and the undo history cleared.
    void ResetForNewScene();
    // Per entity of the scene's list: a button, picture or text of it shows.
    static std::vector<bool> ShownEntities();
    // Hides in the editor's view what the scripts hide when play starts.
    void HideWhatPlayHides();
    // One step along the camera's right, at least as large as the entity.
    glm::vec3 BesideOffset(const glm::vec3& scale) const;
    std::string CopyPrefabFilesForSave(const std::string& newSceneName);

    // The snapping as its file holds it; written when the menu changed it.
    Snapping savedSnap;
    void SaveSnapping();

    // The editor switched the loggers on for its console.
    bool loggingForEditor = false;

    // What the scene saved as at its last load or save, and whether it
    // differs now (checked a few times a second).
    std::string savedForm;
    bool unsaved = false;
    std::uint32_t lastUnsavedCheck = 0;
    std::string shownTitle;
    // The action waiting for the "Unsaved changes" answer.
    std::function<void()> pendingAction;
    int closeRequestId = -1;
    // The selection's pose when the current gizmo drag began.
    TransformCommand::Pose dragStart;
    std::vector<TransformCommand::Pose> othersAtDragStart;

    // Keys pressed since the last shortcut poll, held or not.
    std::vector<unsigned> pressedSincePoll;
    int keyPollId = -1;
    int keyDownId = -1;
    int lMouseDownId = -1;
    int doubleClickId = -1;
    static constexpr int drawPriority = -2;
    int frameBeginId = -1;
    int playStartedId = -1;
    int playStoppedId = -1;
    int sceneUnloadId = -1;
    int returnKeyId = -1;
};

}  // namespace Vantric
