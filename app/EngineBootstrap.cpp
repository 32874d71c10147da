// The engine bootstrap: the one file that knows every layer. It creates the
// engine systems in their fixed order, holds the engine's component table and
// starts the screen fader; the lower layers only declare these hooks.

#include "audio/AudioEngine.h"
#include "audio/AudioSource.h"
#include "core/GameEngine.h"
#include "core/GameStateManager.h"
#include "core/ResourceManager.h"
#include "core/SystemsHandler.h"
#include "editor/ImguiManager.h"
#include "input/InputSystem.h"
#include "nav/Node.h"
#include "physics/BoxCollider.h"
#include "physics/PhysicsSystem.h"
#include "physics/PlaneCollider.h"
#include "physics/SphereCollider.h"
#include "render/Camera.h"
#include "render/FtFont.h"
#include "render/GeometryArithmetic.h"
#include "render/GraphicsEngine.h"
#include "render/Light.h"
#include "render/Mesh2D.h"
#include "render/Model.h"
#include "render/ParticleSystem.h"
#include "render/SpriteAnim.h"
#include "render/Texture2D.h"
#include "render/Texture3D.h"
#include "scene/SceneManager.h"
#include "scene/ScriptsHandler.h"
#include "scene/Transform.h"
#include "script/ScreenFader.h"
#include "script/SimpleDetectScript.h"
#include "ui/Button.h"
#include "ui/Meter.h"
#include "ui/Meter3D.h"
#include "ui/PopSlider.h"
#include "ui/UIManager.h"

namespace Vantric {

// Each call is made only for its effect: the returned pointer is dropped, and a system comes into
// being the first time it is asked for. The order of these lines is therefore the creation order,
// except that a system already requested earlier keeps its earlier place.
void CreateEngineSystems()
{
    SystemsHandler::GetInstance();
    ResourceManager::GetInstance();
    SceneManager::GetInstance();
    InputSystem::GetInstance();
    UIManager::GetInstance();
    ScriptsHandler::GetInstance();
    GeometryArithmetic::GetInstance();
    ImguiManager::GetInstance();
    GraphicsEngine::GetInstance();
    GameStateManager::GetInstance();
    PhysicsSystem::GetInstance();
    AudioEngine::GetInstance();
}

// Works for the first start and for a restart: the old callback is removed, a new fader is built
// and subscribed, and only then does the engine take ownership, which releases its share of the
// previous fader.
void StartScreenFader(GameEngine& engine)
{
    // The old callback holds a plain pointer to the old fader, so it has to go before the
    // assignment below can destroy that object.
    engine.frameEndCallbacks.Unsubscribe(engine.faderUpdateId);
    auto fader = std::make_shared<ScreenFader>();
    // The callback captures a raw pointer and does not keep the fader alive; engine.fader does.
    // Moving the shared_ptr afterwards leaves the object where it is, so the pointer stays valid.
    engine.frameEndCallbacks.Subscribe([raw = fader.get()] { raw->Update(); }, engine.faderUpdateId);
    engine.fader = std::move(fader);
}

// Ties each name to a component type, with an optional function that puts the component on a given
// entity along with whatever it needs. The name need not match the class: FtFont goes under
// "Font".
void RegisterEngineComponentTypes(SceneManager& scenes)
{
    using EntityPtr = SceneManager::EntityPtr;
    scenes.RegisterComponentType<Transform>("Transform");
    scenes.RegisterComponentType<Camera>("Camera", [](const EntityPtr& entity) {
        entity->AddComponent<Camera>(true)->name = "Camera";
    });
    scenes.RegisterComponentType<Mesh2D>("Mesh2D", [](const EntityPtr& entity) {
        entity->AddComponent<Mesh2D>(false, true, true)->name = "Mesh2D";
    });
    scenes.RegisterComponentType<PopSlider>("PopSlider", [](const EntityPtr& entity) {
        // The entity is placed at the UI depth before the slider joins it.
        entity->AddComponent<Transform>()->position.z = SceneManager::uiDepth;
        entity->AddComponent<PopSlider>(true);
    });
    scenes.RegisterComponentType<Button>("Button", [](const EntityPtr& entity) {
        // The quad goes on first, so the entity already has one when the button is added.
        entity->AddComponent<Mesh2D>(true, true, true);
        entity->AddComponent<Button>(true);
    });
    scenes.RegisterComponentType<Meter>("Meter", [](const EntityPtr& entity) {
        entity->AddComponent<Meter>(true)->CompleteParts();
    });
    scenes.RegisterComponentType<FtFont>("Font", [](const EntityPtr& entity) {
        entity->AddComponent<FtFont>(true)->name = "Font";
    });
    scenes.RegisterComponentType<Texture2D>("Texture2D", [](const EntityPtr& entity) {
        // Unlike Texture3D below, this one is set to the UI depth and passes true as the first
        // Mesh2D argument.
        entity->AddComponent<Transform>()->position.z = SceneManager::uiDepth;
        entity->AddComponent<Mesh2D>(true, true, false);
        entity->AddComponent<Texture2D>(true)->name = "Texture2D";
    });
    scenes.RegisterComponentType<Texture3D>("Texture3D", [](const EntityPtr& entity) {
        entity->AddComponent<Mesh2D>(false, true, false);
        entity->AddComponent<Texture3D>(true)->name = "Texture3D";
    });
    scenes.RegisterComponentType<AudioSource>("AudioSource");
    scenes.RegisterComponentType<SimpleDetectScript>("SimpleDetectScript");
    // The colliders hand over their own static Add in place of a lambda; it must accept the same
    // entity pointer.
    scenes.RegisterComponentType<BoxCollider>("BoxCollider", BoxCollider::Add);
    scenes.RegisterComponentType<SphereCollider>("SphereCollider", SphereCollider::Add);
    scenes.RegisterComponentType<PlaneCollider>("PlaneCollider", PlaneCollider::Add);
    scenes.RegisterComponentType<Node>("Node");
    scenes.RegisterComponentType<Light>("Light");
    scenes.RegisterComponentType<Model>("Model");
    scenes.RegisterComponentType<ParticleSystem>("ParticleSystem");
    scenes.RegisterComponentType<Meter3D>("Meter3D", [](const EntityPtr& entity) {
        entity->AddComponent<Meter3D>(true)->Setup();
    });
    scenes.RegisterComponentType<SpriteAnim>("SpriteAnim", [](const EntityPtr& entity) {
        SpriteAnim* sprite = entity->AddComponent<SpriteAnim>(true);
        sprite->name = "SpriteAnim";
        sprite->keepRowsUnflipped = true;
    });

    // Lights of a freshly loaded scene are numbered from 0 again.
    int lightCounterReset = -1;
    // The id is a local that vanishes on return, so unlike the fader's callback this one cannot be
    // unsubscribed later.
    scenes.sceneUnloadCallbacks.Subscribe([] { Light::ResetCounters(); }, lightCounterReset);
    // The renderer keeps a plain pointer to the shadow light: it must never
    // outlive its entity.
    int shadowLightRefresh = -1;
    scenes.entityListChanged.Subscribe(
        [&scenes] {
            // Peek can give null, and then there is no pointer to refresh.
            if (GraphicsEngine* graphics = GraphicsEngine::Peek()) {
                // The light is found by this exact entity name. In a scene without it the lookup
                // is empty and null is passed on, which replaces the pointer to the previous
                // light.
                graphics->SetShadowLight(scenes.FindEntity("BaseLight").get());
            }
        },
        shadowLightRefresh);
}

}  // namespace Vantric
