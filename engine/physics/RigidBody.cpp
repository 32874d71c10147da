/*
 * Links an entity to an actor in the physics world and moves poses between them. The constructor
 * subscribes to three events: one creates the actor, one copies its pose into the transform after
 * a simulated step, and one moves it to the transform while nothing is simulated. A derived
 * collider must supply its geometry through UseGeometry before the creation event arrives. The
 * destructor undoes the subscriptions, the actor and the entry in the system's body list.
 */
#include "physics/RigidBody.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "core/JSONFile.h"
#include "core/Log.h"
#include "physics/PhysicsSystem.h"
#include "scene/Entity.h"
#include "scene/Transform.h"

namespace Vantric {

RigidBody::RigidBody(float friction, float restitution, float density)
    : Component(true), friction(friction), restitution(restitution), density(density)
{
    PhysicsSystem* physics = PhysicsSystem::GetInstance();
    physics->ActorCreation.Subscribe([this](Platform::PhysicsWorld* world) { CreateActor(world); },
                                     actorCreationId);
    physics->PostSimulate.Subscribe([this](float dt) { SyncFromActor(dt); }, postSimulateId);
    physics->IdleStep.Subscribe(
        [this] {
            // Passes the owner's own id, so the id test in TeleportToTransform holds on this path.
            if (owner) {
                TeleportToTransform(owner->id);
            }
        },
        idleStepId);
}

RigidBody::~RigidBody()
{
    PhysicsSystem* physics = PhysicsSystem::Peek();
    if (physics == nullptr) {
        return;
    }
    physics->ActorCreation.Unsubscribe(actorCreationId);
    physics->PostSimulate.Unsubscribe(postSimulateId);
    physics->IdleStep.Unsubscribe(idleStepId);
    // A recorded world that is no longer the system's is already gone.
    if (scene != nullptr && actor != nullptr && scene == physics->world.get()) {
        scene->RemoveActor(actor);
    }
    if (actorCreated) {
        std::erase_if(physics->bodies,
                      [this](const std::shared_ptr<Entity>& body) { return body.get() == owner.get(); });
    }
}

void RigidBody::UseGeometry(Platform::PhysicsGeometry& record)
{
    // The record is a member of the derived collider, so the deleter does nothing; the pointer
    // must not be used once that collider is gone.
    geometry = std::shared_ptr<Platform::PhysicsGeometry>(&record, [](Platform::PhysicsGeometry*) {});
}

void RigidBody::CreateActor(Platform::PhysicsWorld* physics)
{
    // Creation is announced to all bodies each time one is added, so this guard keeps a body from
    // getting a second actor.
    if (actorCreated) {
        RefreshGeometry();
        return;
    }
    if (physics == nullptr || !owner) {
        return;
    }
    const Transform* transform = owner->AddComponent<Transform>();
    pose.position = transform->position;
    const glm::vec3& rotation = transform->rotation;
    // With all three angles at about zero, the rotation already in pose is kept; this is how the
    // plane's quarter turn from its constructor survives.
    if (std::abs(rotation.x) >= 1e-8f || std::abs(rotation.y) >= 1e-8f || std::abs(rotation.z) >= 1e-8f) {
        pose.rotation = Transform::EulerToQuaternion(rotation.x, rotation.y, rotation.z);
    }
    if (!geometry) {
        Log::Engine().error("PhysicsWorld geometry is uninitialized!");
        return;
    }
    const Platform::PhysicsMaterial material{friction, restitution};
    actor = isStatic ? physics->AddStaticActor(pose, *geometry, material)
                     : physics->AddDynamicActor(pose, *geometry, material, density);
    // actorCreated stays false here, so the next creation round tries again.
    if (actor == nullptr) {
        Log::Engine().error("PhysicsWorld: \"{}\" has no volume to give a dynamic actor mass.", owner->name);
        return;
    }
    // Remembered so the destructor can tell whether the actor's world is still the system's
    // current one before removing from it.
    scene = physics;
    // The list shares ownership of the entity, and actorCreated tells the destructor that there is
    // an entry to erase.
    PhysicsSystem::GetInstance()->bodies.push_back(owner);
    actorCreated = true;
    RefreshGeometry();
}

void RigidBody::SyncFromActor(float)
{
    if (actor == nullptr || !owner) {
        return;
    }
    const Platform::Pose actorPose = Platform::PhysicsWorld::GetGlobalPose(*actor);
    Transform* transform = owner->AddComponent<Transform>();
    transform->position = actorPose.position;
    transform->rotation = Transform::QuaternionToEuler(actorPose.rotation);
    RefreshGeometry();
}

void RigidBody::TeleportToTransform(int entityId)
{
    // A body without an actor, or one asked with another entity's id, is left alone.
    if (!owner || owner->id != entityId || actor == nullptr) {
        return;
    }
    const Transform* transform = owner->GetComponent<Transform>();
    if (transform == nullptr) {
        return;
    }
    const Quaternion q = Transform::EulerToQuaternion(transform->rotation.x, transform->rotation.y,
                                                      transform->rotation.z);
    Platform::Pose target;
    // A transform at (1, 2, 3) with an offset of (0, 0.5, 0) puts the actor at (1, 2.5, 3).
    target.position = transform->position + colOffset;
    target.rotation = {q.z, q.y, q.x, q.w};
    Platform::PhysicsWorld::SetGlobalPose(*actor, target);
}

void RigidBody::Deserialize(const rapidjson::Value& value)
{
    // Of the base fields, just the offset is stored; friction, restitution and density are not
    // read from the file.
    Json::GetFloats(value, "ColOffset", glm::value_ptr(colOffset), 3);
}

void RigidBody::Serialize(JSONWriter::Writer& writer) { Json::WriteFloats(writer, "ColOffset", &colOffset.x, 3); }

}  // namespace Vantric
