/*
 * Wraps a Bullet dynamics world behind actors that pair a collision shape with a rigid body. The
 * Add functions build an actor through MakeActor, register its body and keep ownership in
 * `parts->actors`; callers hold plain pointers that last until RemoveActor or the world's end.
 * Simulate moves the bodies, and GetGlobalPose and SetGlobalPose convert between Pose and Bullet's
 * transform. A body must leave the Bullet world before its actor is destroyed.
 */
#include "platform/PhysicsWorld.h"

#include <algorithm>
#include <new>
#include <numbers>
#include <vector>

#include <btBulletDynamicsCommon.h>

namespace Vantric::Platform {

// The body keeps a plain pointer to the shape. Members are destroyed in reverse order, so `shape`
// has to stay declared first to outlive `body`.
class PhysicsActor {
public:
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btRigidBody> body;
};

// `world` keeps pointers to the four members above it, so they must be declared before it to be
// built earlier and destroyed later.
struct PhysicsWorld::Parts {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<PhysicsActor>> actors;
};

namespace {

// Replaces Bullet's default, which multiplies the two values: 0.5 against 0.5 gives 0.5 here, not
// 0.25.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b)
{
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}

btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b)
{
    return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

btTransform ToBullet(const Pose& pose)
{
    const Quaternion& q = pose.rotation;
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(pose.position.x, pose.position.y, pose.position.z));
}

std::unique_ptr<btCollisionShape> MakeShape(const PhysicsGeometry& geometry)
{
    switch (geometry.type) {
    case ShapeType::Sphere: return std::make_unique<btSphereShape>(geometry.radius);
    // The plane passes through the actor's origin with its normal along local +x; the pose's
    // rotation turns it to face elsewhere.
    case ShapeType::Plane: return std::make_unique<btStaticPlaneShape>(btVector3(1, 0, 0), 0);
    case ShapeType::Box:
        return std::make_unique<btBoxShape>(
            btVector3(geometry.halfExtents.x, geometry.halfExtents.y, geometry.halfExtents.z));
    }
    return nullptr;
}

// A sphere of radius 0.5 gives about 0.524, and a box with half extents of 0.5 gives 8 * 0.125 =
// 1. A plane has no volume and yields 0.
float Volume(const PhysicsGeometry& geometry)
{
    switch (geometry.type) {
    case ShapeType::Sphere:
        return 4.0f / 3.0f * std::numbers::pi_v<float> * geometry.radius * geometry.radius * geometry.radius;
    case ShapeType::Box: return 8.0f * geometry.halfExtents.x * geometry.halfExtents.y * geometry.halfExtents.z;
    case ShapeType::Plane: break;
    }
    return 0.0f;
}

std::unique_ptr<PhysicsActor> MakeActor(const Pose& pose, const PhysicsGeometry& geometry,
                                        const PhysicsMaterial& material, float mass)
{
    auto actor = std::make_unique<PhysicsActor>();
    actor->shape = MakeShape(geometry);
    btVector3 inertia(0, 0, 0);
    // Bullet treats mass 0 as static, and such a body keeps zero inertia.
    if (mass > 0.0f) {
        actor->shape->calculateLocalInertia(mass, inertia);
    }
    // No motion state is passed, so the start pose goes in through `info` and later poses are read
    // from the body itself.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, actor->shape.get(), inertia);
    info.m_startWorldTransform = ToBullet(pose);
    info.m_friction = material.friction;
    info.m_restitution = material.restitution;
    actor->body = std::make_unique<btRigidBody>(info);
    return actor;
}

}  // namespace

