/*
 * Flies a camera freely while it is the active one. Init makes the entity's camera active and
 * gives it a start pose; after that Update moves the position from held keys and mouse moves
 * change the angles, each rebuilding the view vectors afterwards. Q only takes the active place
 * back and leaves the pose alone.
 */
#include "demo/Camera1Script.h"

#include <algorithm>

#include "core/GameEngine.h"
#include "input/InputSystem.h"
#include "render/Camera.h"
#include "render/GeometryArithmetic.h"

using namespace Vantric;

void Camera1Script::Init()
{
    Camera* camera = OwnCamera();
    if (camera == nullptr) {
        return;
    }
    GeometryArithmetic::GetInstance()->activeCamera = camera;
    camera->mode = 0;
    camera->position = {-3.0f, 0.0f, 8.0f, 0.0f};
    camera->yaw = -90.0f;
    camera->pitch = 0.0f;
    camera->UpdateVectors();
}

void Camera1Script::Update()
{
    if (!IsMain()) {
        return;
    }
    Camera* camera = OwnCamera();
    InputSystem* input = InputSystem::GetInstance();
    const float step = flySpeed * GameEngine::GetInstance()->CappedDeltaTime();
    // Opposite keys cancel out: W and S held together give 1 - 1 = 0.
    const float along = (input->IsKeyHeld('W') ? 1.0f : 0.0f) - (input->IsKeyHeld('S') ? 1.0f : 0.0f);
    const float across = (input->IsKeyHeld('D') ? 1.0f : 0.0f) - (input->IsKeyHeld('A') ? 1.0f : 0.0f);
    camera->position += camera->front * (along * step) + camera->right * (across * step);
    camera->UpdateVectors();
}

void Camera1Script::OnKeyDown(unsigned, unsigned virtualKey, bool firstPress)
{
    if (firstPress && virtualKey == 'Q' && OwnCamera() != nullptr) {
        GeometryArithmetic::GetInstance()->activeCamera = OwnCamera();
        OwnCamera()->mode = 0;
    }
}

void Camera1Script::OnMouseMove(unsigned, int prevX, int prevY, int x, int y)
{
    if (!IsMain()) {
        return;
    }
    Camera* camera = OwnCamera();
    camera->yaw += static_cast<float>(x - prevX) * degreesPerPixel;
    // A drag from y 200 to y 190 adds 10 * 0.1 = 1 degree of pitch, and the clamp stops the view
    // short of straight up or down.
    camera->pitch =
        std::clamp(camera->pitch + static_cast<float>(prevY - y) * degreesPerPixel, -pitchLimit, pitchLimit);
    camera->UpdateVectors();
}
