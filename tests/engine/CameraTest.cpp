/*
 * Checks the camera's numbers from its direction vectors up to what is visible on screen. Yaw or
 * target gives the front vector, LookAt turns position and front into the view matrix, and the
 * view together with the projection decides which spheres are kept and which screen rectangle a
 * box covers. The projection is fixed when the camera is constructed, so tests that depend on it
 * create the harness, and with it the window, first. The visibility tests set the view matrix by
 * hand to stay independent of the vector code.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "EngineHarness.h"
#include "render/Camera.h"
#include "render/GeometryArithmetic.h"

using namespace Vantric;
using Vantric::Testing::EngineHarness;

namespace {

void ExpectVec(const glm::vec4& v, float x, float y, float z, const char* what)
{
    EXPECT_NEAR(v.x, x, 1e-5) << what;
    EXPECT_NEAR(v.y, y, 1e-5) << what;
    EXPECT_NEAR(v.z, z, 1e-5) << what;
}

}  // namespace

TEST(Camera, DefaultsAndFreeLookVectors)
{
    Camera camera(false);
    ExpectVec(camera.front, 0, 0, -1, "front");
    ExpectVec(camera.right, 1, 0, 0, "right");
    ExpectVec(camera.up, 0, 1, 0, "up");

    // Free look: yaw 0 gives front (1, 0, 0), and front × up = (1, 0, 0) × (0, 1, 0) gives right
    // (0, 0, 1).
    camera.mode = 0;
    camera.yaw = 0.0f;
    camera.UpdateVectors();
    ExpectVec(camera.front, 1, 0, 0, "yaw 0 looks along +x");
    ExpectVec(camera.right, 0, 0, 1, "and its right is +z");

    camera.mode = 1;
    camera.position = {0, 0, 5, 0};
    camera.target = {0, 0, 0, 0};
    // Front is set away from the target on purpose, so the check below can tell whether mode 1
    // overwrites it. The direction to the target is (0, 0, -5), normalised to (0, 0, -1).
    camera.front = {1, 0, 0, 0};
    camera.UpdateVectors();
    ExpectVec(camera.front, 1, 0, 0, "target mode leaves front alone");
    ExpectVec(camera.lastTargetDirection, 0, 0, -1, "but aims at the target");

    // Position and target are the same as in the mode 1 step, but now front itself has to turn
    // from +x to -z.
    camera.mode = 2;
    camera.UpdateVectors();
    ExpectVec(camera.front, 0, 0, -1, "target-on-change follows a new target direction");
}

TEST(Camera, ProjectionsComeFromTheWindowAtConstruction)
{
    EngineHarness harness;
    Camera camera(false);
    // Half of a 45 degree vertical field, in radians: t is about 0.4142, so element 5 is about
    // 2.414 and element 0, divided by the 16:9 aspect, about 1.358.
    const float t = std::tan(22.5f * 0.017453292f);
    EXPECT_NEAR(camera.projection[0], 1.0f / (t * 1600.0f / 900.0f), 1e-5);
    EXPECT_NEAR(camera.projection[5], 1.0f / t, 1e-5);
    EXPECT_NEAR(camera.squareProjection[0], 1.0f / t, 1e-5);
    EXPECT_FLOAT_EQ(camera.projection[11], -1.0f);
    // Elements 10 and 14 carry the depth range for near 0.1 and far 100: about -1.002 and -0.2002.
    EXPECT_NEAR(camera.projection[10], -(100.0f + 0.1f) / (100.0f - 0.1f), 1e-6);
    EXPECT_NEAR(camera.projection[14], -(2.0f * 100.0f * 0.1f) / (100.0f - 0.1f), 1e-6);
    camera.fieldOfView = 90.0f;
    EXPECT_NEAR(camera.projection[5], 1.0f / t, 1e-5) << "changing the field of view later changes nothing";
}

TEST(GeometryArithmetic, LookAtRowsAndTheActiveCameraView)
{
    const Matrix4 view = GeometryArithmetic::LookAt({0, 0, 1.5f}, {0, 0, 0.5f}, {0, 1, 0});
    // The matrix is stored row by row: the -1.5 at index 11 is row 2, column 3, and moves the eye
    // at z = 1.5 to the origin.
    const float expected[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, -1.5f, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(view.m[i], expected[i], 1e-6) << i;
    }

    EngineHarness harness;
    Camera camera(false);
    GeometryArithmetic* geometry = GeometryArithmetic::GetInstance();
    geometry->activeCamera = &camera;
    camera.mode = 0;
    camera.yaw = 0.0f;  // changed without UpdateVectors: the view keeps looking down -z
    geometry->Update();
    EXPECT_NEAR(camera.view(2, 2), 1.0f, 1e-6);
    EXPECT_NEAR(camera.view(2, 3), -1.5f, 1e-6);
    // The singleton keeps a plain pointer to this local camera, so it is cleared before the camera
    // goes out of scope.
    geometry->activeCamera = nullptr;
}

// From (0, 0, 1.5) down -z the view reaches 0.62 up and 1.10 sideways at the
// origin's depth; spheres are kept while any part can be on screen.
TEST(Camera, SpheresWhollyOutsideTheViewVolumeAreCulled)
{
    EngineHarness harness;
    Camera camera(false);
    camera.view = GeometryArithmetic::LookAt({0, 0, 1.5f}, {0, 0, 0}, {0, 1, 0});
    const struct {
        glm::vec3 centre;
        float radius;
        bool inView;
        const char* what;
    } cases[] = {
        {{0, 0, 0}, 0.01f, true, "in the middle"},
        {{0, 0, 3}, 0.5f, false, "behind the camera"},
        {{0, 0, 2}, 0.6f, true, "round the camera"},
        {{0, 0, -200}, 1.0f, false, "past the far plane"},
        {{1.3f, 0, 0}, 0.1f, false, "right of the edge"},
        {{1.3f, 0, 0}, 0.3f, true, "reaching over the right edge"},
        {{-1.3f, 0, 0}, 0.1f, false, "left of the edge"},
        {{0, 0.75f, 0}, 0.05f, false, "above the edge"},
        {{0, 0.75f, 0}, 0.2f, true, "reaching over the top edge"},
        {{0, -0.75f, 0}, 0.05f, false, "below the edge"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(camera.SphereInView(c.centre, c.radius), c.inView) << c.what;
    }
}

// The same view seen as screen rectangles, in normalised device x, y; a box
// reaching the near plane could cover any pixel and has none.
TEST(Camera, BoxesProjectToTheScreenRectangleTheyCover)
{
    EngineHarness harness;
    Camera camera(false);
    camera.view = GeometryArithmetic::LookAt({0, 0, 1.5f}, {0, 0, 0}, {0, 1, 0});
    // Half the width and height of the view at depth 1.5: 1.5 × 0.41421 = 0.62132, and times 16/9
    // = 1.10457. Corners given as fractions of these project to the same fractions, at that depth.
    const float side = 1.10457f;
    const float up = 0.62132f;
    const struct {
        glm::vec3 low, high;
        glm::vec4 bounds;
        const char* what;
    } cases[] = {
        {{-0.1f * side, 0, 0}, {0.5f * side, 0.5f * up, 0}, {-0.1f, 0, 0.5f, 0.5f}, "flat at the origin's depth"},
        {{0.5f * side, -0.5f * up, -1.5f},
         {0.5f * side, -0.5f * up, 0},
         {0.25f, -0.5f, 0.5f, -0.25f},
         "deep: the far end is half as far from the middle"},
        {{-5, -5, 0}, {5, 5, 0}, {-1, -1, 1, 1}, "wider than the view: clamped"},
    };
    for (const auto& c : cases) {
        glm::vec4 bounds;
        ASSERT_TRUE(camera.ScreenBounds(c.low, c.high, bounds)) << c.what;
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(bounds[i], c.bounds[i], 1e-3f) << c.what << ", component " << i;
        }
    }
    // The first box ends at z = 1.45, 0.05 from the eye and so nearer than the near plane at 0.1,
    // although its far side is in view.
    glm::vec4 bounds;
    EXPECT_FALSE(camera.ScreenBounds({-0.1f, -0.1f, 1.0f}, {0.1f, 0.1f, 1.45f}, bounds)) << "into the near plane";
    EXPECT_FALSE(camera.ScreenBounds({-0.1f, -0.1f, 2.0f}, {0.1f, 0.1f, 3.0f}, bounds)) << "behind the camera";
}
