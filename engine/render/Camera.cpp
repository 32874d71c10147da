/*
 * Turns a camera's angles or target into orientation vectors and tests spheres and boxes against
 * what it shows. The constructor builds both projections, then the vectors; UpdateVectors
 * refreshes only the vectors, so a changed field of view or plane distance needs Perspective
 * called again. Neither writes view, which both visibility tests read together with projection, so
 * the two must be current before a test.
 */
#include "render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "core/GameEngine.h"
#include "render/GeometryArithmetic.h"

namespace Vantric {

namespace {

constexpr float degreesToRadians = 0.017453292f;

glm::vec4 Normalise(const glm::vec4& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z + v.w * v.w);
    // A zero vector comes back unchanged instead of being divided by zero.
    return length > 0.0f ? v / length : v;
}

glm::vec4 Cross(const glm::vec4& a, const glm::vec4& b)
{
    const glm::vec3 c = glm::cross(glm::vec3(a), glm::vec3(b));
    return {c, 0.0f};
}

}  // namespace

std::array<float, 16> Camera::Perspective(float fieldOfView, float aspect, float nearPlane, float farPlane)
{
    const float t = std::tan(fieldOfView * degreesToRadians / 2.0f);
    std::array<float, 16> m{};
    m[0] = 1.0f / (t * aspect);
    m[5] = 1.0f / t;
    // Maps the near plane to depth -1 and the far plane to 1. With 0.1 and 100, m[10] is about
    // -1.002 and m[14] about -0.2002, so z = -0.1 gives -0.1 over w = 0.1.
    m[10] = -(farPlane + nearPlane) / (farPlane - nearPlane);
    m[11] = -1.0f;
    m[14] = -(2.0f * farPlane * nearPlane) / (farPlane - nearPlane);
    return m;
}

Camera::Camera(bool editorVisible) : Component(editorVisible)
{
    // Equal to front, so mode 2 sees no change in the first UpdateVectors and keeps the default
    // direction.
    lastTargetDirection = front;
    float aspect = 1.0f;
    if (GameEngine::gameWindow != nullptr) {
        const Platform::Rect client = Platform::GetClientRect(GameEngine::gameWindow);
        if (client.Height() > 0) {
            aspect = static_cast<float>(client.Width()) / static_cast<float>(client.Height());
        }
    }
    projection = Perspective(fieldOfView, aspect, nearPlane, farPlane);
    squareProjection = Perspective(fieldOfView, 1.0f, nearPlane, farPlane);
    UpdateVectors();
}

Camera::~Camera()
{
    if (GeometryArithmetic* geometry = GeometryArithmetic::Peek()) {
        geometry->ForgetCamera(this);
    }
}

void Camera::UpdateVectors()
{
    glm::vec4 direction = front;
    if (mode == 0) {
        const float yawRadians = yaw * degreesToRadians;
        const float pitchRadians = pitch * degreesToRadians;
        front = Normalise({std::cos(yawRadians) * std::cos(pitchRadians), std::sin(pitchRadians),
                           std::sin(yawRadians) * std::cos(pitchRadians), front.w});
        direction = front;
    } else if (mode == 1) {
        direction = lastTargetDirection = Normalise(target - position);
    } else {
        // Mode 2 takes an edit of front as the request to aim again and replaces the edited value
        // with the direction to target. Moving target or position alone changes nothing.
        const glm::vec4 difference = glm::abs(front - lastTargetDirection);
        if (difference.x >= 1e-8f || difference.y >= 1e-8f || difference.z >= 1e-8f || difference.w >= 1e-8f) {
            front = lastTargetDirection = Normalise(target - position);
        }
        direction = front;
    }
    right = Normalise(Cross(direction, worldUp));
    up = mode == 1 ? Cross(right, direction) : Normalise(Cross(right, direction));
}

bool Camera::SphereInView(const glm::vec3& centre, float radius) const
{
    // View space looks down -z; the side planes of a symmetric perspective
    // are x * p0 = +-z and y * p5 = +-z.
    const glm::vec3 v = view.TransformPoint(centre);
    const float depth = -v.z;
    if (depth + radius < nearPlane || depth - radius > farPlane) {
        return false;
    }
    const float sx = projection[0];
    const float sy = projection[5];
    // The plane's normal (sx, 1) is not of unit length, so the radius is scaled by its length.
    // With sx = 2.414 and radius 1 the reach is 2.61: at depth 10, x = 5 gives 2.07 and passes, x
    // = 6 gives 4.48 and fails.
    const float xReach = radius * std::sqrt(sx * sx + 1.0f);
    const float yReach = radius * std::sqrt(sy * sy + 1.0f);
    return std::abs(sx * v.x) - depth <= xReach && std::abs(sy * v.y) - depth <= yReach;
}

bool Camera::ScreenBounds(const glm::vec3& low, const glm::vec3& high, glm::vec4& bounds) const
{
    // Starts inverted so that the corners pull it open; a box wholly off one side collapses to
    // zero width at that edge.
    bounds = {1.0f, 1.0f, -1.0f, -1.0f};
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 world((corner & 1) ? high.x : low.x, (corner & 2) ? high.y : low.y,
                              (corner & 4) ? high.z : low.z);
        const glm::vec3 v = view.TransformPoint(world);
        const float* m = projection.data();
        const float w = m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15];
        // With this projection w is the depth. The early return leaves bounds half built, so it
        // means nothing after false.
        if (w <= nearPlane) {
            return false;
        }
        const float x = (m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12]) / w;
        const float y = (m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13]) / w;
        bounds = {std::min(bounds.x, x), std::min(bounds.y, y), std::max(bounds.z, x), std::max(bounds.w, y)};
    }
    bounds = glm::clamp(bounds, glm::vec4(-1.0f), glm::vec4(1.0f));
    return true;
}

}  // namespace Vantric
