#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include <GL/glew.h>

#include "EngineHarness.h"
#include "RenderHelpers.h"
#include "core/ResourceManager.h"
#include "physics/BoxCollider.h"
#include "physics/PhysicsSystem.h"
#include "physics/SphereCollider.h"
#include "render/Camera.h"
#include "render/GeometryArithmetic.h"
#include "render/Mesh2D.h"
#include "scene/Entity.h"
#include "scene/SceneManager.h"
#include "scene/Transform.h"
#include "script/RayCast.h"
#include "script/SimpleDetectScript.h"

using namespace Vantric;
using namespace Vantric::Testing;

namespace {

// The camera sits at (0, 0, 1.5) looking down -z; a white backdrop quad at
// z = -5 fills the view, so the scene depth under the pointer is 6.5 units
// in front of the camera.
constexpr float backdropDistance = 6.5f;
const float tanHalfFov = std::tan(22.5f * 3.14159265f / 180.0f);
constexpr float aspect = 1600.0f / 900.0f;

class RayCastTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CaptureFrames();
        camera = std::make_shared<Entity>("camera", false);
        GeometryArithmetic::GetInstance()->activeCamera = camera->AddComponent<Camera>(false);
        backdrop = std::make_shared<Entity>("backdrop", false);
        Transform* transform = backdrop->AddComponent<Transform>(false);
        transform->position = {0, 0, -5};
        transform->scale = {20, 20, 1};
        Mesh2D* mesh = backdrop->AddComponent<Mesh2D>(false, true, true);
        mesh->SetTexture(ResourceManager::GetFolder(1) + "white.dds");
        PointAt(800, 450);
    }

    // Moves the pointer and renders a frame.
    void PointAt(int x, int y)
    {
        harness.Post(Platform::WM_MOUSEMOVE, 0, MousePosition(x, y));
        harness.Pass(16);
    }

    static SceneManager::EntityPtr Sphere(glm::vec3 centre, float radius)
    {
        auto entity = Body("SphereCollider", centre);
        entity->GetComponent<SphereCollider>()->radius = radius;
        return entity;
    }

    static SceneManager::EntityPtr Box(glm::vec3 centre, glm::vec3 halfExtents)
    {
        auto entity = Body("BoxCollider", centre);
        entity->GetComponent<BoxCollider>()->halfExtents = halfExtents;
        return entity;
    }

    static SceneManager::EntityPtr Body(const std::string& type, glm::vec3 position)
    {
        SceneManager* scenes = SceneManager::GetInstance();
        auto entity = scenes->CreateEntity(type, false);
        scenes->AddComponent("Transform", entity);
        entity->GetComponent<Transform>()->position = position;
        scenes->AddComponent(type, entity);
        return entity;
    }

    static void Detect(const SceneManager::EntityPtr& entity, int key)
    {
        entity->AddComponent<SimpleDetectScript>()->detectionKey = key;
    }

    static std::shared_ptr<Entity> Cast(const std::set<int>* excluded = nullptr)
    {
        return RayCast::GetInstance()->RayCastCall(excluded);
    }

    static float HitDistance(const SceneManager::EntityPtr& entity)
    {
        return entity->GetComponent<Transform>()->hitDistance;
    }

    EngineHarness harness;
    std::shared_ptr<Entity> camera;
    std::shared_ptr<Entity> backdrop;
};

}  // namespace

// The distance is in units of the ray to the rendered point under the
// pointer, so it shows that the depth came from the frame: the backdrop's.
TEST_F(RayCastTest, NearerOfTwoSpheresWinsAtTheRenderedDepthScale)
{
    ASSERT_TRUE(Near(ReadPixel(800, 450), {255, 255, 255})) << ToString(ReadPixel(800, 450));
    auto far = Sphere({0, 0, -2}, 0.5f);
    auto near = Sphere({0, 0, 0}, 0.5f);
    EXPECT_EQ(Cast(), near);
    EXPECT_NEAR(HitDistance(near), 1.0f / backdropDistance, 1e-3f);
    EXPECT_NEAR(HitDistance(far), 3.0f / backdropDistance, 1e-3f);
    EXPECT_EQ(RayCast::GetInstance()->lastResult.lock(), near);
    EXPECT_TRUE(RayCast::GetInstance()->hits.empty());
}

// The result may outlive the scene's hold on the entity: it keeps the entity
// alive while held, and the remembered last result never dangles.
TEST_F(RayCastTest, ResultOutlivesRemovalAndLastResultExpires)
{
    auto sphere = Sphere({0, 0, -1}, 0.5f);
    std::weak_ptr<Entity> watch = sphere;
    std::shared_ptr<Entity> hit = Cast();
    ASSERT_EQ(hit, sphere);
    SceneManager::GetInstance()->RemoveEntity(sphere);
    sphere.reset();
    ASSERT_FALSE(watch.expired()) << "the caller's result keeps it";
    EXPECT_EQ(hit->name, "SphereCollider");
    hit.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(RayCast::GetInstance()->lastResult.expired());
}

TEST_F(RayCastTest, EqualDistancesGoToTheEarlierBody)
{
    auto first = Sphere({0, 0, -1}, 0.5f);
    auto second = Sphere({0, 0, -1}, 0.5f);
    EXPECT_EQ(Cast(), first);
    SceneManager::GetInstance()->RemoveEntity(first);
    first.reset();
    EXPECT_EQ(Cast(), second);
}

