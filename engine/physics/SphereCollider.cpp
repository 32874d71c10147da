/*
 * Attaches a dynamic sphere to an entity and loads or saves its radius along with the state
 * RigidBody handles.
 */
#include "physics/SphereCollider.h"


#include "core/JSONFile.h"
#include "physics/PhysicsSystem.h"
#include "scene/Entity.h"

namespace Vantric {

SphereCollider::SphereCollider() : RigidBody(0.5f, 0.5f, 1.0f)
{
    UseGeometry(sphereGeometry);
}

void SphereCollider::Add(const std::shared_ptr<Entity>& entity)
{
    entity->AddComponent<SphereCollider>()->name = "SphereCollider";
    PhysicsSystem::GetInstance()->CreateActors();
}

void SphereCollider::Deserialize(const rapidjson::Value& value)
{
    RigidBody::Deserialize(value);
    // Leaves `sphereGeometry` as it is; the record takes the new radius at the next
    // RefreshGeometry.
    radius = Json::GetFloat(value, "Radius");
}

void SphereCollider::Serialize(JSONWriter::Writer& writer)
{
    RigidBody::Serialize(writer);
    writer.Key("Radius");
    writer.Double(static_cast<double>(radius));
}

}  // namespace Vantric
