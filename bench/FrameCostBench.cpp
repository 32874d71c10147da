// Frame cost of the game against the minimal frame, at 1600 x 900 and
// 1280 x 720: the minimal frame (no scene), the game scene showing the
// whole pot once the intro has handed over, the camera zoomed onto one room,
// and the win cinematic with the camera on the tree while its leaves grow. Each size runs in its own child process
// because the engine's singletons live once per process. Needs a display
// (run under xvfb-run) and the game's resources; run from the build folder.
//
//   FrameCostBench [SCALE]                  both sizes, one table
//   FrameCostBench W H SCALE [SHOT_FOLDER]  one size; with a folder, every
//                                           scenario's last frame is saved
//                                           as PPM (timings then include the
//                                           read-back)
// SCALE is the 3D scene's render scale; 0 or none measures the default.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <GL/glew.h>

#include "EngineHarness.h"
#include "RenderHelpers.h"
#include "SampleState.h"
#include "camera/GameCameraScript.h"
#include "cinematics/CinematicScript.h"
#include "core/GameEngine.h"
#include "core/GameStateManager.h"
#include "core/ResourceManager.h"
#include "frulets/FruletManager.h"
#include "player/PlayerController.h"
#include "render/GraphicsEngine.h"
#include "scene/Entity.h"
#include "scene/SceneManager.h"
#include "scene/ScriptsHandler.h"
#include "utility/GameRandom.h"

using namespace Vantric;

