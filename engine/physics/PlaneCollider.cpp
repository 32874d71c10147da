/*
 * Sets up a static plane and, while it is shown, a checkered quad to make it visible. The physics
 * plane and the quad face different ways in their own space, so each has its own quarter turn, and
 * syncing converts between the two. Creating the actor comes before laying out the quad, because
 * both use the entity's transform.
 */
#include "physics/PlaneCollider.h"

#include <cmath>
#include <numbers>


#include "core/JSONFile.h"
#include "core/ResourceManager.h"
#include "physics/PhysicsSystem.h"
#include "render/Mesh2D.h"
#include "scene/Entity.h"
#include "scene/Transform.h"

namespace Vantric {

namespace {


}  // namespace

PlaneCollider::PlaneCollider() : RigidBody(0.5f, 0.5f, 1.0f)
{
    isStatic = true;
    constexpr float eighthTurn = std::numbers::pi_v<float> / 4.0f;
    // A quaternion holds half the angle: for a quarter turn of 90 degrees, sine and cosine of 45
    // degrees, both about 0.707, with w last.
    pose.rotation = {0.0f, 0.0f, std::sin(eighthTurn), std::cos(eighthTurn)};
    UseGeometry(planeGeometry);
}

void PlaneCollider::Add(const std::shared_ptr<Entity>& entity)
{
    entity->AddComponent<PlaneCollider>()->name = "PlaneCollider";
    PhysicsSystem::GetInstance()->CreateActors();
}

Mesh2D* PlaneCollider::CheckeredQuad()
{
    // Whatever Mesh2D the entity already has is used as it is, without the checkered texture.
    if (Mesh2D* existing = owner->GetComponent<Mesh2D>()) {
        return existing;
    }
    Mesh2D* mesh = owner->AddComponent<Mesh2D>(false, true, true);
    mesh->name = "Mesh2D";
    mesh->SetTexture(ResourceManager::GetFolder(ResourceFolder::EngineTextures) + "GridCheckered.png");
    mesh->SetAlpha(0.5f);
    return mesh;
}

void PlaneCollider::CreateActor(Platform::PhysicsWorld* physics)
{
    // Later creation rounds stop here, so they do not reset a scale or rotation changed since.
    if (actorCreated) {
        return;
    }
    // Must run before the transform is turned for the quad, or the base would take that turn as
    // the actor's rotation.
    RigidBody::CreateActor(physics);
    if (!show || !owner) {
        return;
    }
    CheckeredQuad();
    Transform* transform = owner->AddComponent<Transform>();
    transform->scale = {100.0f, 100.0f, 1.0f};
    transform->rotation.x = std::numbers::pi_v<float> / 2.0f;
}

void PlaneCollider::SyncFromActor(float dt)
{
    if (!show) {
        RigidBody::SyncFromActor(dt);
        return;
    }
    if (actor == nullptr || !owner) {
        return;
    }
    const Platform::Pose actorPose = Platform::PhysicsWorld::GetGlobalPose(*actor);
    const glm::vec3 angles = Transform::QuaternionToEuler(actorPose.rotation);
    Transform* transform = owner->AddComponent<Transform>();
    transform->position = actorPose.position;
    // The x and z angles change places to suit the quad: (0, 0, a) from the actor becomes (a, 0,
    // 0).
    transform->rotation = {angles.z, angles.y, angles.x};
}

void PlaneCollider::SetShow(bool visible)
{
    show = visible;
    if (!owner) {
        return;
    }
    if (visible) {
        CheckeredQuad()->Subscribe();
    } else if (Mesh2D* mesh = owner->GetComponent<Mesh2D>()) {
        // The mesh stays on the entity, so showing it again finds the same one.
        mesh->Unsubscribe();
    }
}

void PlaneCollider::Deserialize(const rapidjson::Value& value)
{
    RigidBody::Deserialize(value);
    // The actor (and the shown quad) exist before the file is read.
    SetShow(Json::GetBool(value, "Show"));
}

void PlaneCollider::Serialize(JSONWriter::Writer& writer)
{
    RigidBody::Serialize(writer);
    writer.Key("Show");
    writer.Bool(show);
}

}  // namespace Vantric
