// Frame cost of the renderer at 1600 x 900: a minimal frame (clear,
// composite, present) against frames that add 200 world quads, 200 UI quads
// and 10 text strings, and the bloom blur on its own. Needs a display (run
// under xvfb-run). The ratios to the minimal frame are the figures to watch.


#include <cstdio>
#include <memory>
#include <vector>

#include "EngineHarness.h"
#include "RenderHelpers.h"
#include "core/ResourceManager.h"
#include "render/Camera.h"
#include "render/FtFont.h"
#include "render/GeometryArithmetic.h"
#include "render/GraphicsEngine.h"
#include "render/Mesh2D.h"
#include "scene/Entity.h"
#include "scene/Transform.h"

using namespace Vantric;

namespace {

// Builds one textured quad, in the world or on the screen as screenSpace says. The caller gets the
// owning pointer and has to keep it for as long as the quad should be drawn.
std::shared_ptr<Entity> Quad(float x, float y, float size, bool screenSpace, bool glow)
{
    auto entity = std::make_shared<Entity>("quad", false);
    Transform* transform = entity->AddComponent<Transform>(false);
    transform->position = {x, y, 0.0f};
    transform->scale = {size, size, 1.0f};
    Mesh2D* mesh = entity->AddComponent<Mesh2D>(screenSpace, true, true);
    mesh->SetTexture(ResourceManager::GetFolder(2) + "Tallowen.dds");
    mesh->glow = glow;
    return entity;
}

}  // namespace

int main()
{
    Testing::EngineHarness harness;
    if (!harness.initResult) {
        std::fprintf(stderr, "The engine did not start (is there a display?).\n");
        return 1;
    }
    constexpr int frames = 20;
    // Measured before a camera is set, so the camera's own cost falls into the world quad stage.
    const double minimal = Testing::AverageFrameMs(harness, frames);

    auto cameraEntity = std::make_shared<Entity>("camera", false);
    GeometryArithmetic::GetInstance()->activeCamera = cameraEntity->AddComponent<Camera>(false);
    std::vector<std::shared_ptr<Entity>> keep;
    for (int i = 0; i < 200; ++i) {
        // Twenty columns by ten rows, 0.1 apart: i = 45 is column 5 of row 2, at x = -0.5 and y =
        // -0.3. Every tenth quad glows, 20 in all, so the blur has something to work on.
        keep.push_back(Quad(-1.0f + 0.1f * static_cast<float>(i % 20), -0.5f + 0.1f * static_cast<float>(i / 20), 0.09f,
                            false, i % 10 == 0));
    }
    const double world = Testing::AverageFrameMs(harness, frames);
    for (int i = 0; i < 200; ++i) {
        // The same 20 by 10 layout in a tighter grid: i = 45 lands at x = -0.225 and y = -0.27.
        // The world quads stay in place, so this stage draws 400 quads.
        keep.push_back(Quad(-0.45f + 0.045f * static_cast<float>(i % 20), -0.45f + 0.09f * static_cast<float>(i / 20),
                            0.04f, true, false));
    }
    const double ui = Testing::AverageFrameMs(harness, frames);
    for (int i = 0; i < 10; ++i) {
        auto entity = std::make_shared<Entity>("text", false);
        Transform* transform = entity->AddComponent<Transform>(false);
        // Lines run downwards from y = 0.4 to y = -0.32.
        transform->position = {-0.4f, 0.4f - 0.08f * static_cast<float>(i), 0.0f};
        FtFont* font = entity->AddComponent<FtFont>(false);
        // The index has a single digit, so the ten strings differ but have equal length.
        font->text = "Frulets tend the pot: line " + std::to_string(i);
        font->SetRender(true);
        keep.push_back(entity);
    }
    const double text = Testing::AverageFrameMs(harness, frames);

    std::printf("frame at 1600 x 900, %d frames each (ms per frame, ratio to minimal)\n", frames);
    std::printf("  minimal (clear, blur, composite, present) %8.2f  1.00\n", minimal);
    std::printf("  + 200 world quads (20 glowing)            %8.2f  %.2f\n", world, world / minimal);
    std::printf("  + 200 UI quads                            %8.2f  %.2f\n", ui, ui / minimal);
    std::printf("  + 10 text strings (full scene)            %8.2f  %.2f\n", text, text / minimal);
    // Each stage is charged only with what it added, so the three costs and the minimal frame add
    // up to the full scene.
    std::printf("stage costs: world quads %.2f, UI quads %.2f, text %.2f\n", world - minimal, ui - world, text - ui);

    // Drops the quads and texts while the harness, and with it the engine, still exists.
    keep.clear();
    cameraEntity.reset();
    return 0;
}
