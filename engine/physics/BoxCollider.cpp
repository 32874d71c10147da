/*
 * Gives an entity a box-shaped body by handing its own geometry record to RigidBody, and saves the
 * half extents after the base fields.
 */
#include "physics/BoxCollider.h"

#include <glm/gtc/type_ptr.hpp>

#include "core/JSONFile.h"
#include "physics/PhysicsSystem.h"
#include "scene/Entity.h"

namespace Vantric {

BoxCollider::BoxCollider() : RigidBody(0.5f, 0.5f, 1.0f)
{
    UseGeometry(boxGeometry);
}

void BoxCollider::Add(const std::shared_ptr<Entity>& entity)
{
    entity->AddComponent<BoxCollider>()->name = "BoxCollider";
    // The call reaches all bodies; those that already have an actor only refresh their geometry
    // record.
    PhysicsSystem::GetInstance()->CreateActors();
}

void BoxCollider::Deserialize(const rapidjson::Value& value)
{
    RigidBody::Deserialize(value);
    Json::GetFloats(value, "Half Extents", glm::value_ptr(halfExtents), 3);
}

void BoxCollider::Serialize(JSONWriter::Writer& writer)
{
    RigidBody::Serialize(writer);
    Json::WriteFloats(writer, "Half Extents", &halfExtents.x, 3);
}

}  // namespace Vantric
