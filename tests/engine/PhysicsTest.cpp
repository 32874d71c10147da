/*
 * Tests rigid-body physics at two levels. The first group builds a world of its own and steps it
 * by hand, checking mass, free fall, resting contact, sleep and teleporting. The second group
 * brings up the engine through a harness and works on entities with collider components, which the
 * physics system keeps in step with its actors. Which way that copy runs is the central rule:
 * while the simulation is idle, transforms drive actors, and once it is simulating, actors drive
 * transforms. Tests that depend on a pose reaching the actor therefore run an idle step before
 * switching the simulation on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "EngineHarness.h"
#include "physics/BoxCollider.h"
#include "physics/PhysicsSystem.h"
#include "physics/PlaneCollider.h"
#include "physics/SphereCollider.h"
#include "platform/PhysicsWorld.h"
#include "render/Mesh2D.h"
#include "scene/Entity.h"
#include "scene/PlayMode.h"
#include "scene/SceneManager.h"
#include "scene/Transform.h"

using namespace Vantric;
using namespace Vantric::Testing;
using Platform::PhysicsGeometry;
using Platform::PhysicsWorld;
using Platform::Pose;
using Platform::ShapeType;

namespace {

constexpr float step = 1.0f / 60.0f;
// sin 45 degrees, about 0.7071, which is also cos 45 degrees. A quaternion holds half angles, so a
// 90 degree turn has this value both in its axis component and in w.
const float quarter = std::sin(std::numbers::pi_v<float> / 4.0f);

Pose At(glm::vec3 position, Quaternion rotation = {})
{
    return Pose{position, rotation};
}

void Simulate(PhysicsWorld& world, int steps)
{
    for (int i = 0; i < steps; ++i) {
        world.Simulate(step);
    }
}

// Calls the system's fixed update directly, past the engine loop, so a test knows exactly how many
// steps ran. It goes through the singleton, so the tests construct an EngineHarness first.
void RunSystem(int steps)
{
    for (int i = 0; i < steps; ++i) {
        PhysicsSystem::GetInstance()->FixedUpdate(step);
    }
}

// Dereferences the actor without a check, so the collider must already have one.
glm::vec3 ActorPosition(const RigidBody& body) { return PhysicsWorld::GetGlobalPose(*body.actor).position; }

// The Transform is added and positioned before the collider, because the collider makes its actor
// while it is being added and takes the pose from the transform. In the other order the actor
// would start without the requested position.
SceneManager::EntityPtr MakeBody(const std::string& type, glm::vec3 position)
{
    SceneManager* scenes = SceneManager::GetInstance();
    auto entity = scenes->CreateEntity("body", false);
    scenes->AddComponent("Transform", entity);
    entity->GetComponent<Transform>()->position = position;
    scenes->AddComponent(type, entity);
    return entity;
}

}  // namespace

// The layer on its own.

TEST(PhysicsWorld, MassFollowsDensityAndVolume)
{
    auto world = PhysicsWorld::Create();
    ASSERT_TRUE(world);
    // Expected mass is density times volume, and boxes are given by half extents. The second box
    // measures 2 x 1 x 0.5, so its volume is 1 and density 2 gives mass 2. A sphere of radius 0.5
    // has 4/3 * pi * 0.125 = pi / 6. The last three rows have no usable mass: an infinite plane, a
    // box with no height and a density of zero.
    const struct {
        PhysicsGeometry geometry;
        float density;
        float mass;  // 0: no dynamic actor
    } cases[] = {
        {{ShapeType::Box, glm::vec3(0.5f), 0.0f}, 1.0f, 1.0f},
        {{ShapeType::Box, glm::vec3(1.0f, 0.5f, 0.25f), 0.0f}, 2.0f, 2.0f},
        {{ShapeType::Sphere, glm::vec3(0.0f), 0.5f}, 1.0f, std::numbers::pi_v<float> / 6.0f},
        {{ShapeType::Sphere, glm::vec3(0.0f), 1.0f}, 3.0f, 4.0f * std::numbers::pi_v<float>},
        {{ShapeType::Plane, glm::vec3(0.0f), 0.0f}, 1.0f, 0.0f},
        {{ShapeType::Box, glm::vec3(0.5f, 0.0f, 0.5f), 0.0f}, 1.0f, 0.0f},
        {{ShapeType::Box, glm::vec3(0.5f), 0.0f}, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        auto* actor = world->AddDynamicActor(At({0, 0, 0}), c.geometry, {}, c.density);
        // Comparing floats exactly is fine here, since 0 is a literal marker in the table and not
        // a computed mass.
        if (c.mass == 0.0f) {
            EXPECT_EQ(actor, nullptr) << static_cast<int>(c.geometry.type);
        } else {
            ASSERT_NE(actor, nullptr);
            EXPECT_NEAR(PhysicsWorld::GetMass(*actor), c.mass, 1e-4f);
        }
    }
    // A static actor is created even though it has no mass, and it reports 0 instead of failing.
    auto* ground = world->AddStaticActor(At({0, 0, 0}), {ShapeType::Box, glm::vec3(1.0f), 0.0f}, {});
    EXPECT_EQ(PhysicsWorld::GetMass(*ground), 0.0f);
}

TEST(PhysicsWorld, UnsupportedBodyFallsUnderGravity)
{
    auto world = PhysicsWorld::Create();
    auto* ball = world->AddDynamicActor(At({1, 10, -2}), {ShapeType::Sphere, glm::vec3(0.0f), 0.5f}, {}, 1.0f);
    // The tolerance below must cover the integration error. A scheme that updates velocity before
    // position falls 9.8 * (1 + 2 + ... + 60) / 3600, about 4.98, against the exact 4.9.
    Simulate(*world, 60);
    const glm::vec3 p = PhysicsWorld::GetGlobalPose(*ball).position;
    // One second of free fall at 9.8, integrated at 60 Hz.
    EXPECT_NEAR(p.y, 10.0f - 0.5f * 9.8f, 0.1f);
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.z, -2.0f, 1e-5f);
}

// The plane's normal is its local x: only the quarter turn about z makes it
// a floor.
TEST(PhysicsWorld, PlaneIsLevelAfterAQuarterTurnAboutZ)
{
    auto world = PhysicsWorld::Create();
    const PhysicsGeometry plane{ShapeType::Plane, glm::vec3(0.0f), 0.0f};
    // The turn takes the plane's local x axis to world y, so its normal points up.
    world->AddStaticActor(At({0, 0, 0}, {0, 0, quarter, quarter}), plane, {});
    auto* box = world->AddDynamicActor(At({3, 2, 4}), {ShapeType::Box, glm::vec3(0.5f), 0.0f}, {0.5f, 0.0f}, 1.0f);
    // Three seconds. Falling the 1.5 units to contact takes about 0.55 s, and the rest lets the
    // box settle with its centre one half extent, 0.5, above the plane.
    Simulate(*world, 180);
    const glm::vec3 p = PhysicsWorld::GetGlobalPose(*box).position;
    EXPECT_NEAR(p.y, 0.5f, 0.05f);
    // A box landing on a plane settles with a small slide.
    EXPECT_NEAR(p.x, 3.0f, 0.5f);
    EXPECT_NEAR(p.z, 4.0f, 0.5f);

    // Unturned, the same plane is a wall at x = 0 and the box at x = 3 falls past it.
    auto upright = PhysicsWorld::Create();
    upright->AddStaticActor(At({0, 0, 0}), plane, {});
    auto* falling =
        upright->AddDynamicActor(At({3, 2, 4}), {ShapeType::Box, glm::vec3(0.5f), 0.0f}, {0.5f, 0.0f}, 1.0f);
    // One second of free fall takes the box from 2 to about -2.9, well below the -1 limit and
    // below any floor at 0.
    Simulate(*upright, 60);
    EXPECT_LT(PhysicsWorld::GetGlobalPose(*falling).position.y, -1.0f);
}

TEST(PhysicsWorld, RemovingASupportWakesWhatRestsOnIt)
{
    auto world = PhysicsWorld::Create();
    const PhysicsGeometry cube{ShapeType::Box, glm::vec3(0.5f), 0.0f};
    world->AddStaticActor(At({0, 0, 0}, {0, 0, quarter, quarter}), {ShapeType::Plane, glm::vec3(0.0f), 0.0f}, {});
    auto* lower = world->AddDynamicActor(At({0, 0.5f, 0}), cube, {0.5f, 0.0f}, 1.0f);
    auto* upper = world->AddDynamicActor(At({0, 1.5f, 0}), cube, {0.5f, 0.0f}, 1.0f);
    // At most 600 steps, or 10 simulated seconds, so a stack that never comes to rest fails the
    // assertion below instead of looping forever. The upper cube has to be asleep first, otherwise
    // the test could not show that the removal woke it.
    for (int i = 0; i < 600 && !PhysicsWorld::IsSleeping(*upper); ++i) {
        world->Simulate(step);
    }
    ASSERT_TRUE(PhysicsWorld::IsSleeping(*upper));
    EXPECT_NEAR(PhysicsWorld::GetGlobalPose(*upper).position.y, 1.5f, 0.05f);

    // The pointer to the lower cube must not be used after this call. The plane and the upper cube
    // are the two actors left.
    world->RemoveActor(lower);
    EXPECT_EQ(world->ActorCount(), 2);
    // Checked before any further step, so the wake-up has to come from the removal itself. A cube
    // still asleep would hang at 1.5 with nothing under it.
    EXPECT_FALSE(PhysicsWorld::IsSleeping(*upper));
    Simulate(*world, 120);
    EXPECT_NEAR(PhysicsWorld::GetGlobalPose(*upper).position.y, 0.5f, 0.05f);
}

TEST(PhysicsWorld, TeleportKeepsThePoseAndWakesTheActor)
{
    auto world = PhysicsWorld::Create();
    auto* box = world->AddDynamicActor(At({0, 0, 0}), {ShapeType::Box, glm::vec3(0.5f), 0.0f}, {}, 1.0f);
    const Quaternion turn{0.0f, quarter, 0.0f, quarter};
    // No step runs between writing and reading the pose, so gravity cannot move the box and the
    // position can be compared exactly.
    PhysicsWorld::SetGlobalPose(*box, At({1, 2, 3}, turn));
    const Pose pose = PhysicsWorld::GetGlobalPose(*box);
    EXPECT_EQ(pose.position, glm::vec3(1, 2, 3));
    EXPECT_NEAR(pose.rotation.y, quarter, 1e-6f);
    EXPECT_NEAR(pose.rotation.w, quarter, 1e-6f);
    EXPECT_FALSE(PhysicsWorld::IsSleeping(*box));
}

// The system and its bodies in the running engine.

TEST(PhysicsSystem, SimulatedBoxFallsAndItsTransformFollows)
{
    EngineHarness harness;
    ASSERT_TRUE(harness.initResult);
    auto entity = MakeBody("BoxCollider", {0, 5, 0});
    auto* box = entity->GetComponent<BoxCollider>();
    ASSERT_TRUE(box->actorCreated);
    ASSERT_EQ(PhysicsSystem::GetInstance()->bodies.size(), 1u);
    EXPECT_EQ(PhysicsSystem::GetInstance()->bodies[0], entity);

    // From here the copy runs from actor to transform. Until now the transform placed the actor.
    PhysicsSystem::GetInstance()->simulating = true;
    // The engine's own loop steps physics: 500 ms hold 30 fixed steps.
    harness.Pass(500);
    const Transform* transform = entity->GetComponent<Transform>();
    // Half a second of fall is 1.225, so y should be near 3.775. The 0.15 leaves room for an
    // integration error of about 0.04 and for one step more or less, about 0.08 at this speed.
    EXPECT_NEAR(transform->position.y, 5.0f - 0.5f * 9.8f * 0.25f, 0.15f);
    EXPECT_EQ(transform->position, ActorPosition(*box));
    float previous = transform->position.y;
    for (int i = 0; i < 5; ++i) {
        // Single steps show that the transform is refreshed on each one. The exact comparison
        // holds only if the actor's position is copied over within the same step.
        RunSystem(1);
        EXPECT_LT(transform->position.y, previous);
        EXPECT_EQ(transform->position, ActorPosition(*box));
        previous = transform->position.y;
    }
}

TEST(PhysicsSystem, IdleActorsFollowTheirTransformsPlusOffset)
{
    EngineHarness harness;
    auto entity = MakeBody("SphereCollider", {0, 0, 0});
    auto* sphere = entity->GetComponent<SphereCollider>();
    // The offset is set after the actor exists, so the idle step has to apply it: (2, 3, 4) plus
    // (0, 1, 0) gives (2, 4, 4).
    sphere->colOffset = {0, 1, 0};
    Transform* transform = entity->GetComponent<Transform>();
    transform->position = {2, 3, 4};
    transform->rotation = {0.3f, 0, 0};
    RunSystem(1);
    EXPECT_EQ(ActorPosition(*sphere), glm::vec3(2, 4, 4));
    // The rotation goes over with x and z exchanged: a turn about x turns the actor about z.
    const Quaternion q = PhysicsWorld::GetGlobalPose(*sphere->actor).rotation;
    EXPECT_NEAR(q.x, 0.0f, 1e-6f);
    // Rotations are in radians, and half of 0.3 is 0.15, which gives z about 0.149 and w about
    // 0.989.
    EXPECT_NEAR(q.z, std::sin(0.15f), 1e-6f);
    EXPECT_NEAR(q.w, std::cos(0.15f), 1e-6f);

    // In edit mode nothing follows.
    PlayMode::GetInstance()->editMode = true;
    transform->position = {7, 7, 7};
    RunSystem(1);
    EXPECT_EQ(ActorPosition(*sphere), glm::vec3(2, 4, 4));

    // Once simulating, the transform takes the actor's position (without the offset).
    PlayMode::GetInstance()->editMode = false;
    // This idle step carries (7, 7, 7) plus the offset to the actor, at y = 8. Without it the
    // simulation would start from the old position at y = 4.
    RunSystem(1);
    PhysicsSystem::GetInstance()->simulating = true;
    RunSystem(1);
    // One step of gravity adds only 9.8 / 3600, about 0.003. A result near 8 and not 7 shows that
    // the offset is not subtracted on the way back.
    EXPECT_NEAR(transform->position.y, 8.0f, 0.01f);
    EXPECT_EQ(transform->position, ActorPosition(*sphere));
}

TEST(PhysicsSystem, StoppingPlayStopsTheSimulation)
{
    EngineHarness harness;
    // Set first, so that the false value afterwards can only come from StopPlay.
    PhysicsSystem::GetInstance()->simulating = true;
    PlayMode::GetInstance()->StopPlay(true);
    EXPECT_FALSE(PhysicsSystem::GetInstance()->simulating);
}

TEST(PhysicsSystem, ActorTakesTheTransformRotationOrKeepsTheCollidersOwn)
{
    EngineHarness harness;
    SceneManager* scenes = SceneManager::GetInstance();
    auto turned = scenes->CreateEntity("turned", false);
    scenes->AddComponent("Transform", turned);
    turned->GetComponent<Transform>()->rotation = {0, 0.5f, 0};
    scenes->AddComponent("BoxCollider", turned);
    // No step has run, so this rotation was given to the actor when it was created. Half of 0.5
    // rad is the 0.25 below.
    const Quaternion q = PhysicsWorld::GetGlobalPose(*turned->GetComponent<BoxCollider>()->actor).rotation;
    EXPECT_NEAR(q.y, std::sin(0.25f), 1e-6f);

    // A plane with a zero rotation keeps its quarter turn about z.
    auto plane = MakeBody("PlaneCollider", {0, 0, 0});
    const Quaternion p = PhysicsWorld::GetGlobalPose(*plane->GetComponent<PlaneCollider>()->actor).rotation;
    EXPECT_NEAR(p.z, quarter, 1e-6f);
    EXPECT_NEAR(p.w, quarter, 1e-6f);
}

TEST(PhysicsSystem, DestroyedEntityLeavesBodiesAndTheWorld)
{
    EngineHarness harness;
    PhysicsSystem* physics = PhysicsSystem::GetInstance();
    auto first = MakeBody("BoxCollider", {0, 0, 0});
    auto second = MakeBody("SphereCollider", {0, 2, 0});
    auto third = MakeBody("BoxCollider", {0, 4, 0});
    ASSERT_EQ(physics->world->ActorCount(), 3);

    SceneManager::GetInstance()->RemoveEntity(second);
    // The test gives up its own pointer too before checking the lists, so no reference held here
    // can keep the entity alive.
    second.reset();
    // The remaining bodies close up and keep their order.
    ASSERT_EQ(physics->bodies.size(), 2u);
    EXPECT_EQ(physics->bodies[0], first);
    EXPECT_EQ(physics->bodies[1], third);
    EXPECT_EQ(physics->world->ActorCount(), 2);

    // Removing just the component must clean up as well: the entity lives on, but its body and
    // actor go.
    third->RemoveComponent<BoxCollider>();
    EXPECT_EQ(physics->bodies.size(), 1u);
    EXPECT_EQ(physics->world->ActorCount(), 1);
}

// The shown plane's transform is turned about x; the idle step turns its
// actor about z, which keeps it a floor.
TEST(PhysicsSystem, ShownPlaneStaysLevelAndCatchesABox)
{
    EngineHarness harness;
    auto ground = MakeBody("PlaneCollider", {0, -1, 0});
    const Transform* groundTransform = ground->GetComponent<Transform>();
    // MakeBody set only a position, so this scale and the turn about x were written by the plane
    // collider.
    EXPECT_EQ(groundTransform->scale, glm::vec3(100, 100, 1));
    EXPECT_FLOAT_EQ(groundTransform->rotation.x, 1.5707964f);
    auto entity = MakeBody("BoxCollider", {0, 3, 0});
    // The idle step must come before simulating starts, since it is what hands the transform's
    // turn to the actor.
    RunSystem(1);

    PhysicsSystem::GetInstance()->simulating = true;
    RunSystem(240);
    // The plane at -1 plus the box's half extent of 0.5 gives the rest height. A tilted plane
    // would let the box slide or fall past.
    EXPECT_NEAR(entity->GetComponent<Transform>()->position.y, -0.5f, 0.05f);
    // The plane's transform keeps its quarter turn about x.
    EXPECT_NEAR(groundTransform->rotation.x, std::numbers::pi_v<float> / 2.0f, 1e-5f);
    EXPECT_NEAR(groundTransform->rotation.z, 0.0f, 1e-5f);
}

TEST(PhysicsSystem, PlaneQuadShowsHidesAndIsMadeOnce)
{
    EngineHarness harness;
    auto ground = MakeBody("PlaneCollider", {0, 0, 0});
    auto* plane = ground->GetComponent<PlaneCollider>();
    Mesh2D* quad = ground->GetComponent<Mesh2D>();
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(quad->name, "Mesh2D");
    EXPECT_TRUE(quad->subscribed);
    EXPECT_FLOAT_EQ(quad->Alpha(), 0.5f);
    EXPECT_TRUE(quad->hasTexture);

    plane->SetShow(false);
    EXPECT_FALSE(quad->subscribed);
    plane->SetShow(true);
    // The same pointer as before means that hiding and showing again reuses the quad and adds no
    // second one.
    EXPECT_EQ(ground->GetComponent<Mesh2D>(), quad);
    EXPECT_TRUE(quad->subscribed);

    // A plane that is not shown gets its quad only when it is shown.
    auto bare = SceneManager::GetInstance()->CreateEntity("bare", false);
    auto* hidden = bare->AddComponent<PlaneCollider>();
    // Cleared before CreateActors runs, so the actor is made without a quad.
    hidden->show = false;
    PhysicsSystem::GetInstance()->CreateActors();
    EXPECT_TRUE(hidden->actorCreated);
    EXPECT_FALSE(bare->HasComponent<Mesh2D>());
    hidden->SetShow(true);
    ASSERT_TRUE(bare->HasComponent<Mesh2D>());
    EXPECT_TRUE(bare->GetComponent<Mesh2D>()->subscribed);
}

TEST(PhysicsSystem, CollidersRoundTripTheirKeys)
{
    EngineHarness harness;
    SceneManager* scenes = SceneManager::GetInstance();
    // The output is compared as text, so key order and number format such as 1.0 count as well as
    // the values.
    const struct {
        const char* type;
        const char* json;
    } cases[] = {
        {"BoxCollider",
         R"({"Components":[{"Name":"BoxCollider","ColOffset":[0.0,1.0,0.0],"Half Extents":[1.0,2.0,3.0]}]})"},
        {"SphereCollider", R"({"Components":[{"Name":"SphereCollider","ColOffset":[0.5,0.0,0.0],"Radius":2.0}]})"},
        {"PlaneCollider", R"({"Components":[{"Name":"PlaneCollider","ColOffset":[0.0,0.0,0.0],"Show":true}]})"},
    };
    for (const auto& c : cases) {
        auto entity = scenes->CreateEntityFromJSON(c.json, c.type);
        std::string text = scenes->SerializeEntity(entity);
        // A shown plane also carries its quad.
        if (const auto cut = text.find(R"(,{"Name":"Mesh2D")"); cut != std::string::npos) {
            // Cutting at the quad also removes the end of the array and of the object, so both
            // closing brackets are put back.
            text = text.substr(0, cut) + "]}";
        }
        EXPECT_EQ(text, c.json);
    }
    auto box = scenes->FindEntity("BoxCollider");
    EXPECT_EQ(box->GetComponent<BoxCollider>()->halfExtents, glm::vec3(1, 2, 3));
}

TEST(PhysicsSystem, PlaneSavedHiddenLoadsHidden)
{
    EngineHarness harness;
    auto entity = SceneManager::GetInstance()->CreateEntityFromJSON(
        R"({"Components":[{"Name":"PlaneCollider","ColOffset":[0,0,0],"Show":false}]})", "ground");
    auto* plane = entity->GetComponent<PlaneCollider>();
    EXPECT_FALSE(plane->show);
    // A plane loaded as hidden does have a quad, only unsubscribed, unlike a plane that was hidden
    // before its quad was ever made.
    ASSERT_TRUE(entity->HasComponent<Mesh2D>());
    EXPECT_FALSE(entity->GetComponent<Mesh2D>()->subscribed);
}
