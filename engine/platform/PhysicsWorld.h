#pragma once
// The physics layer: one world with gravity (0, -9.8, 0) stepped by the
// caller, holding static and dynamic actors of one box, sphere or plane
// shape each. Built on Bullet (single precision).
//
// A plane passes through its actor's origin with its normal along the
// actor's local x; a quarter turn about z lays it level, normal along y.
// Friction and restitution of two touching actors combine as their average.

#include <memory>

#include <glm/vec3.hpp>

#include "platform/Quaternion.h"

namespace Vantric::Platform {

enum class ShapeType : int {
    Sphere = 0,
    Plane = 1,
    Box = 3,
};

// A shape's parameters: `halfExtents` for a box, `radius` for a sphere.
struct PhysicsGeometry {
    ShapeType type = ShapeType::Box;
    glm::vec3 halfExtents{0.5f};
    float radius = 0.5f;
};

struct PhysicsMaterial {
    float friction = 0.5f;
    float restitution = 0.5f;
};

struct Pose {
    glm::vec3 position{0.0f};
    Quaternion rotation;
};

// An actor of a world; only the world creates and releases it.
class PhysicsActor;

class PhysicsWorld {
public:
    // Null when the world could not be built.
    static std::unique_ptr<PhysicsWorld> Create();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // An immovable actor; planes must be static.
    PhysicsActor* AddStaticActor(const Pose& pose, const PhysicsGeometry& geometry, const PhysicsMaterial& material);
    // A moving actor whose mass is density x the shape's volume. Null when
    // that mass is not positive; a plane has no volume.
    PhysicsActor* AddDynamicActor(const Pose& pose, const PhysicsGeometry& geometry,
                                  const PhysicsMaterial& material, float density);
    // Wakes the actors touching it, removes it from the world and frees it.
    void RemoveActor(PhysicsActor* actor);

    // Advances the world by exactly dt seconds.
    void Simulate(float dt);

    static Pose GetGlobalPose(const PhysicsActor& actor);
    // Teleports the actor, keeping its velocities; wakes a dynamic actor.
    static void SetGlobalPose(PhysicsActor& actor, const Pose& pose);
    // 0 for a static actor.
    static float GetMass(const PhysicsActor& actor);
    static bool IsSleeping(const PhysicsActor& actor);

    int ActorCount() const;

private:
    struct Parts;
    explicit PhysicsWorld(std::unique_ptr<Parts> parts);
    PhysicsActor* Add(std::unique_ptr<PhysicsActor> actor);

    std::unique_ptr<Parts> parts;
};

}  // namespace Vantric::Platform
