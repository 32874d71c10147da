/*
 * Makes a run of the game repeatable and lets an outside test step through it. The command line
 * can give a random seed, a fixed frame time and the path of a gate file; Install and
 * AfterEngineInit apply the first two. BeforePass holds the game whenever the pass count reaches
 * the number in the gate file, and writes a JSON snapshot of the game beside that file for the
 * test to read. The clock and the gate both work from the same pass counter, so game time does not
 * advance while a pass is held.
 */
#include "debug/PlayRecorder.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "audio/AudioEngine.h"
#include "audio/AudioManagerScript.h"
#include "buildings/BuildingManager.h"
#include "buildings/BuildingScript.h"
#include "camera/GameCameraScript.h"
#include "cinematics/CinematicScript.h"
#include "core/GameEngine.h"
#include "core/JSONWriter.h"
#include "frulets/FruletManager.h"
#include "frulets/FruletScript.h"
#include "hover/DragUIScript.h"
#include "hover/GameLogicScript.h"
#include "platform/PlatformWindow.h"
#include "player/PlayerController.h"
#include "progression/ProgressionManager.h"
#include "render/Camera.h"
#include "render/FtFont.h"
#include "render/Mesh2D.h"
#include "render/Model.h"
#include "render/Texture2D.h"
#include "scene/Entity.h"
#include "scene/SceneManager.h"
#include "scene/ScriptsHandler.h"
#include "scene/Transform.h"
#include "script/ScreenFader.h"
#include "turns/TurnManager.h"
#include "ui/Button.h"
#include "ui/PopSlider.h"
#include "world/GameWorld.h"

using namespace Vantric;

namespace {

std::optional<std::uint32_t> Number(const char* text)
{
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 10);
    // Text without digits, or with anything after them, is refused as a whole: "12" gives 12,
    // while "12x" gives no value rather than 12.
    if (end == text || *end != '\0' || value > 0xFFFFFFFFul) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

// The shown, enabled buttons by event id, with their centres in client
// pixels, so a test knows where to click.
void WriteButtons(JSONWriter::Writer& w)
{
    const Platform::Rect client = Platform::GetClientRect(GameEngine::gameWindow);
    w.Key("Buttons");
    w.StartArray();
    auto write = [&](const Entity& entity) {
        const Button* button = entity.GetComponent<Button>();
        const Transform* transform = entity.GetComponent<Transform>();
        // A button that could not be clicked, or has no id to name it by, is left out, so a test
        // may take each listed entry as usable.
        if (button == nullptr || transform == nullptr || !button->render || !button->interactable ||
            button->eventId.empty()) {
            return;
        }
        w.StartObject();
        w.Key("Id");
        w.String(button->eventId.c_str());
        w.Key("X");
        // Positions run from -0.5 to 0.5 around the screen's centre with y upwards, while client
        // pixels start at the top left with y downwards. In a 1280 by 720 client area, (0.25,
        // 0.25) becomes (960, 180).
        w.Int(static_cast<int>((transform->position.x + 0.5f) * static_cast<float>(client.Width())));
        w.Key("Y");
        w.Int(static_cast<int>((0.5f - transform->position.y) * static_cast<float>(client.Height())));
        w.EndObject();
    };
    for (const auto& entity : SceneManager::GetInstance()->entities) {
        write(*entity);
        // A panel's buttons are reached through its slider, and only while the panel is displayed.
        // The pop button and each row are dereferenced directly, so a displayed slider must have
        // them set.
        if (const PopSlider* slider = entity->GetComponent<PopSlider>(); slider && slider->display) {
            write(*slider->popButton);
            for (const auto& row : slider->panelButtons) {
                write(*row);
            }
        }
    }
    w.EndArray();
}

// The local handle is gone on return, so the pointer stays valid only as long as something else,
// such as the scene, keeps the entity. Use it at once and do not store it.
const FtFont* FontOf(const char* name)
{
    const auto entity = SceneManager::GetInstance()->FindEntity(name);
    return entity ? entity->GetComponent<FtFont>() : nullptr;
}

// Which of the screens' pictures are up: the pause and end screens.
void WriteShownPictures(JSONWriter::Writer& w)
{
    static constexpr const char* names[] = {"Pause Background", "WinBackground", "Win Text", "Lose Text",
                                            "Tutorial Popup"};
    w.Key("Shown");
    w.StartArray();
    for (const char* name : names) {
        const auto entity = SceneManager::GetInstance()->FindEntity(name);
        const Texture2D* picture = entity ? entity->GetComponent<Texture2D>() : nullptr;
        // A picture that the current scene lacks is left out just like a hidden one; the list does
        // not tell the two apart.
        if (picture != nullptr && picture->render) {
            w.String(name);
        }
    }
    w.EndArray();
}

}  // namespace

