/*
 * Feeds mouse moves and wheel steps straight into an EditorController and compares the resulting
 * camera position with values worked out from the expected formulas. The fixture owns the
 * selection the controller is bound to, so a test can set it and see the controller clear it. The
 * frame time comes from the GameEngine singleton, which the fixture sets before each test to the
 * constant the expected values use.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <glm/geometric.hpp>

#include "core/GameEngine.h"
#include "editor/EditorController.h"
#include "platform/PlatformWindow.h"
#include "scene/Entity.h"

using namespace Vantric;
namespace P = Vantric::Platform;

namespace {

// Gives 0.75 * 0.02 = 0.015 rad of orbit per pixel and 80 * 0.02 = 1.6 units per wheel event. It
// must stay below the 0.05 cap that the last test checks.
constexpr float t = 0.02f;

struct Controller : ::testing::Test {
    void SetUp() override
    {
        GameEngine::GetInstance()->deltaTime = t;
        camera.sceneHovered = true;
    }
    std::shared_ptr<Entity> selected;
    int selectedId = -1;
    // Declared last because members are built in order and the controller is bound to the two
    // above.
    EditorController camera{selected, selectedId};
};

void ExpectNear(const glm::vec4& actual, const glm::vec3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Where an orbit puts the camera: pitch and yaw of (position - pivot) moved
// by the pointer, at the same distance.
glm::vec3 Orbited(const glm::vec3& position, const glm::vec3& pivot, int dx, int dy)
{
    const glm::vec3 d = position - pivot;
    const float r = glm::length(d);
    // Yaw is measured from +z. From (0, 0, 7) around the origin, dx = -20 and dy = 8 give yaw 0.3
    // and pitch 0.12.
    const float pitch = std::asin(d.y / r) + static_cast<float>(dy) * 0.75f * t;
    const float yaw = std::atan2(d.x, d.z) - static_cast<float>(dx) * 0.75f * t;
    return pivot + r * glm::vec3(std::cos(pitch) * std::sin(yaw), std::sin(pitch), std::cos(pitch) * std::cos(yaw));
}

}  // namespace

TEST_F(Controller, OrbitPivotsOnTheSelectionAndLooksAtIt)
{
    selectedId = 4;
    camera.orbitTarget = {1.0f, 0.0f, 0.0f, 0.0f};
    camera.OnMouseMove(P::MK_LBUTTON, 100, 100, 110, 95);
    ExpectNear(camera.position, Orbited({0.0f, 0.0f, 7.0f}, {1.0f, 0.0f, 0.0f}, 10, -5));
    ExpectNear(camera.target, {1.0f, 0.0f, 0.0f});
    EXPECT_EQ(camera.mode, 1);
}

TEST_F(Controller, CasesOfTheMouseAndWheel)
{
    struct Case {
        const char* name;
        glm::vec3 start;
        unsigned flags;
        int dx, dy;
        bool hovered;
        glm::vec3 expected;
    };
    const glm::vec3 home{0.0f, 0.0f, 7.0f};
    const Case cases[] = {
        // Within 0.2 rad of straight up: the camera stays.
        {"near the pole", {0.0f, 6.99f, 0.3f}, P::MK_LBUTTON, 0, 5, true, {0.0f, 6.99f, 0.3f}},
        {"two buttons do nothing", home, P::MK_LBUTTON | P::MK_RBUTTON, 10, 10, true, home},
        {"not hovered", home, P::MK_LBUTTON, 10, 10, false, home},
        {"plain orbit", home, P::MK_LBUTTON, -20, 8, true, Orbited(home, {0.0f, 0.0f, 0.0f}, -20, 8)},
        // Pan: right vector (1, 0, 0) times 2 (prevX - x) t; y by 2 (y - prevY) t.
        {"right-button pan", home, P::MK_RBUTTON, 10, 5, true, home + glm::vec3(-2.0f * 10 * t, 2.0f * 5 * t, 0.0f)},
        {"middle-button pan", home, P::MK_MBUTTON, -10, 0, true, home + glm::vec3(2.0f * 10 * t, 0.0f, 0.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One camera serves all cases, so each starts from Reset, and the vectors are rebuilt once
        // position has been overwritten.
        camera.Reset();
        camera.position = glm::vec4(c.start, 0.0f);
        camera.UpdateVectors();
        camera.sceneHovered = c.hovered;
        camera.OnMouseMove(c.flags, 100, 100, 100 + c.dx, 100 + c.dy);
        ExpectNear(camera.position, c.expected);
    }
}

TEST_F(Controller, WheelMovesAlongTheViewAndZeroCountsAsBackwards)
{
    camera.OnWheel(120);
    ExpectNear(camera.position, {0.0f, 0.0f, 7.0f - 80.0f * t});
    camera.Reset();
    camera.OnWheel(0);
    ExpectNear(camera.position, {0.0f, 0.0f, 7.0f + 80.0f * t});
}

TEST_F(Controller, PanClearsTheSelectionAndLaterOrbitsPivotAhead)
{
    selected = std::make_shared<Entity>("probe", false);
    selectedId = 3;
    camera.target = {0.0f, 0.0f, 2.0f, 0.0f};
    camera.UpdateVectors();
    // The pointer stays put, so the camera remains at z = 7; the pan still drops the selection and
    // takes the distance to the target, 7 - 2 = 5.
    camera.OnMouseMove(P::MK_RBUTTON, 100, 100, 100, 100);
    EXPECT_EQ(selectedId, -1);
    EXPECT_FALSE(selected);
    EXPECT_FLOAT_EQ(camera.orbitDistance, 5.0f);
    EXPECT_EQ(camera.mode, 2);

    // The pivot is now 5 units ahead of the camera, not the old orbit target.
    camera.orbitTarget = {9.0f, 9.0f, 9.0f, 0.0f};
    camera.OnMouseMove(P::MK_LBUTTON, 100, 100, 130, 100);
    ExpectNear(camera.position, Orbited({0.0f, 0.0f, 7.0f}, {0.0f, 0.0f, 2.0f}, 30, 0));
    ExpectNear(camera.target, {0.0f, 0.0f, 2.0f});
}

TEST_F(Controller, TheTimeStepIsCapped)
{
    // Uncapped, this step would move the camera 40 units; capped it moves 4, to z = 3.
    GameEngine::GetInstance()->deltaTime = 0.5;
    camera.OnWheel(120);
    ExpectNear(camera.position, {0.0f, 0.0f, 7.0f - 80.0f * 0.05f});
}
