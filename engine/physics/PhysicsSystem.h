#pragma once
// Owns the physics world and the registry of entities that have an actor.
// While `simulating`, every fixed step advances the world and the bodies copy
// their actors' poses into their transforms; otherwise (outside edit mode)
// the actors are moved to follow their transforms.

#include <memory>
#include <vector>

#include "core/CallbackMap.h"
#include "core/ISystem.h"
#include "platform/PhysicsWorld.h"

namespace Vantric {

class Entity;

class PhysicsSystem : public ISystem<PhysicsSystem> {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    bool Init() override { return true; }
    void Update() override {}
    void FixedUpdate(float dt) override;
    void Free() override {}

    // Gives every body without an actor its actor.
    void CreateActors();

    std::unique_ptr<Platform::PhysicsWorld> world;
    bool simulating = false;
    CallbackMap<void(Platform::PhysicsWorld*)> ActorCreation;
    CallbackMap<void(float)> PostSimulate;
    CallbackMap<void()> IdleStep;
    // Entities whose actor exists, in creation order.
    std::vector<std::shared_ptr<Entity>> bodies;

private:
    int playStoppedId = -1;
};

}  // namespace Vantric