std::unique_ptr<PhysicsWorld> PhysicsWorld::Create()
{
    try {
        auto parts = std::make_unique<Parts>();
        parts->world.setGravity(btVector3(0.0f, -9.8f, 0.0f));
        // These callbacks are globals of Bullet, so they affect every Bullet world in the process.
        gCalculateCombinedFrictionCallback = &AverageFriction;
        gCalculateCombinedRestitutionCallback = &AverageRestitution;
        return std::unique_ptr<PhysicsWorld>(new PhysicsWorld(std::move(parts)));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

PhysicsWorld::PhysicsWorld(std::unique_ptr<Parts> parts) : parts(std::move(parts)) {}

PhysicsWorld::~PhysicsWorld()
{
    // `actors` is destroyed before `world`, which would otherwise still list bodies that no longer
    // exist.
    for (const auto& actor : parts->actors) {
        parts->world.removeRigidBody(actor->body.get());
    }
}

PhysicsActor* PhysicsWorld::Add(std::unique_ptr<PhysicsActor> actor)
{
    parts->world.addRigidBody(actor->body.get());
    // The vector holds pointers, so the returned address stays valid when the vector grows or
    // other actors are erased.
    return parts->actors.emplace_back(std::move(actor)).get();
}

PhysicsActor* PhysicsWorld::AddStaticActor(const Pose& pose, const PhysicsGeometry& geometry,
                                           const PhysicsMaterial& material)
{
    return Add(MakeActor(pose, geometry, material, 0.0f));
}

PhysicsActor* PhysicsWorld::AddDynamicActor(const Pose& pose, const PhysicsGeometry& geometry,
                                            const PhysicsMaterial& material, float density)
{
    const float mass = density * Volume(geometry);
    // Written as a negation so that NaN is refused along with zero and negative mass. A plane
    // always ends here, since its volume is 0.
    if (!(mass > 0.0f)) {
        return nullptr;
    }
    return Add(MakeActor(pose, geometry, material, mass));
}

void PhysicsWorld::RemoveActor(PhysicsActor* actor)
{
    auto it = std::find_if(parts->actors.begin(), parts->actors.end(),
                           [actor](const auto& owned) { return owned.get() == actor; });
    // The pointer is compared but not followed until it is found, so null or an actor already
    // removed is ignored.
    if (it == parts->actors.end()) {
        return;
    }
    btRigidBody* body = actor->body.get();
    btDispatcher& dispatcher = parts->dispatcher;
    // Wakes the bodies touching this one; a sleeping body that rested on it would otherwise stay
    // hanging in place. This comes before the removal, which discards the contact manifolds being
    // searched.
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        if (manifold->getNumContacts() == 0) {
            continue;
        }
        const btCollisionObject* a = manifold->getBody0();
        const btCollisionObject* b = manifold->getBody1();
        if (a == body || b == body) {
            const_cast<btCollisionObject*>(a == body ? b : a)->activate(true);
        }
    }
    parts->world.removeRigidBody(body);
    parts->actors.erase(it);
}

// With 0 substeps Bullet advances once by exactly `dt` instead of dividing the time into fixed
// steps, so the caller controls the step size.
void PhysicsWorld::Simulate(float dt) { parts->world.stepSimulation(dt, 0); }

Pose PhysicsWorld::GetGlobalPose(const PhysicsActor& actor)
{
    const btTransform& transform = actor.body->getWorldTransform();
    const btVector3& origin = transform.getOrigin();
    const btQuaternion rotation = transform.getRotation();
    Pose pose;
    pose.position = {origin.x(), origin.y(), origin.z()};
    pose.rotation = {rotation.x(), rotation.y(), rotation.z(), rotation.w()};
    return pose;
}

void PhysicsWorld::SetGlobalPose(PhysicsActor& actor, const Pose& pose)
{
    const btTransform transform = ToBullet(pose);
    actor.body->setWorldTransform(transform);
    // Bullet keeps a separate transform for interpolation; setting both stops it from holding the
    // old pose.
    actor.body->setInterpolationWorldTransform(transform);
    // A sleeping body is not simulated, so without waking it would stay put at the new pose even
    // in mid-air.
    if (!actor.body->isStaticObject()) {
        actor.body->activate(true);
    }
}

float PhysicsWorld::GetMass(const PhysicsActor& actor) { return actor.body->getMass(); }

// Static actors report true as well, because Bullet marks them as sleeping when they are added.
bool PhysicsWorld::IsSleeping(const PhysicsActor& actor) { return !actor.body->isActive(); }

int PhysicsWorld::ActorCount() const { return static_cast<int>(parts->actors.size()); }

}  // namespace Vantric::Platform
