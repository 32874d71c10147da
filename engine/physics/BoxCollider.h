#pragma once
// A dynamic box body. Ray casts use `halfExtents`; the simulated shape keeps
// the extents the geometry record had when the actor was created.

#include "physics/RigidBody.h"

namespace Vantric {

class BoxCollider : public RigidBody {
public:
    BoxCollider();

    // The scene loader's add operation: attach, name, create the actor.
    static void Add(const std::shared_ptr<Entity>& entity);

    void DrawInspector() override;
    void Deserialize(const rapidjson::Value& value) override;
    void Serialize(JSONWriter::Writer& writer) override;

    Platform::PhysicsGeometry boxGeometry{Platform::ShapeType::Box, glm::vec3(0.5f), 0.0f};
    glm::vec3 halfExtents{0.5f};

protected:
    void RefreshGeometry() override { boxGeometry.halfExtents = halfExtents; }
};

}  // namespace Vantric
