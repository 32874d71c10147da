#pragma once
// The component base of the colliders: ties the entity's Transform to one
// physics actor. The collider supplies the geometry; the actor is created
// at the physics system's next CreateActors.

#include <memory>

#include <glm/vec3.hpp>

#include "platform/PhysicsWorld.h"
#include "scene/Component.h"

namespace Vantric {

class RigidBody : public Component {
public:
    RigidBody(float friction, float restitution, float density);
    ~RigidBody() override;

    void DrawInspector() override;
    void Deserialize(const rapidjson::Value& value) override;
    void Serialize(JSONWriter::Writer& writer) override;

    // Creates the actor once, at the transform's pose; ActorCreation's callable.
    virtual void CreateActor(Platform::PhysicsWorld* physics);
    // Copies the actor's pose into the transform after a simulated step.
    virtual void SyncFromActor(float dt);
    // Moves the actor to the transform's pose + colOffset when entityId is
    // this body's entity. The rotation goes over with its x and z exchanged.
    void TeleportToTransform(int entityId);

    Platform::PhysicsWorld* scene = nullptr;
    bool actorCreated = false;
    bool isStatic = false;
    Platform::Pose pose;
    std::shared_ptr<Platform::PhysicsGeometry> geometry;
    float friction;
    float restitution;
    float density;
    int actorCreationId = -1;
    int postSimulateId = -1;
    int idleStepId = -1;
    Platform::PhysicsActor* actor = nullptr;
    glm::vec3 colOffset{0.0f};

protected:
    // Points `geometry` at the collider's own record, which it does not own.
    void UseGeometry(Platform::PhysicsGeometry& record);
    // Copies the collider's configured size into its geometry record, once
    // the actor exists and after every simulated step. The created shape
    // keeps the size it was made with.
    virtual void RefreshGeometry() {}
    // "X: ", "Y: ", "Z: " rows of float inputs with the given ids.
    void DrawVectorRows(glm::vec3& values, const char* const (&ids)[3]);
};

}  // namespace Vantric