PlayRecorder::PlayRecorder(int argc, char** argv)
{
    // The bound leaves room for a value after each option, so an option given as the last argument
    // is ignored and argv[++i] stays in range. Unknown arguments are passed over one at a time.
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--seed") {
            seed = Number(argv[++i]);
        } else if (option == "--frame-time") {
            frameMilliseconds = Number(argv[++i]);
            // With a step of 0 the clock would give 0 on every pass and time would stand still, so
            // the option is treated as not given.
            if (frameMilliseconds == 0u) {
                frameMilliseconds.reset();
            }
        } else if (option == "--gate") {
            gatePath = argv[++i];
        }
    }
}

void PlayRecorder::Install() const
{
    if (frameMilliseconds) {
        // Time is computed from the pass counter: with a step of 16, pass 100 reads as 1600
        // milliseconds, however long the passes really took. The step is copied, but pass is read
        // through this, so the recorder must stay in place as long as the clock is in use.
        Platform::SetClock([this, step = *frameMilliseconds] { return static_cast<std::uint32_t>(pass) * step; });
    }
    // The seed reaches the world's own generator only if a played world already exists when
    // Install is called.
    if (GameWorld* world = GameWorld::Played(); world != nullptr && seed) {
        world->random.Seed(*seed);
    }
}

void PlayRecorder::AfterEngineInit() const
{
    if (seed) {
        // This is the C library's generator, separate from the world's that Install seeds.
        // Restarting it here means that earlier std::rand calls do not shift the numbers drawn
        // from now on.
        std::srand(*seed);
    }
}

// Opens the file afresh on each call, so a number changed by the test is seen. A file that is
// gone, empty or does not start with a number gives -1, which BeforePass takes as no limit.
long PlayRecorder::ReadGate() const
{
    std::ifstream file(gatePath);
    long limit = -1;
    if (!(file >> limit)) {
        return -1;
    }
    return limit;
}

