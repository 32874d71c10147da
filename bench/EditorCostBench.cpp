// Frame cost of play mode with the level editor built in but off, against
// the same frames with the editor's windows object taken away. The scene has
// 300 entities with transforms and quads. The ratio is the figure to watch;
// it should stay near 1. Needs a display (run under xvfb-run).

#include <cstdio>
#include <memory>

#include "EngineHarness.h"
#include "RenderHelpers.h"
#include "core/ResourceManager.h"
#include "editor/ImguiManager.h"
#include "editor/LevelEditor.h"
#include "render/Camera.h"
#include "render/GeometryArithmetic.h"
#include "render/Mesh2D.h"
#include "scene/SceneManager.h"
#include "scene/Transform.h"

using namespace Vantric;

int main()
{
    Testing::EngineHarness harness;
    if (!harness.initResult) {
        std::fprintf(stderr, "The engine did not start (is there a display?).\n");
        return 1;
    }
    SceneManager* scenes = SceneManager::GetInstance();
    auto cameraEntity = scenes->CreateEntity("camera", false);
    GeometryArithmetic::GetInstance()->activeCamera = cameraEntity->AddComponent<Camera>(false);
    for (int i = 0; i < 300; ++i) {
        auto entity = scenes->CreateEntity("quad", false);
        Transform* transform = entity->AddComponent<Transform>(true);
        transform->position = {-1.0f + 0.1f * static_cast<float>(i % 20), -0.5f + 0.1f * static_cast<float>(i / 20), 0.0f};
        transform->scale = {0.09f, 0.09f, 1.0f};
        entity->AddComponent<Mesh2D>(false, true, true)
            ->SetTexture(ResourceManager::GetFolder(ResourceFolder::GameTextures) + "Tallowen.dds");
    }

    constexpr int frames = 60;
    constexpr int rounds = 3;
    ImguiManager* host = ImguiManager::GetInstance();
    double with = 0.0;
    double without = 0.0;
    // Alternating rounds even out a machine that speeds up or slows down.
    for (int round = 0; round < rounds; ++round) {
        with += Testing::AverageFrameMs(harness, frames);
        host->levelEditor.reset();
        without += Testing::AverageFrameMs(harness, frames);
        host->levelEditor = std::make_unique<LevelEditor>();
    }
    std::printf("play frame with the level editor built in, off: %.3f ms\n", with / rounds);
    std::printf("play frame without it:                          %.3f ms\n", without / rounds);
    std::printf("ratio: %.3f\n", with / without);
    return 0;
}
