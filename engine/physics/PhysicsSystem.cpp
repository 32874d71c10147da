/*
 * Drives the physics world from the fixed step and tells the bodies when to create actors, read
 * poses or follow their transforms.
 */
#include "physics/PhysicsSystem.h"

#include "core/Log.h"
#include "scene/PlayMode.h"

namespace Vantric {

PhysicsSystem::PhysicsSystem()
    : ISystem({.init = 2, .update = {}, .fixedUpdate = 8, .free = 2}), world(Platform::PhysicsWorld::Create())
{
    if (!world) {
        Log::Engine().error("PhysicsWorld: failed to create the physics world");
    }
    PlayMode::GetInstance()->playStopped.Subscribe([this](bool) { simulating = false; }, playStoppedId);
}

PhysicsSystem::~PhysicsSystem()
{
    if (PlayMode* playMode = PlayMode::Peek()) {
        playMode->playStopped.Unsubscribe(playStoppedId);
    }
}

void PhysicsSystem::FixedUpdate(float dt)
{
    if (simulating) {
        if (world) {
            world->Simulate(dt);
        }
        // Invoked after the step, so subscribers read the new poses.
        PostSimulate.Invoke(dt);
    } else if (!PlayMode::GetInstance()->editMode) {
        IdleStep.Invoke();
    }
}

// The pointer is null when the world could not be created; RigidBody then makes no actor.
void PhysicsSystem::CreateActors() { ActorCreation.Invoke(world.get()); }

}  // namespace Vantric