namespace {

constexpr int measuredFrames = 20;

struct Size {
    int width;
    int height;
};

constexpr Size sizes[] = {{1600, 900}, {1280, 720}};

void SizeWindow(const Size& size)
{
    GameEngine* engine = GameEngine::GetInstance();
    engine->width = engine->windowWidth = size.width;
    engine->height = engine->windowHeight = size.height;
    engine->aspectRatio = static_cast<float>(size.width) / static_cast<float>(size.height);
    engine->inverseAspectRatio = 1.0f / engine->aspectRatio;
}

// Median wall-clock milliseconds of one main-loop pass, waiting for the GPU
// after each: on a shared machine the median shrugs off other work's spikes.
double MedianFrameMs(Testing::EngineHarness& harness)
{
    std::vector<double> times;
    harness.Pass(16);
    glFinish();
    for (int i = 0; i < measuredFrames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        harness.Pass(16);
        glFinish();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void Report(const char* scenario, double ms, const std::string& shotFolder)
{
    std::printf("%s %.3f\n", scenario, ms);
    std::fflush(stdout);
    if (!shotFolder.empty()) {
        Testing::SaveCapturedFrame(shotFolder + "/" + scenario + ".ppm");
    }
}

// Runs passes of `ms` until `done` holds or `limit` passes have run.
template <typename Condition>
bool PassUntil(Testing::EngineHarness& harness, std::uint32_t ms, int limit, Condition done)
{
    for (int i = 0; i < limit && !done(); ++i) {
        harness.Pass(ms);
    }
    return done();
}

// Starts the win as the turn manager does once the infection is gone.
CinematicScript* StartWin()
{
    auto gameManager = SceneManager::GetInstance()->FindEntity("Game Manager");
    CinematicScript* cinematic = gameManager ? gameManager->GetComponent<CinematicScript>() : nullptr;
    PlayerController* player = PlayerController::Peek();
    if (cinematic == nullptr || player == nullptr) {
        return nullptr;
    }
    cinematic->StartWin(&player->won);
    return cinematic;
}

int RunOneSize(const Size& size, float scaleOverride, const std::string& shotFolder)
{
    GameRandom::Seed(7);
    SizeWindow(size);
    GameStateManager::initialState = SampleState::GetInstance();
    // The running game, not a tutorial card that pauses it.
    SampleState::GetInstance()->tutorial = false;
    // The harness pins the scale to 1 for pixel tests; the game's choice is measured.
    Testing::EngineHarness harness(false);
    GameEngine::renderScale = scaleOverride;
    if (!harness.Init()) {
        std::fprintf(stderr, "The engine did not start (is there a display?).\n");
        return 1;
    }
    std::srand(7);
    std::printf("scale %.3f\n", GraphicsEngine::GetInstance()->RenderScale());
    if (!shotFolder.empty()) {
        Testing::CaptureFrames();
    }
    ScriptsHandler::GetInstance()->pendingScene.clear();
    Report("minimal", MedianFrameMs(harness), shotFolder);

    ScriptsHandler::GetInstance()->pendingScene = ResourceManager::GetFolder(11) + "sceneGamenew.json";
    // The intro starts a few passes after the load; wait for it, then for its end.
    PassUntil(harness, 50, 20, [] { return CinematicScript::running; });
    if (!PassUntil(harness, 50, 600, [] { return !CinematicScript::running; })) {
        std::fprintf(stderr, "The intro did not hand over.\n");
        return 1;
    }
    for (int i = 0; i < 200; ++i) {
        harness.Pass(50);  // spawn and settle the first Frulets
    }
    Report("overview", MedianFrameMs(harness), shotFolder);
    const FruletManager* frulets = FruletManager::Peek();
    std::printf("frulets %d\n", frulets != nullptr ? frulets->LivingCount() : 0);

    // The player's wheel onto the second room of the second floor.
    auto cameraEntity = SceneManager::GetInstance()->FindEntity("Camera");
    GameCameraScript* cameraScript = cameraEntity ? cameraEntity->GetComponent<GameCameraScript>() : nullptr;
    if (cameraScript == nullptr) {
        std::fprintf(stderr, "The game scene has no camera script.\n");
        return 1;
    }
    cameraScript->focusRow = 1;
    cameraScript->focusColumn = 1;
    cameraScript->zoomed = true;
    for (int i = 0; i < 60; ++i) {
        harness.Pass(50);  // the camera eases in
    }
    Report("room", MedianFrameMs(harness), shotFolder);

    CinematicScript* cinematic = StartWin();
    if (cinematic == nullptr || !PassUntil(harness, 50, 600, [cinematic] { return cinematic->stage >= 10; })) {
        std::fprintf(stderr, "The win did not reach the tree.\n");
        return 1;
    }
    // The leaves grow for two seconds; the measured frames fall inside them.
    Report("win", MedianFrameMs(harness), shotFolder);
    return 0;
}

struct Row {
    std::string scenario;
    double ms[2] = {0.0, 0.0};
};

int RunBothSizes(const char* self, const std::string& scale)
{
    const char* scenarios[] = {"minimal", "overview", "room", "win"};
    std::vector<Row> rows;
    for (const char* scenario : scenarios) {
        rows.push_back({scenario});
    }
    int frulets = 0;
    double renderScale = 0.0;
    for (int s = 0; s < 2; ++s) {
        const std::string command =
            std::string(self) + " " + std::to_string(sizes[s].width) + " " + std::to_string(sizes[s].height) + " " + scale;
        FILE* child = popen(command.c_str(), "r");
        if (child == nullptr) {
            return 1;
        }
        char name[64];
        double value = 0.0;
        while (std::fscanf(child, "%63s %lf", name, &value) == 2) {
            for (Row& row : rows) {
                if (row.scenario == name) {
                    row.ms[s] = value;
                }
            }
            if (std::string(name) == "frulets") {
                frulets = static_cast<int>(value);
            } else if (std::string(name) == "scale") {
                renderScale = value;
            }
        }
        if (pclose(child) != 0) {
            std::fprintf(stderr, "The run at %d x %d failed.\n", sizes[s].width, sizes[s].height);
            return 1;
        }
    }
    std::printf("frame cost, median of %d frames, render scale %.2f (%d Frulets in play); ms, FPS, ratio to the "
                "minimal frame\n",
                measuredFrames, renderScale, frulets);
    std::printf("%-10s %28s %28s\n", "", "1600 x 900", "1280 x 720");
    for (const Row& row : rows) {
        std::printf("%-10s", row.scenario.c_str());
        for (int s = 0; s < 2; ++s) {
            std::printf("   %8.2f ms %6.1f FPS %5.2fx", row.ms[s], 1000.0 / row.ms[s], row.ms[s] / rows[0].ms[s]);
        }
        std::printf("\n");
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 4) {
        return RunOneSize({std::atoi(argv[1]), std::atoi(argv[2])}, static_cast<float>(std::atof(argv[3])),
                          argc >= 5 ? argv[4] : "");
    }
    return RunBothSizes(argv[0], argc >= 2 ? argv[1] : "0");
}
