// The shadow map's box: which bounding spheres can reach it, and how many
// map texels a world unit covers.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "render/ShadowFrustum.h"

using namespace Vantric;

namespace {

// A light at the origin looking down -z: it sees x and y within `halfWidth`
// and `halfHeight`, from 1 to 7.5 units ahead.
ShadowFrustum LightAtOrigin(float halfWidth, float halfHeight, int mapSize)
{
    const glm::mat4 product = glm::ortho(-halfWidth, halfWidth, -halfHeight, halfHeight, 1.0f, 7.5f) *
                              glm::lookAt(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, -1.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    std::array<float, 16> columns{};
    std::memcpy(columns.data(), glm::value_ptr(product), sizeof columns);
    return ShadowFrustum(columns, mapSize);
}

}  // namespace

TEST(ShadowFrustum, ASphereCountsUntilItLiesWhollyOutsideTheBox)
{
    const ShadowFrustum frustum = LightAtOrigin(10.0f, 10.0f, 1024);
    const struct {
        glm::vec3 centre;
        float radius;
        bool mayCover;
    } cases[] = {
        {{0.0f, 0.0f, -4.0f}, 0.1f, true},
        {{10.5f, 0.0f, -4.0f}, 0.4f, false},   // past the right side
        {{10.5f, 0.0f, -4.0f}, 0.6f, true},    // reaching back over it
        {{-3.0f, -12.0f, -4.0f}, 1.0f, false},  // below
        {{-3.0f, -12.0f, -4.0f}, 2.5f, true},
        {{0.0f, 0.0f, -9.0f}, 1.0f, false},    // beyond the far plane
        {{0.0f, 0.0f, -0.5f}, 0.2f, false},    // between the light and its near plane
        {{0.0f, 0.0f, -0.5f}, 0.6f, true},
        {{0.0f, 0.0f, 3.0f}, 1.0f, false},     // behind the light
        {{9.9f, 9.9f, -7.4f}, 0.0f, true},     // a point in the far corner
    };
    for (const auto& c : cases) {
        EXPECT_EQ(frustum.MayCover(c.centre, c.radius), c.mayCover)
            << "centre " << c.centre.x << ", " << c.centre.y << ", " << c.centre.z << " radius " << c.radius;
    }
}

TEST(ShadowFrustum, TexelsPerUnitFollowTheFinerAxisOfTheMap)
{
    // 1024 texels over 20 units.
    EXPECT_FLOAT_EQ(LightAtOrigin(10.0f, 10.0f, 1024).TexelsPerUnit(), 51.2f);
    // A box half as wide packs the texels twice as densely across.
    EXPECT_FLOAT_EQ(LightAtOrigin(5.0f, 10.0f, 1024).TexelsPerUnit(), 102.4f);
    EXPECT_FLOAT_EQ(LightAtOrigin(10.0f, 10.0f, 512).TexelsPerUnit(), 25.6f);
}

TEST(ShadowFrustum, WithoutALightEverythingCountsAtFullDetail)
{
    const ShadowFrustum everything;
    EXPECT_TRUE(everything.MayCover(glm::vec3(1.0e6f), 0.0f));
    EXPECT_EQ(everything.TexelsPerUnit(), std::numeric_limits<float>::max());
}
