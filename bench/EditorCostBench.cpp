// Frame cost of play mode with the editor host built in and created, against
// the same frames without it. Each run builds the same scene: 300 entities
// with transforms and quads. The ratio is the figure to watch; it should stay
// near 1. Needs a display (run under xvfb-run).

#include <cstdio>
#include <memory>

#include "EngineHarness.h"
#include "RenderHelpers.h"
#include "core/GameEngine.h"
#include "core/ResourceManager.h"
#include "render/Camera.h"
#include "render/GeometryArithmetic.h"
#include "render/Mesh2D.h"
#include "scene/SceneManager.h"
#include "scene/Transform.h"

using namespace Vantric;

namespace {

constexpr int frames = 60;
constexpr int rounds = 3;

// Average frame time of a play-mode scene, with or without the editor host.
double MeasurePlayFrames(bool withEditor)
{
    Testing::EngineHarness harness(false);
    if (!withEditor) {
        GameEngine::createEditorHost = nullptr;
    }
    if (!harness.Init()) {
        return -1.0;
    }
    SceneManager* scenes = SceneManager::GetInstance();
    auto cameraEntity = scenes->CreateEntity("camera", false);
    GeometryArithmetic::GetInstance()->activeCamera = cameraEntity->AddComponent<Camera>(false);
    for (int i = 0; i < 300; ++i) {
        auto entity = scenes->CreateEntity("quad", false);
        Transform* transform = entity->AddComponent<Transform>(true);
        transform->position = {-1.0f + 0.1f * static_cast<float>(i % 20), -0.5f + 0.1f * static_cast<float>(i / 20), 0.0f};
        transform->scale = {0.09f, 0.09f, 1.0f};
        entity->AddComponent<Mesh2D>(false, true, true)->SetTexture(ResourceManager::GetFolder(2) + "Tallowen.dds");
    }
    return Testing::AverageFrameMs(harness, frames);
}

}  // namespace

int main()
{
    double with = 0.0;
    double without = 0.0;
    // Alternating rounds even out a machine that speeds up or slows down.
    for (int round = 0; round < rounds; ++round) {
        const double a = MeasurePlayFrames(true);
        const double b = MeasurePlayFrames(false);
        if (a < 0.0 || b < 0.0) {
            std::fprintf(stderr, "The engine did not start (is there a display?).\n");
            return 1;
        }
        with += a;
        without += b;
    }
    with /= rounds;
    without /= rounds;
    std::printf("play frame with the editor host: %.3f ms\n", with);
    std::printf("play frame without it:           %.3f ms\n", without);
    std::printf("ratio: %.3f\n", with / without);
    return 0;
}
