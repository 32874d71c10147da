/*
 * Checks how a Transform turns position, rotation and scale into its model matrix, how Euler
 * angles become quaternions and come back, and how living transforms are reached by a shared
 * update. The tests write the fields directly and read the matrices after RecomputeMatrices or the
 * shared update has run. Hand-worked points and the quaternion formula serve as independent
 * references for the matrix. Tests that link entities or use the geometry system finish with
 * DestroySingletons.
 */
#include <gtest/gtest.h>

#include <memory>
#include <numbers>

#include "core/SingletonMem.h"
#include "render/GeometryArithmetic.h"
#include "scene/Entity.h"
#include "scene/Transform.h"

using namespace Vantric;

namespace {

constexpr float halfPi = std::numbers::pi_v<float> / 2.0f;

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected)
{
    // The cosine of halfPi as a float is about -4e-8, not 0, so exact comparison would fail on the
    // quarter turns.
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

}  // namespace

TEST(Transform, ModelMatrixIsTranslationRotationScale)
{
    struct Case {
        glm::vec3 position, rotation, scale, point, expected;
    };
    // Traced for the last row: (1,0,0) is scaled to (2,0,0), turned about z to (0,2,0), then moved
    // to (1,2,0).
    const Case cases[] = {
        {{0, 0, 0}, {halfPi, 0, 0}, {1, 1, 1}, {0, 1, 0}, {0, 0, 1}},
        {{0, 0, 0}, {0, 0, halfPi}, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, 0}, {0, halfPi, 0}, {1, 1, 1}, {0, 0, 1}, {1, 0, 0}},
        // x first: (0,0,1) -> x -> (0,-1,0) -> z -> (1,0,0); z first would give (0,-1,0).
        {{0, 0, 0}, {halfPi, 0, halfPi}, {1, 1, 1}, {0, 0, 1}, {1, 0, 0}},
        {{1, 2, 3}, {0, 0, 0}, {2, 2, 2}, {1, 1, 1}, {3, 4, 5}},
        // Scale before rotation before translation.
        {{1, 0, 0}, {0, 0, halfPi}, {2, 1, 1}, {1, 0, 0}, {1, 2, 0}},
    };
    for (const Case& c : cases) {
        Transform transform(false);
        transform.position = c.position;
        transform.rotation = c.rotation;
        transform.scale = c.scale;
        transform.RecomputeMatrices();
        ExpectNear(transform.modelMatrix.TransformPoint(c.point), c.expected);
    }
}

TEST(Transform, MatricesAreRowMajor)
{
    Transform transform(false);
    transform.position = {1, 2, 3};
    transform.RecomputeMatrices();
    // Row-major storage puts row r, column c at m[4r + c], so the translation sits at 3, 7 and 11.
    // Column-major storage would put the x offset at m[12].
    EXPECT_EQ(transform.modelMatrix.m[3], 1.0f);
    EXPECT_EQ(transform.modelMatrix.m[7], 2.0f);
    EXPECT_EQ(transform.modelMatrix.m[11], 3.0f);
    EXPECT_EQ(transform.modelMatrix.m[12], 0.0f);
    EXPECT_EQ(transform.translationMatrix, transform.modelMatrix);
    EXPECT_EQ(transform.name, "Transform");
}

TEST(Transform, ChildMatrixIgnoresTheParent)
{
    auto parent = std::make_shared<Entity>("Parent", false);
    auto child = std::make_shared<Entity>("Child", false);
    parent->AddChild(child);
    child->SetParent(parent);
    Transform* parentTransform = parent->AddComponent<Transform>(false);
    Transform* childTransform = child->AddComponent<Transform>(false);
    childTransform->position = {1, 0, 0};
    childTransform->RecomputeMatrices();
    // A copy, so that it keeps the old values when the child is recomputed.
    const Matrix4 before = childTransform->modelMatrix;

    parentTransform->position = {10, 10, 10};
    parentTransform->rotation = {0, halfPi, 0};
    parentTransform->RecomputeMatrices();
    // Without this second recompute the comparison would hold even if the parent did count.
    childTransform->RecomputeMatrices();
    EXPECT_EQ(childTransform->modelMatrix, before);
    DestroySingletons();
}

TEST(Transform, EulerQuaternionRoundTrip)
{
    // The y angles stay within a quarter turn either way. Beyond it, another set of three angles
    // describes the same rotation and the round trip could return that one.
    const glm::vec3 angles[] = {{0, 0, 0}, {0.3f, -0.7f, 1.2f}, {-1.5f, 1.4f, -3.0f}, {1.0f, 0, 0}, {0, -1.2f, 0}};
    for (const glm::vec3& a : angles) {
        const Quaternion q = Transform::EulerToQuaternion(a.x, a.y, a.z);
        EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5f);
        ExpectNear(Transform::QuaternionToEuler(q), a);
    }
    // The angle about y saturates at a quarter turn.
    const Quaternion q = Transform::EulerToQuaternion(0, halfPi, 0);
    // The sine is flat here: an error of 6e-8 in it moves the angle by about 3.5e-4, hence the
    // wider tolerance.
    EXPECT_NEAR(Transform::QuaternionToEuler(q).y, halfPi, 1e-3f);
}

TEST(Transform, QuaternionRotatesLikeTheMatrix)
{
    // Both conversions follow the matrix convention: x first, then y, then z.
    Transform transform(false);
    transform.rotation = {0.4f, -0.9f, 0.6f};
    transform.RecomputeMatrices();
    const Quaternion q = Transform::EulerToQuaternion(0.4f, -0.9f, 0.6f);
    const glm::vec3 p{0.3f, -1.0f, 2.0f};
    const glm::vec3 u{q.x, q.y, q.z};
    // Rotates p by the quaternion without a matrix: t = 2(u x p), result p + w t + u x t. It holds
    // for unit quaternions.
    const glm::vec3 t = 2.0f * glm::vec3(u.y * p.z - u.z * p.y, u.z * p.x - u.x * p.z, u.x * p.y - u.y * p.x);
    const glm::vec3 rotated = p + q.w * t + glm::vec3(u.y * t.z - u.z * t.y, u.z * t.x - u.x * t.z, u.x * t.y - u.y * t.x);
    ExpectNear(transform.modelMatrix.TransformPoint(p), rotated);
}

TEST(Transform, RecomputedByTheGeometrySystemWhileAlive)
{
    CallbackMap<void()>& updates = GeometryArithmetic::GetInstance()->matrixUpdates;
    // Sizes are compared with this count, so entries that were already there do not matter.
    const std::size_t before = updates.Size();
    {
        Transform first(false);
        Transform second(true);
        first.position = {1, 2, 3};
        second.scale = {2, 2, 2};
        EXPECT_EQ(updates.Size(), before + 2);
        // Nothing here calls RecomputeMatrices, so the new matrices can only come from this call.
        updates.Invoke();
        EXPECT_EQ(first.modelMatrix.m[7], 2.0f);
        EXPECT_EQ(second.modelMatrix.m[0], 2.0f);
    }
    EXPECT_EQ(updates.Size(), before);
    updates.Invoke();  // nothing left that points at the destroyed transforms
    DestroySingletons();
}
