#pragma once
// A static ground plane. The actor's plane has its normal along local x and
// is created a quarter turn about z, so it lies level. When shown, the
// entity draws a large checkered quad turned a quarter turn about x.

#include "physics/RigidBody.h"

namespace Vantric {

class Mesh2D;

class PlaneCollider : public RigidBody {
public:
    PlaneCollider();

    // The scene loader's add operation: attach, name, create the actor.
    static void Add(const std::shared_ptr<Entity>& entity);

    void DrawInspector() override;
    void Deserialize(const rapidjson::Value& value) override;
    void Serialize(JSONWriter::Writer& writer) override;
    void CreateActor(Platform::PhysicsWorld* physics) override;
    void SyncFromActor(float dt) override;

    // Shows the quad (creating it when the entity has none) or hides it.
    void SetShow(bool visible);

    Platform::PhysicsGeometry planeGeometry{Platform::ShapeType::Plane, glm::vec3(0.0f), 0.0f};
    bool show = true;

private:
    // The entity's quad, adding the checkered one when it has none.
    Mesh2D* CheckeredQuad();
};

}  // namespace Vantric