TEST_F(RayCastTest, PointerOffCentreFollowsTheProjection)
{
    // NDC (0.5, 0.5) at 2.5 units in front of the camera (z = -1).
    const float y = 0.5f * 2.5f * tanHalfFov;
    const float x = y * aspect;
    auto below = Sphere({x, -y, -1}, 0.1f);
    auto above = Sphere({x, y, -1}, 0.1f);
    auto left = Sphere({-x, y, -1}, 0.1f);
    PointAt(1200, 225);
    EXPECT_EQ(Cast(), above);
    PointAt(1200, 675);
    EXPECT_EQ(Cast(), below);
    PointAt(400, 225);
    EXPECT_EQ(Cast(), left);
    PointAt(400, 675);
    EXPECT_EQ(Cast(), nullptr);
}

// Right after the pointer moves, the depth may still be the one read under
// its old place, on another surface: the pick still follows the pointer.
TEST_F(RayCastTest, APickBeforeTheDepthUnderThePointerIsReadStillHitsWhatIsThere)
{
    // A near quad over the left half of the view, half a unit from the camera.
    auto nearQuad = std::make_shared<Entity>("near", false);
    Transform* transform = nearQuad->AddComponent<Transform>(false);
    transform->position = {-0.2f, 0.0f, 1.0f};
    transform->scale = {0.4f, 0.5f, 1.0f};
    nearQuad->AddComponent<Mesh2D>(false, true, true)->SetTexture(ResourceManager::GetFolder(1) + "white.dds");
    // NDC (0.5, 0) at 2.5 units in front of the camera.
    auto right = Sphere({0.5f * 2.5f * tanHalfFov * aspect, 0.0f, -1.0f}, 0.2f);
    PointAt(400, 450);
    EXPECT_EQ(Cast(), nullptr);

    PointAt(1200, 450);
    EXPECT_EQ(Cast(), right) << "with the near quad's depth";
    const float staleDistance = HitDistance(right);
    harness.Pass(16);
    glFinish();
    EXPECT_EQ(Cast(), right) << "with the backdrop's depth";
    EXPECT_NEAR(HitDistance(right), 2.3f / backdropDistance, 0.02f);
    EXPECT_GT(staleDistance, 2.0f * HitDistance(right)) << "the first pick ran along a shorter ray";
}

TEST_F(RayCastTest, BoxesUseTheirConfiguredExtentsAndIgnoreRotation)
{
    auto box = Box({1.5f, 0, -1}, glm::vec3(0.5f));
    EXPECT_EQ(Cast(), nullptr);
    // Wider than its simulated shape, which keeps half extents 0.5.
    box->GetComponent<BoxCollider>()->halfExtents = {2.0f, 0.5f, 0.5f};
    EXPECT_EQ(Cast(), box);
    EXPECT_NEAR(HitDistance(box), 2.0f / backdropDistance, 1e-3f);

    // The hit follows the actor, not the transform, while the actor has not moved.
    Transform* transform = box->GetComponent<Transform>();
    transform->position = {10, 0, -1};
    EXPECT_EQ(Cast(), box);
    PhysicsSystem::GetInstance()->FixedUpdate(1.0f / 60.0f);
    EXPECT_EQ(Cast(), nullptr);

    // An axis-aligned test: a turned actor is still picked by its unturned extents.
    transform->position = {0, 0, -1};
    transform->rotation = {0, 0.7f, 0};
    box->GetComponent<BoxCollider>()->halfExtents = {0.1f, 0.1f, 0.1f};
    PhysicsSystem::GetInstance()->FixedUpdate(1.0f / 60.0f);
    EXPECT_EQ(Cast(), box);
    EXPECT_NEAR(HitDistance(box), 2.4f / backdropDistance, 1e-3f);
}

TEST_F(RayCastTest, CameraInsideASphereHitsItsFarSide)
{
    auto around = Sphere({0, 0, 1.5f}, 1.0f);
    EXPECT_EQ(Cast(), around);
    EXPECT_NEAR(HitDistance(around), 1.0f / backdropDistance, 1e-3f);

    // Inside a box too.
    SceneManager::GetInstance()->RemoveEntity(around);
    around.reset();
    auto box = Box({0, 0, 1.5f}, glm::vec3(1.0f));
    EXPECT_EQ(Cast(), box);
    EXPECT_NEAR(HitDistance(box), 1.0f / backdropDistance, 1e-3f);

    // Wholly behind the camera is no hit.
    SceneManager::GetInstance()->RemoveEntity(box);
    box.reset();
    auto behind = Sphere({0, 0, 3}, 0.5f);
    EXPECT_EQ(Cast(), nullptr);
}

TEST_F(RayCastTest, HiddenAndExcludedEntitiesAreSkipped)
{
    auto front = Sphere({0, 0, 0}, 0.5f);
    auto middle = Sphere({0, 0, -1}, 0.5f);
    auto back = Sphere({0, 0, -2}, 0.5f);
    Detect(front, 2);
    Detect(middle, -999);
    const std::set<int> none;
    const std::set<int> two{2};
    const struct {
        bool hideFront;
        const std::set<int>* excluded;
        SceneManager::EntityPtr expected;
    } cases[] = {
        {false, nullptr, front},  // keys are not looked at without a set
        {true, nullptr, middle},  // -999 is pickable without a set
        {false, &none, front},    // -999 is always excluded with a set
        {false, &two, back},
        {true, &none, back},
    };
    for (const auto& c : cases) {
        front->hidden = c.hideFront;
        EXPECT_EQ(Cast(c.excluded), c.expected) << "hidden " << c.hideFront << " set " << c.excluded;
    }
}

TEST_F(RayCastTest, NothingToHitGivesAnEmptyResult)
{
    EXPECT_EQ(Cast(), nullptr);
    auto sphere = Sphere({0, 0, -1}, 0.5f);
    GeometryArithmetic::GetInstance()->activeCamera = nullptr;
    EXPECT_EQ(Cast(), nullptr);
}
