// Frame cost of models and particles at 1600 x 900: a minimal frame (clear,
// blur, composite, present) against frames that add 50 animated Frulets
// (lit, shadow-casting, with a "BaseLight") and then 10 particle systems of
// 300 particles. Needs a display (run under xvfb-run). The ratios to the
// minimal frame are the figures to watch.


#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "EngineHarness.h"
#include "RenderHelpers.h"
#include "core/ResourceManager.h"
#include "render/Camera.h"
#include "render/GeometryArithmetic.h"
#include "render/GraphicsEngine.h"
#include "render/Light.h"
#include "render/Model.h"
#include "render/ParticleSystem.h"
#include "scene/Entity.h"
#include "scene/Transform.h"

using namespace Vantric;

// Each stage adds to the scene the earlier ones left behind, so every figure is cumulative and a
// stage's own cost is the difference between two neighbouring figures. Moving or removing a stage
// changes what all later figures mean.
int main()
{
    Testing::EngineHarness harness;
    if (!harness.initResult) {
        std::fprintf(stderr, "The engine did not start (is there a display?).\n");
        return 1;
    }
    constexpr int frames = 30;
    const double minimal = Testing::AverageFrameMs(harness, frames);

    // Holds a reference to each entity beyond the scope that made it. The shared_ptr inside each
    // loop is released at the end of its pass, and the raw component pointers are only good while
    // their entity lives.
    std::vector<std::shared_ptr<Entity>> keep;
    auto cameraEntity = std::make_shared<Entity>("camera", false);
    Camera* camera = cameraEntity->AddComponent<Camera>(false);
    camera->mode = 1;
    camera->position = {0.0f, 1.5f, 4.0f, 0.0f};
    camera->target = {0.0f, 0.3f, 0.0f, 0.0f};
    // Comes after position and target have their final values, since the vectors depend on both.
    camera->UpdateVectors();
    GeometryArithmetic::GetInstance()->activeCamera = camera;
    keep.push_back(cameraEntity);

    auto lightEntity = std::make_shared<Entity>("BaseLight", false);
    lightEntity->AddComponent<Transform>(false)->position = {2.0f, 4.0f, 2.0f};
    // The Transform is added and placed first, so the light's position is already there when its
    // matrix is updated.
    lightEntity->AddComponent<Light>()->UpdateLightSpaceMatrix();
    GraphicsEngine::GetInstance()->SetShadowLight(lightEntity.get());
    keep.push_back(lightEntity);
    const double lit = Testing::AverageFrameMs(harness, frames);

    const std::string frulets = ResourceManager::GetFolder(8) + "FrutletUnwrapped/";
    const char* clips[3] = {"FrutletWalk.FBX", "FrutletIdle.FBX", "FrutletWork.FBX"};
    for (int i = 0; i < 50; ++i) {
        auto entity = std::make_shared<Entity>("frulet", false);
        Transform* transform = entity->AddComponent<Transform>(false);
        // Ten columns by five rows, 0.4 apart: i = 37 is column 7 of row 3, so x = -2.0 + 2.8 =
        // 0.8 and z = -1.0 + 1.2 = 0.2.
        transform->position = {-2.0f + 0.4f * static_cast<float>(i % 10), 0.0f, -1.0f + 0.4f * static_cast<float>(i / 10)};
        transform->scale = glm::vec3(2.0f);
        // The remainder deals the clips out in turn: 17 walking, 17 idle and 16 working Frulets.
        Model* model = entity->AddComponent<Model>(frulets + clips[i % 3]);
        model->castShadow = true;
        model->CurrentType()->loop = true;
        keep.push_back(entity);
    }
    const double models = Testing::AverageFrameMs(harness, frames);

    for (int i = 0; i < 10; ++i) {
        auto entity = std::make_shared<Entity>("particles", false);
        entity->AddComponent<Transform>(false)->position = {-2.0f + 0.45f * static_cast<float>(i), 0.5f, 0.0f};
        ParticleSystem* system = entity->AddComponent<ParticleSystem>(std::string("SporeParticle.dds"));
        system->amount = 300;
        system->directionRule = 0;
        system->startingScale = {0.05f, 0.05f, 0.0f};
        // Even numbers glow, which gives the five glowing systems named in the printed table.
        system->emissive = i % 2 == 0;
        // Called last, once the amount, direction, scale and glow above are set.
        system->Reload();
        keep.push_back(entity);
    }
    const double particles = Testing::AverageFrameMs(harness, frames);

    std::printf("frame at 1600 x 900, %d frames each (ms per frame, ratio to minimal)\n", frames);
    std::printf("  minimal (clear, blur, composite, present)     %8.2f  1.00\n", minimal);
    std::printf("  + camera and BaseLight (empty shadow pass)    %8.2f  %.2f\n", lit, lit / minimal);
    std::printf("  + 50 animated Frulets (lit, casting shadows)  %8.2f  %.2f\n", models, models / minimal);
    std::printf("  + 10 particle systems x 300 (5 glowing)       %8.2f  %.2f\n", particles, particles / minimal);
    // With lit at 2.0, models at 5.0 and particles at 6.5 ms, this prints 3.00 and 1.50.
    std::printf("stage costs: models %.2f, particles %.2f\n", models - lit, particles - models);

    // The camera and light still have their own local references until main returns. The harness
    // was declared first, so it is destroyed after all of them.
    keep.clear();
    return 0;
}
