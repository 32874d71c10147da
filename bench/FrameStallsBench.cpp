// Stalls a frame-time median hides: the passes right after the game scene
// loads, while the driver builds the shader variants it meets for the first
// time, and the ray caster's depth read in a running game, read at once
// (waiting for the renderer) or from the read queued by an earlier frame.
// Needs a display (run under xvfb-run) and the game's resources; run from
// the build folder.
//
//   FrameStallsBench [W H]     default 1600 x 900, the default render scale

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <GL/glew.h>

#include "EngineHarness.h"
#include "SampleState.h"
#include "cinematics/CinematicScript.h"
#include "core/GameEngine.h"
#include "core/GameStateManager.h"
#include "core/ResourceManager.h"
#include "render/GraphicsEngine.h"
#include "scene/ScriptsHandler.h"

using namespace Vantric;

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point since) { return std::chrono::duration<double, std::milli>(Clock::now() - since).count(); }

// One pass of `ms`, waited for to the end of its drawing.
double TimedPass(Testing::EngineHarness& harness, std::uint32_t ms)
{
    const auto start = Clock::now();
    harness.Pass(ms);
    glFinish();
    return Ms(start);
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Passes with one depth read each at a pointer that sweeps the window, as
// the hover ray casts read it; milliseconds per pass. The GPU is waited for
// only at the end, so a read that waits for the renderer shows.
template <typename Read>
double PassesWithDepthReads(Testing::EngineHarness& harness, int width, int height, Read read)
{
    constexpr int passes = 30;
    float sum = 0.0f;
    glFinish();
    const auto start = Clock::now();
    for (int i = 0; i < passes; ++i) {
        harness.Pass(16);
        sum += read(width / 4 + i * width / (2 * passes), height / 2);
    }
    glFinish();
    if (sum < 0.0f) {
        std::printf("impossible depth\n");
    }
    return Ms(start) / passes;
}

}  // namespace

int main(int argc, char** argv)
{
    const int width = argc >= 3 ? std::atoi(argv[1]) : 1600;
    const int height = argc >= 3 ? std::atoi(argv[2]) : 900;
    SampleState::GetInstance()->world.random.Seed(7);
    GameEngine* engine = GameEngine::GetInstance();
    engine->width = engine->windowWidth = width;
    engine->height = engine->windowHeight = height;
    engine->aspectRatio = static_cast<float>(width) / static_cast<float>(height);
    engine->inverseAspectRatio = 1.0f / engine->aspectRatio;
    GameStateManager::initialState = SampleState::GetInstance();
    SampleState::GetInstance()->world.settings.tutorial = false;
    Testing::EngineHarness harness(false);
    GameEngine::renderScale = 0.0f;
    if (!harness.Init()) {
        std::fprintf(stderr, "The engine did not start (is there a display?).\n");
        return 1;
    }
    std::srand(7);
    ScriptsHandler::GetInstance()->pendingScene.clear();
    for (int i = 0; i < 5; ++i) {
        harness.Pass(16);
    }

    // The load itself, drawing nothing, then the first frames that draw the
    // scene (the intro over it).
    ScriptsHandler::GetInstance()->pendingScene = ResourceManager::GetFolder(11) + "sceneGamenew.json";
    GraphicsEngine::headless = true;
    double loadPass = 0.0;
    for (int i = 0; i < 3; ++i) {
        loadPass += TimedPass(harness, 50);
    }
    GraphicsEngine::headless = false;
    // The renderer would warm up at the start of the next pass; timed apart here.
    const auto warmUpStart = Clock::now();
    GraphicsEngine::GetInstance()->WarmUp();
    glFinish();
    const double warmUp = Ms(warmUpStart);
    std::vector<double> first;
    for (int i = 0; i < 8; ++i) {
        first.push_back(TimedPass(harness, 50));
    }
    std::vector<double> introTimes;
    int intro = 0;
    while (SampleState::GetInstance()->world.phase.cinematic && intro++ < 600) {
        introTimes.push_back(TimedPass(harness, 50));
    }
    // The game once the intro has handed over: Frulets spawn and walk.
    std::vector<double> play;
    for (int i = 0; i < 200; ++i) {
        play.push_back(TimedPass(harness, 50));
    }
    const double steady = Median(play);
    std::printf("frame stalls at %d x %d, render scale %.2f; ms\n", width, height,
                GraphicsEngine::GetInstance()->RenderScale());
    std::printf("  passes that load the game scene     %8.1f  (drawing nothing)\n", loadPass);
    std::printf("  warm-up after the load              %8.1f\n", warmUp);
    std::printf("  first passes that draw it          ");
    for (double ms : first) {
        std::printf(" %6.1f", ms);
    }
    std::printf("\n  intro passes: median %.1f, slowest %.1f\n", Median(introTimes),
                *std::max_element(introTimes.begin(), introTimes.end()));
    int stalls = 0;
    double worst = 0.0;
    for (double ms : play) {
        stalls += ms > 2.0 * steady ? 1 : 0;
        worst = std::max(worst, ms);
    }
    std::printf("  play passes: median %.1f, slowest %.1f, %d of %zu over twice the median\n", steady, worst, stalls,
                play.size());

    // Alternated, the fastest block of each: other work on the machine
    // slows both alike.
    GraphicsEngine* graphics = GraphicsEngine::GetInstance();
    double waiting = 1e9, queued = 1e9;
    for (int block = 0; block < 3; ++block) {
        waiting = std::min(waiting, PassesWithDepthReads(harness, width, height, [graphics, height](int x, int y) {
                               return graphics->ReadSceneDepth(x, height - 1 - y);
                           }));
        queued = std::min(queued, PassesWithDepthReads(harness, width, height, [graphics, height](int x, int y) {
                              return graphics->RecentSceneDepth(x, height - 1 - y);
                          }));
    }
    std::printf("  pass with a depth read that waits   %8.1f\n", waiting);
    std::printf("  pass with the queued depth read     %8.1f\n", queued);
    return 0;
}
