/*
 * Builds a transform's matrices from its position, Euler angles and scale, and converts those
 * angles to and from quaternions. Construction subscribes RecomputeMatrices to the shared
 * matrixUpdates list and destruction takes it off again. Between runs the matrices keep their old
 * values, so code that changes a field and needs the matrix at once must call RecomputeMatrices
 * itself.
 */
#include "scene/Transform.h"

#include <cmath>
#include <numbers>

namespace Vantric {

Transform::Transform(bool editorVisible) : Component(editorVisible)
{
    name = "Transform";
    matrixUpdates.Subscribe([this] { RecomputeMatrices(); }, updateHandle.first, updateHandle.second);
}

Transform::~Transform()
{
    // The subscribed lambda holds a plain this pointer, so it must not outlive the object.
    matrixUpdates.Unsubscribe(updateHandle.first, updateHandle.second);
}

void Transform::RecomputeMatrices()
{
    translationMatrix = Matrix4::Identity();
    translationMatrix.m[3] = position.x;
    translationMatrix.m[7] = position.y;
    translationMatrix.m[11] = position.z;

    const float cx = std::cos(rotation.x), sx = std::sin(rotation.x);
    const float cy = std::cos(rotation.y), sy = std::sin(rotation.y);
    const float cz = std::cos(rotation.z), sz = std::sin(rotation.z);
    Matrix4 rz;
    rz.m = {cz, -sz, 0, 0, sz, cz, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    Matrix4 ry;
    ry.m = {cy, 0, sy, 0, 0, 1, 0, 0, -sy, 0, cy, 0, 0, 0, 0, 1};
    Matrix4 rx;
    rx.m = {1, 0, 0, 0, 0, cx, -sx, 0, 0, sx, cx, 0, 0, 0, 0, 1};
    rotationMatrix = rz * ry * rx;

    scaleMatrix = Matrix4::Identity();
    scaleMatrix.m[0] = scale.x;
    scaleMatrix.m[5] = scale.y;
    scaleMatrix.m[10] = scale.z;

    modelMatrix = translationMatrix * rotationMatrix * scaleMatrix;
}

Quaternion Transform::EulerToQuaternion(float x, float y, float z)
{
    // Half angles, in the same x, y, z order as the matrices: x = pi/2 with y = z = 0 gives w = x
    // = 0.7071 and y = z = 0.
    const float cx = std::cos(x * 0.5f), sx = std::sin(x * 0.5f);
    const float cy = std::cos(y * 0.5f), sy = std::sin(y * 0.5f);
    const float cz = std::cos(z * 0.5f), sz = std::sin(z * 0.5f);
    Quaternion q;
    q.w = cx * cy * cz + sx * sy * sz;
    q.x = sx * cy * cz - cx * sy * sz;
    q.y = cx * sy * cz + sx * cy * sz;
    q.z = cx * cy * sz - sx * sy * cz;
    return q;
}

// Expects a unit quaternion; the terms starting from 1 rely on that length.
glm::vec3 Transform::QuaternionToEuler(const Quaternion& q)
{
    glm::vec3 angles;
    angles.x = std::atan2(2.0f * (q.y * q.z + q.x * q.w), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    const float sinY = 2.0f * (q.y * q.w - q.x * q.z);
    // Rounding can push the sine slightly past 1 near a quarter turn about y, where asin would
    // give NaN; the angle is then set to plus or minus pi/2.
    angles.y = std::abs(sinY) >= 1.0f ? std::copysign(std::numbers::pi_v<float> / 2.0f, sinY) : std::asin(sinY);
    angles.z = std::atan2(2.0f * (q.x * q.y + q.z * q.w), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
    return angles;
}

}  // namespace Vantric
