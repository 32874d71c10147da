/*
 * Orbits a target point with the camera while it is the active one. Update changes the distance
 * along the line to the target, and mouse moves change the two angles at a fixed distance, so
 * position is the only state the two share. Both do nothing while another camera is active, and E
 * switches back to this one.
 */
#include "demo/Camera2Script.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "core/GameEngine.h"
#include "input/InputSystem.h"
#include "render/Camera.h"
#include "render/GeometryArithmetic.h"

using namespace Vantric;

namespace {

constexpr float halfPi = 1.5707964f;

}  // namespace

void Camera2Script::Init()
{
    if (Camera* camera = OwnCamera()) {
        camera->mode = 1;
        camera->position = {1.0f, 0.0f, 7.0f, 0.0f};
        camera->target = {0.0f, 0.0f, 0.0f, 0.0f};
        camera->UpdateVectors();
    }
}

void Camera2Script::Update()
{
    if (!IsMain()) {
        return;
    }
    Camera* camera = OwnCamera();
    InputSystem* input = InputSystem::GetInstance();
    const float along = (input->IsKeyHeld('W') ? 1.0f : 0.0f) - (input->IsKeyHeld('S') ? 1.0f : 0.0f);
    const glm::vec3 toTarget = glm::vec3(camera->target - camera->position);
    const float distance = glm::length(toTarget);
    const float step = along * zoomSpeed * GameEngine::GetInstance()->CappedDeltaTime();
    // Never through the point it orbits.
    if (distance > 0.0f && distance - step > 0.1f) {
        camera->position += glm::vec4(toTarget / distance * step, 0.0f);
    }
    camera->mode = 1;
    camera->UpdateVectors();
}

void Camera2Script::OnKeyDown(unsigned, unsigned virtualKey, bool firstPress)
{
    if (firstPress && virtualKey == 'E' && OwnCamera() != nullptr) {
        GeometryArithmetic::GetInstance()->activeCamera = OwnCamera();
        OwnCamera()->mode = 1;
    }
}

void Camera2Script::OnMouseMove(unsigned, int prevX, int prevY, int x, int y)
{
    if (!IsMain()) {
        return;
    }
    Camera* camera = OwnCamera();
    const glm::vec3 offset = glm::vec3(camera->position - camera->target);
    const float radius = glm::length(offset);
    if (radius <= 0.0f) {
        return;
    }
    const float dt = GameEngine::GetInstance()->CappedDeltaTime();
    // The angles are taken back from the current position, with azimuth 0 along +z. A drag of 10
    // pixels at a frame time of 0.02 turns by 10 * 0.5 * 0.02 = 0.1 radian.
    const float azimuth = std::atan2(offset.x, offset.z) - static_cast<float>(x - prevX) * radiansPerPixel * dt;
    const float elevation = std::asin(offset.y / radius) + static_cast<float>(y - prevY) * radiansPerPixel * dt;
    // The limit is about 1.37 radians; a move past it is dropped whole, its azimuth change
    // included.
    if (std::fabs(elevation) > halfPi - poleMargin) {
        return;
    }
    const glm::vec3 moved{radius * std::cos(elevation) * std::sin(azimuth), radius * std::sin(elevation),
                          radius * std::cos(elevation) * std::cos(azimuth)};
    camera->position = camera->target + glm::vec4(moved, 0.0f);
    camera->UpdateVectors();
}
