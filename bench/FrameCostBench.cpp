// Frame cost of the game against the minimal frame, at 1600 x 900 and
// 1280 x 720: the minimal frame (no scene), the game scene showing the
// whole pot once the intro has handed over, the camera zoomed onto one room,
// and the win cinematic with the camera on the tree while its leaves grow.
// Each scenario reports the median wall time of a frame, the process's CPU
// time per frame (all threads, the rasterizer's workers included) and the
// main thread's, and the draw calls and vertices the renderer submitted.
// CPU time varies far less than wall time on a shared machine. Each size
// runs in its own child process because the engine's singletons live once
// per process. Needs a display (run under xvfb-run) and the game's
// resources; run from the build folder.
//
//   FrameCostBench [SCALE]                  both sizes, one table each
//   FrameCostBench W H SCALE [SHOT_FOLDER]  one size; with a folder, every
//                                           scenario's last frame is saved
//                                           as PPM (timings then include the
//                                           read-back)
// SCALE is the 3D scene's render scale; 0 or none measures the default.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <time.h>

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
#include "render/DrawCounter.h"
#include "render/GraphicsEngine.h"
#include "scene/Entity.h"
#include "scene/SceneManager.h"
#include "scene/ScriptsHandler.h"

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

struct FrameCost {
    double wallMs = 0.0;
    double cpuMs = 0.0;
    double mainThreadMs = 0.0;
    std::uint64_t drawCalls = 0;
    std::uint64_t vertices = 0;
};

double ClockMs(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
}

double Median(std::vector<double>& values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Medians over one main-loop pass each, waiting for the GPU after each: on a
// shared machine the median shrugs off other work's spikes.
FrameCost MeasureFrames(Testing::EngineHarness& harness)
{
    std::vector<double> wall;
    std::vector<double> cpu;
    std::vector<double> mainThread;
    harness.Pass(16);
    glFinish();
    for (int i = 0; i < measuredFrames; ++i) {
        const double wallStart = ClockMs(CLOCK_MONOTONIC);
        const double cpuStart = ClockMs(CLOCK_PROCESS_CPUTIME_ID);
        const double threadStart = ClockMs(CLOCK_THREAD_CPUTIME_ID);
        harness.Pass(16);
        glFinish();
        wall.push_back(ClockMs(CLOCK_MONOTONIC) - wallStart);
        cpu.push_back(ClockMs(CLOCK_PROCESS_CPUTIME_ID) - cpuStart);
        mainThread.push_back(ClockMs(CLOCK_THREAD_CPUTIME_ID) - threadStart);
    }
    const DrawCounter::Totals drawn = DrawCounter::LastFrame();
    return {Median(wall), Median(cpu), Median(mainThread), drawn.calls, drawn.vertices};
}

void Report(const char* scenario, const FrameCost& cost, const std::string& shotFolder)
{
    std::printf("%s %.3f %.3f %.3f %llu %llu\n", scenario, cost.wallMs, cost.cpuMs, cost.mainThreadMs,
                static_cast<unsigned long long>(cost.drawCalls), static_cast<unsigned long long>(cost.vertices));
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
    cinematic->StartWin();
    return cinematic;
}

int RunOneSize(const Size& size, float scaleOverride, const std::string& shotFolder)
{
    SampleState::GetInstance()->world.random.Seed(7);
    SizeWindow(size);
    GameStateManager::initialState = SampleState::GetInstance();
    // The running game, not a tutorial card that pauses it.
    SampleState::GetInstance()->world.settings.tutorial = false;
    // The harness pins the scale to 1 for pixel tests; the game's choice is measured.
    Testing::EngineHarness harness(false);
    GameEngine::renderScale = scaleOverride;
    if (!harness.Init()) {
        std::fprintf(stderr, "The engine did not start (is there a display?).\n");
        return 1;
    }
    std::srand(7);
    std::printf("scale %.3f\n", GraphicsEngine::GetInstance()->RenderScale());
    std::fflush(stdout);
    if (!shotFolder.empty()) {
        Testing::CaptureFrames();
    }
    ScriptsHandler::GetInstance()->pendingScene.clear();
    Report("minimal", MeasureFrames(harness), shotFolder);

    ScriptsHandler::GetInstance()->pendingScene = ResourceManager::GetFolder(11) + "sceneGamenew.json";
    // The intro starts a few passes after the load; wait for it, then for its end.
    PassUntil(harness, 50, 20, [] { return SampleState::GetInstance()->world.phase.cinematic; });
    if (!PassUntil(harness, 50, 600, [] { return !SampleState::GetInstance()->world.phase.cinematic; })) {
        std::fprintf(stderr, "The intro did not hand over.\n");
        return 1;
    }
    for (int i = 0; i < 200; ++i) {
        harness.Pass(50);  // spawn and settle the first Frulets
    }
    Report("overview", MeasureFrames(harness), shotFolder);
    const FruletManager* frulets = FruletManager::Peek();
    std::printf("frulets %d\n", frulets != nullptr ? frulets->LivingCount() : 0);
    std::fflush(stdout);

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
    Report("room", MeasureFrames(harness), shotFolder);

    CinematicScript* cinematic = StartWin();
    if (cinematic == nullptr || !PassUntil(harness, 50, 600, [cinematic] { return cinematic->stage >= 10; })) {
        std::fprintf(stderr, "The win did not reach the tree.\n");
        return 1;
    }
    // The leaves grow for two seconds; the measured frames fall inside them.
    Report("win", MeasureFrames(harness), shotFolder);
    return 0;
}

struct Row {
    std::string scenario;
    FrameCost cost[2];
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
        char line[256];
        while (std::fgets(line, sizeof line, child) != nullptr) {
            char name[64];
            FrameCost cost;
            unsigned long long calls = 0;
            unsigned long long vertices = 0;
            const int fields = std::sscanf(line, "%63s %lf %lf %lf %llu %llu", name, &cost.wallMs, &cost.cpuMs,
                                           &cost.mainThreadMs, &calls, &vertices);
            if (fields == 2 && std::string(name) == "frulets") {
                frulets = static_cast<int>(cost.wallMs);
            } else if (fields == 2 && std::string(name) == "scale") {
                renderScale = cost.wallMs;
            } else if (fields == 6) {
                cost.drawCalls = calls;
                cost.vertices = vertices;
                for (Row& row : rows) {
                    if (row.scenario == name) {
                        row.cost[s] = cost;
                    }
                }
            }
        }
        if (pclose(child) != 0) {
            std::fprintf(stderr, "The run at %d x %d failed.\n", sizes[s].width, sizes[s].height);
            return 1;
        }
    }
    std::printf("frame cost, median of %d frames, render scale %.2f (%d Frulets in play)\n", measuredFrames,
                renderScale, frulets);
    for (int s = 0; s < 2; ++s) {
        std::printf("\n%d x %d   %9s %7s %6s %10s %10s %6s %10s\n", sizes[s].width, sizes[s].height, "wall ms", "FPS",
                    "ratio", "CPU ms", "main ms", "draws", "vertices");
        for (const Row& row : rows) {
            const FrameCost& cost = row.cost[s];
            std::printf("%-11s %9.2f %7.1f %5.2fx %10.2f %10.2f %6llu %10llu\n", row.scenario.c_str(), cost.wallMs,
                        1000.0 / cost.wallMs, cost.wallMs / rows[0].cost[s].wallMs, cost.cpuMs, cost.mainThreadMs,
                        static_cast<unsigned long long>(cost.drawCalls),
                        static_cast<unsigned long long>(cost.vertices));
        }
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