void PlayRecorder::BeforePass()
{
    if (gatePath.empty()) {
        return;
    }
    // A gate file that has gone (its test ended) holds nothing any more.
    for (long limit = ReadGate(); limit >= 0 && limit <= pass; limit = ReadGate()) {
        // The loop comes round many times for one held pass, but nothing in the game moves
        // meanwhile, so one snapshot per pass is enough.
        if (heldAt != pass) {
            heldAt = pass;
            const std::string target = gatePath + ".state";
            {
                // The inner block closes the stream, and so flushes it, before the rename. The
                // text is therefore written out under the .part name before it takes the name the
                // test watches.
                std::ofstream out(target + ".part", std::ios::trunc);
                out << Snapshot(pass);
            }
            std::filesystem::rename(target + ".part", target);
        }
        // The short sleep keeps the wait from using a full processor core while it polls.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Many keys are written only when their object exists in the current scene, so a reader must
// accept missing keys. Where a value is written without its source, as with CinematicRunning
// without a phase, it is false or 0.
std::string PlayRecorder::Snapshot(long pass)
{
    JSONWriter json;
    JSONWriter::Writer& w = *json;
    w.StartObject();
    w.Key("Pass");
    w.Int64(pass);
    SceneManager* scenes = SceneManager::GetInstance();
    w.Key("Scene");
    w.String(scenes->sceneName.c_str());
    w.Key("PendingScene");
    w.String(ScriptsHandler::GetInstance()->pendingScene.c_str());
    w.Key("Paused");
    w.Bool(ScriptsHandler::GetInstance()->paused);
    w.Key("CinematicRunning");
    const GamePhase* phase = GameWorld::PlayedPhase();
    w.Bool(phase != nullptr && phase->cinematic);
    if (const auto& fader = GameEngine::GetInstance()->fader) {
        w.Key("Fading");
        w.Bool(fader->state != 2);
    }
    WriteButtons(w);
    if (const AudioEngine* sound = AudioEngine::Peek()) {
        // Master, music and effects, as the options panel sets them.
        w.Key("Volumes");
        w.StartArray();
        for (const float volume : {sound->masterVolume, sound->musicVolume, sound->sfxVolume}) {
            w.Double(volume);
        }
        w.EndArray();
    }

    const auto gameManager = scenes->FindEntity("Game Manager");
    if (const CinematicScript* cinematic = gameManager ? gameManager->GetComponent<CinematicScript>() : nullptr) {
        w.Key("CinematicStage");
        w.Int(cinematic->stage);
    }
    if (const auto leaves = scenes->FindEntity("Leaves")) {
        if (const Model* model = leaves->GetComponent<Model>()) {
            w.Key("LeavesGrowth");
            // Mesh 0 stands for all three: CinematicScript sets them to 0 together and grows them
            // at the same rate.
            w.Double(model->MeshGrowth(0));
        }
    }
    if (const AudioManagerScript* audio = AudioManagerScript::Peek()) {
        w.Key("Music");
        w.String(audio->musicTrack.c_str());
    }
    // The player controller's presence decides whether these play results are written at all, so a
    // scene without one has no Won or Lost key rather than a false one.
    if (PlayerController::Peek() != nullptr) {
        w.Key("Won");
        w.Bool(phase != nullptr && phase->won);
        w.Key("Lost");
        w.Bool(phase != nullptr && phase->lost);
        WriteShownPictures(w);
        if (const FtFont* timer = FontOf("Timer"); timer != nullptr && timer->render) {
            w.Key("Timer");
            w.String(timer->text.c_str());
        }
    }
    if (const ProgressionManager* progression = ProgressionManager::Peek()) {
        w.Key("PlayTime");
        w.Double(GameWorld::Played() != nullptr ? GameWorld::Played()->playSeconds : 0.0f);
        w.Key("TutorialCard");
        w.Bool(progression->CardOpen());
    }
    if (const GameWorld* world = GameWorld::Played(); world != nullptr && TurnManager::Peek() != nullptr) {
        w.Key("Infection");
        w.Double(world->health.infection);
        w.Key("Floor2Open");
        w.Bool(world->health.FloorOpen(2));
    }
    if (const auto cameraEntity = scenes->FindEntity("Camera")) {
        if (const GameCameraScript* camera = cameraEntity->GetComponent<GameCameraScript>()) {
            w.Key("Zoomed");
            w.Bool(camera->zoomed);
            w.Key("FocusFloor");
            // Rows and columns count from 0 inside the camera script and from 1 in the snapshot:
            // focusRow 0 is written as 1.
            w.Int(camera->focusRow + 1);
            w.Key("FocusColumn");
            w.Int(camera->focusColumn + 1);
        }
        if (const Camera* camera = cameraEntity->GetComponent<Camera>()) {
            // Reads three floats in a row starting at x; the position has a fourth component,
            // which is left out.
            Json::WriteFloats(w, "CameraPosition", &camera->position.x, 3);
        }
    }
    // Where the hand cursor's fingertip is drawn, in client pixels.
    if (const auto cursor = scenes->FindEntity("DragScript")) {
        const Transform* transform = cursor->GetComponent<Transform>();
        const Mesh2D* quad = cursor->GetComponent<Mesh2D>();
        const Platform::Rect client = Platform::GetClientRect(GameEngine::gameWindow);
        // The cursor's quad is unsubscribed while the intro hides it, and the Fingertip key is
        // then absent.
        if (transform != nullptr && quad != nullptr && quad->subscribed) {
            // The hotspot is a fraction of the quad's size measured from its top left corner. The
            // position is the quad's centre, so half the scale is taken off first; y points up, so
            // going down to the tip subtracts.
            const float left = transform->position.x - transform->scale.x * 0.5f;
            const float top = transform->position.y + transform->scale.y * 0.5f;
            const float tipX = left + transform->scale.x * DragUIScript::hotspot;
            const float tipY = top - transform->scale.y * DragUIScript::hotspot;
            w.Key("Fingertip");
            w.StartArray();
            w.Int(static_cast<int>(std::lround((tipX + 0.5f) * static_cast<float>(client.Width()))));
            w.Int(static_cast<int>(std::lround((0.5f - tipY) * static_cast<float>(client.Height()))));
            w.EndArray();
        }
    }
    if (const GameLogicScript* pointer = GameLogicScript::Peek()) {
        const PotGesture& gesture = pointer->gesture;
        w.Key("SelectedFrulet");
        w.Int(gesture.selectedFrulet);
        if (const PopSlider* build = gesture.buildPanel ? gesture.buildPanel->GetComponent<PopSlider>() : nullptr) {
            w.Key("BuildPanelOpen");
            // A slideState of 2 is not enough by itself: it counts as open only together with an
            // openState of 1.
            w.Bool(build->slideState == 1 || (build->slideState == 2 && build->openState == 1));
        }
        const FruletListPanel::EntityPtr& list = pointer->fruletList.fruletPanel;
        if (const PopSlider* rows = list ? list->GetComponent<PopSlider>() : nullptr) {
            int shown = 0;
            for (const auto& row : rows->panelButtons) {
                const FtFont* name = row->GetComponent<FtFont>();
                // Counts a row only if it has a font that is rendered and holds some text, so
                // blank rows kept in the panel do not add to the number.
                shown += name != nullptr && name->render && !name->text.empty() ? 1 : 0;
            }
            w.Key("PanelRows");
            w.Int(shown);
        }
    }
    if (const BuildingManager* buildings = BuildingManager::Peek()) {
        w.Key("Rooms");
        w.StartArray();
        // Each room is written as a pair, its key first and then its type, in the order the
        // container yields them.
        for (const auto& [key, room] : buildings->builtRooms) {
            w.StartArray();
            w.Int(key);
            w.Int(room->type);
            w.EndArray();
        }
        w.EndArray();
    }
    if (const FruletManager* frulets = FruletManager::Peek()) {
        w.Key("Frulets");
        w.StartArray();
        for (const auto& entity : frulets->frulets) {
            // Each listed entity must carry both a FruletScript and a Transform, as the two are
            // used here without a check.
            const FruletScript* frulet = entity->GetComponent<FruletScript>();
            const glm::vec3& at = entity->GetComponent<Transform>()->position;
            w.StartObject();
            w.Key("Name");
            w.String(frulet->Record().fruletName.c_str());
            w.Key("State");
            w.Int(frulet->Record().state);
            w.Key("NextState");
            w.Int(frulet->Record().nextState);
            w.Key("Room");
            w.Int(frulet->Record().room);
            w.Key("Infection");
            w.Int(frulet->Record().infectionStage);
            Json::WriteFloats(w, "Position", &at.x, 3);
            w.EndObject();
        }
        w.EndArray();
    }
    // The outer object has to be closed before the text is taken, or the result would not be
    // complete JSON.
    w.EndObject();
    return json.Text();
}
