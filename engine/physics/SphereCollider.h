#pragma once
// A dynamic sphere body. Ray casts use `radius`; the simulated shape keeps
// the radius the geometry record had when the actor was created.

#include "physics/RigidBody.h"

namespace Vantric {

class SphereCollider : public RigidBody {
public:
    SphereCollider();

    // The scene loader's add operation: attach, name, create the actor.
    static void Add(const std::shared_ptr<Entity>& entity);

    void DrawInspector() override;
    void Deserialize(const rapidjson::Value& value) override;
    void Serialize(JSONWriter::Writer& writer) override;

    Platform::PhysicsGeometry sphereGeometry{Platform::ShapeType::Sphere, glm::vec3(0.0f), 0.5f};
    float radius = 0.5f;

protected:
    void RefreshGeometry() override { sphereGeometry.radius = radius; }
};

}  // namespace Vantric
