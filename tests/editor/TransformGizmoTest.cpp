#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "editor/TransformGizmo.h"
#include "scene/Transform.h"

using namespace Vantric;
using Op = TransformGizmo::Operation;
using Space = TransformGizmo::Space;

namespace {

constexpr float pi = std::numbers::pi_v<float>;

// A camera at (0, 0, 7) looking at the origin over an 800 by 600 viewport.
TransformGizmo::Camera View()
{
    return {glm::lookAt(glm::vec3(0.0f, 0.0f, 7.0f), glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f)),
            glm::perspective(glm::radians(45.0f), 800.0f / 600.0f, 0.1f, 100.0f), glm::vec2(0.0f),
            glm::vec2(800.0f, 600.0f)};
}

glm::mat4 ModelOf(const Transform& transform)
{
    return glm::transpose(glm::make_mat4(transform.modelMatrix.Data()));
}

// Presses at `from`, drags to `to` over a few frames and releases.
glm::mat4 Drag(TransformGizmo& gizmo, Op op, Space space, glm::mat4 model, glm::vec2 from, glm::vec2 to)
{
    gizmo.Manipulate(View(), op, space, {from, false}, model);
    for (int step = 0; step <= 4; ++step) {
        const glm::vec2 at = from + (to - from) * (static_cast<float>(step) / 4.0f);
        EXPECT_TRUE(gizmo.Manipulate(View(), op, space, {at, true}, model));
    }
    EXPECT_FALSE(gizmo.Manipulate(View(), op, space, {to, false}, model));
    return model;
}

}  // namespace

TEST(TransformGizmo, HoverFindsTheAxisUnderThePointerOnly)
{
    TransformGizmo gizmo;
    glm::mat4 model(1.0f);
    // The origin is at the viewport centre; the x arrow runs 100 pixels right.
    struct Case {
        glm::vec2 pointer;
        int axis;
    };
    const Case cases[] = {{{450.0f, 300.0f}, 0}, {{400.0f, 250.0f}, 1}, {{450.0f, 340.0f}, -1}, {{520.0f, 300.0f}, -1}};
    for (const Case& c : cases) {
        gizmo.Manipulate(View(), Op::Translate, Space::World, {c.pointer, false}, model);
        EXPECT_EQ(gizmo.HoveredAxis(), c.axis) << c.pointer.x << "," << c.pointer.y;
    }
    // A press away from every handle starts nothing.
    EXPECT_FALSE(gizmo.Manipulate(View(), Op::Translate, Space::World, {{600.0f, 500.0f}, true}, model));
    // Nor does one while something else holds the pointer.
    gizmo.Manipulate(View(), Op::Translate, Space::World, {{450.0f, 300.0f}, false, false}, model);
    EXPECT_FALSE(gizmo.Manipulate(View(), Op::Translate, Space::World, {{450.0f, 300.0f}, true, false}, model));
}

TEST(TransformGizmo, TranslateMovesAlongTheGrabbedAxisOnly)
{
    TransformGizmo gizmo;
    const glm::mat4 moved = Drag(gizmo, Op::Translate, Space::World, glm::mat4(1.0f), {450.0f, 300.0f}, {550.0f, 330.0f});
    EXPECT_GT(moved[3].x, 0.5f);
    EXPECT_FLOAT_EQ(moved[3].y, 0.0f);
    EXPECT_FLOAT_EQ(moved[3].z, 0.0f);
    // 100 pixels at this depth is the arrow's own length in world units.
    TransformGizmo probe;
    glm::mat4 model(1.0f);
    probe.Manipulate(View(), Op::Translate, Space::World, {{0.0f, 0.0f}, false}, model);
    const float worldPerPixel = 2.0f * 7.0f * std::tan(glm::radians(22.5f)) / 600.0f;
    EXPECT_NEAR(moved[3].x, 100.0f * worldPerPixel, 0.01f);
}

TEST(TransformGizmo, RotateTurnsAboutTheRingsAxis)
{
    TransformGizmo gizmo;
    // The z ring faces the camera: a quarter turn of the pointer around the
    // centre, anticlockwise on screen, is a quarter turn about z.
    const float r = 100.0f / std::sqrt(2.0f);
    const glm::mat4 turned =
        Drag(gizmo, Op::Rotate, Space::World, glm::mat4(1.0f), {400.0f + r, 300.0f - r}, {400.0f - r, 300.0f - r});
    const glm::vec3 angles = TransformGizmo::EulerAngles(turned);
    EXPECT_NEAR(angles.x, 0.0f, 1e-4f);
    EXPECT_NEAR(angles.y, 0.0f, 1e-4f);
    EXPECT_NEAR(angles.z, pi / 2.0f, 0.02f);
}

TEST(TransformGizmo, ScaleStretchesOneLocalAxis)
{
    TransformGizmo gizmo;
    const glm::mat4 stretched = Drag(gizmo, Op::Scale, Space::World, glm::mat4(1.0f), {495.0f, 300.0f}, {595.0f, 300.0f});
    const glm::vec3 scale = TransformGizmo::ColumnScale(stretched);
    EXPECT_NEAR(scale.x, 2.0f, 0.05f);
    EXPECT_FLOAT_EQ(scale.y, 1.0f);
    EXPECT_FLOAT_EQ(scale.z, 1.0f);
}

TEST(TransformGizmo, WriteBackReadsTheTransformsOwnAngles)
{
    // Angles inside (-pi/2, pi/2) come back from the matrix the transform
    // builds, with and without a non-uniform scale.
    const glm::vec3 cases[][2] = {{{0.3f, -0.7f, 1.2f}, {1.0f, 1.0f, 1.0f}},
                                  {{-1.2f, 0.4f, -0.2f}, {2.0f, 0.5f, 3.0f}},
                                  {{0.0f, 0.0f, pi / 2.0f}, {1.0f, 4.0f, 1.0f}}};
    for (const auto& [rotation, scale] : cases) {
        Transform transform(false);
        transform.rotation = rotation;
        transform.scale = scale;
        transform.position = {1.0f, 2.0f, 3.0f};
        transform.RecomputeMatrices();
        const glm::mat4 model = ModelOf(transform);
        const glm::vec3 angles = TransformGizmo::EulerAngles(model);
        const glm::vec3 scales = TransformGizmo::ColumnScale(model);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(angles[i], rotation[i], 1e-4f);
            EXPECT_NEAR(scales[i], scale[i], 1e-4f);
        }
    }
}
