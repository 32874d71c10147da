// Frame cost of the real game scene at the configured window size, next to
// the minimal frame (clear, blur, composite, present) in the same run. Needs
// a display (run under xvfb-run) and the game's resources.

#include <cstdio>

#include "EngineHarness.h"
#include "RenderHelpers.h"
#include "SampleState.h"
#include "core/GameStateManager.h"
#include "core/ResourceManager.h"
#include "frulets/FruletManager.h"
#include "scene/ScriptsHandler.h"

using namespace Vantric;

int main()
{
    SampleState::GetInstance()->world.random.Seed(7);
    GameStateManager::initialState = SampleState::GetInstance();
    // Measure the running world, not a tutorial card that pauses it.
    SampleState::GetInstance()->world.settings.tutorial = false;
    Testing::EngineHarness harness;
    if (!harness.initResult) {
        std::fprintf(stderr, "The engine did not start (is there a display?).\n");
        return 1;
    }
    // The splash scene is not there yet: the first frames show nothing.
    ScriptsHandler::GetInstance()->pendingScene.clear();
    constexpr int frames = 20;
    const double minimal = Testing::AverageFrameMs(harness, frames);

    ScriptsHandler::GetInstance()->pendingScene = ResourceManager::GetFolder(11) + "sceneGamenew.json";
    for (int i = 0; i < 40; ++i) {
        harness.Pass(50);  // load, start play, spawn and settle the first Frulets
    }
    const FruletManager* frulets = FruletManager::Peek();
    const double game = Testing::AverageFrameMs(harness, frames);

    std::printf("frame at the configured window size, %d frames each (ms per frame, ratio to minimal)\n", frames);
    std::printf("  minimal (clear, blur, composite, present) %8.2f  1.00\n", minimal);
    std::printf("  game scene (%d Frulets in play)            %8.2f  %.2f\n",
                frulets != nullptr ? frulets->LivingCount() : 0, game, game / minimal);
    return 0;
}
