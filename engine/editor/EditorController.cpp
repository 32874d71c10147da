/*
 * Steers the editor camera by mouse: a left drag orbits, a right or middle drag pans, and the
 * wheel moves along the view direction. The input callbacks capture this object, so they must be
 * unsubscribed before it goes away. Mouse movement counts only while sceneHovered is set and
 * FileBrowser::running is not. Panning drops the selection and remembers a distance, which the
 * next orbit uses to place its pivot.
 */
#include "editor/EditorController.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "core/GameEngine.h"
#include "editor/FileBrowser.h"
#include "input/InputSystem.h"
#include "platform/PlatformWindow.h"
#include "render/GeometryArithmetic.h"

namespace Vantric {

namespace {

constexpr unsigned onlyLeft = Platform::MK_LBUTTON;
constexpr unsigned onlyRight = Platform::MK_RBUTTON;
constexpr unsigned onlyMiddle = Platform::MK_MBUTTON;
constexpr unsigned rightControl = 163;

}  // namespace

// Both arguments are kept as references, so they must outlive the controller, and a pan clears the
// caller's own selection.
EditorController::EditorController(std::shared_ptr<Entity>& selected, int& selectedId)
    : Camera(false), selected(selected), selectedId(selectedId)
{
    Reset();
    InputSystem::GetInstance()->KeyDown.Subscribe(
        [this](unsigned, unsigned virtualKey, bool firstPress) { OnKeyDown(virtualKey, firstPress); }, keyDownId);
}

EditorController::~EditorController()
{
    UnsubscribeMouse();
    // Peek gives null once the input system is gone, as can happen during the exit walk.
    if (InputSystem* input = InputSystem::Peek()) {
        input->KeyDown.Unsubscribe(keyDownId);
    }
    // Another camera may have become the fallback since, and that one is left in place.
    if (GeometryArithmetic* geometry = GeometryArithmetic::Peek(); geometry != nullptr &&
                                                                     geometry->fallbackCamera == this) {
        geometry->fallbackCamera = nullptr;
    }
}

void EditorController::Reset()
{
    mode = 1;
    position = {0.0f, 0.0f, startDistance, 0.0f};
    target = glm::vec4(0.0f);
    orbitDistance = startDistance;
    panned = false;
    UpdateVectors();
}

void EditorController::SubscribeMouse()
{
    InputSystem* input = InputSystem::GetInstance();
    // An id of -1 means not subscribed, so repeated calls do not subscribe twice. The camera
    // pointers below are set on each call.
    if (mouseMoveId == -1) {
        input->MouseMove.Subscribe(
            [this](unsigned flags, int prevX, int prevY, int x, int y) { OnMouseMove(flags, prevX, prevY, x, y); },
            mouseMoveId);
    }
    if (wheelId == -1) {
        // At a few frames a second a wheel turned over another window can
        // arrive before a frame has seen the pointer leave the viewport.
        input->MouseWheel.Subscribe(
            [this](unsigned, short delta, int x, int y) {
                // The upper edge is excluded: in an area from 100 to 500, 100 is inside and 500 is
                // not.
                const auto inside = [](float value, float low, float high) { return low <= value && value < high; };
                if (inside(static_cast<float>(x), sceneArea[0], sceneArea[2]) &&
                    inside(static_cast<float>(y), sceneArea[1], sceneArea[3])) {
                    OnWheel(delta);
                }
            },
            wheelId);
    }
    GeometryArithmetic* geometry = GeometryArithmetic::GetInstance();
    geometry->activeCamera = this;
    geometry->fallbackCamera = this;
}

void EditorController::UnsubscribeMouse()
{
    if (InputSystem* input = InputSystem::Peek()) {
        input->MouseMove.Unsubscribe(mouseMoveId);
        input->MouseWheel.Unsubscribe(wheelId);
    }
    // Reset even when the input system is gone, so that a later SubscribeMouse subscribes again.
    mouseMoveId = -1;
    wheelId = -1;
}

float EditorController::TimeStep() { return GameEngine::GetInstance()->CappedDeltaTime(); }

void EditorController::OnKeyDown(unsigned virtualKey, bool firstPress)
{
    // Without the firstPress test, further events from a held key would flip the taskbar again.
    if (sceneHovered && firstPress && virtualKey == rightControl) {
        taskbarHidden = !taskbarHidden;
        GameEngine::GetInstance()->HideTaskbar(taskbarHidden);
    }
}

void EditorController::OnWheel(short delta)
{
    if (!sceneHovered || FileBrowser::running) {
        return;
    }
    UpdateVectors();
    // Only the sign of delta counts, so a faster turn in one event moves no farther.
    const float direction = delta > 0 ? 1.0f : -1.0f;
    position += lastTargetDirection * (direction * wheelSpeed * TimeStep());
    position.w = 0.0f;
}

void EditorController::OnMouseMove(unsigned flags, int prevX, int prevY, int x, int y)
{
    if (!sceneHovered || FileBrowser::running) {
        return;
    }
    // The flags must be equal, not just contain the button: a drag with a second button held does
    // nothing.
    if (flags == onlyLeft) {
        Orbit(prevX, prevY, x, y);
    } else if (flags == onlyRight || flags == onlyMiddle) {
        Pan(prevX, prevY, x, y);
    }
}

void EditorController::Orbit(int prevX, int prevY, int x, int y)
{
    mode = 1;
    glm::vec4 pivot = orbitTarget;
    // After a pan with nothing selected, the pivot is the point orbitDistance ahead of the camera,
    // so the orbit starts without a jump of the view.
    if (selectedId == -1 && panned) {
        pivot = position + glm::normalize(lastTargetDirection) * orbitDistance;
    }
    const glm::vec3 d = glm::vec3(position - pivot);
    const float r = glm::length(d);
    // A camera on its pivot has no direction to it, and the division below would be by zero.
    if (r <= 0.0f) {
        return;
    }
    const float t = TimeStep();
    // The angles are taken from the present position, not summed up: an offset of (5, 0, 0) gives
    // pitch 0 and yaw pi/2. The clamp keeps rounding from pushing asin out of its domain.
    orbitPitch = std::asin(std::clamp(d.y / r, -1.0f, 1.0f)) + static_cast<float>(y - prevY) * orbitSpeed * t;
    orbitYaw = std::atan2(d.x, d.z) + static_cast<float>(prevX - x) * orbitSpeed * t;
    // Too close to straight up or down the whole step is dropped, yaw included, and the position
    // stays as it was.
    if (std::abs(std::numbers::pi_v<float> / 2.0f - std::abs(orbitPitch)) < pitchLimit) {
        return;
    }
    position = pivot + r * glm::vec4(std::cos(orbitPitch) * std::sin(orbitYaw), std::sin(orbitPitch),
                                     std::cos(orbitPitch) * std::cos(orbitYaw), 0.0f);
    position.w = 0.0f;
    target = pivot;
    UpdateVectors();
}

void EditorController::Pan(int prevX, int prevY, int x, int y)
{
    mode = 2;
    panned = true;
    if (selectedId != -1) {
        // Measured before the selection is dropped, and only on the first event of the drag, since
        // selectedId is -1 from then on.
        orbitDistance = glm::length(glm::vec3(target - position));
        selectedId = -1;
        selected.reset();
    }
    UpdateVectors();
    const float t = TimeStep();
    // The camera moves against the pointer: from x 10 to 14 the factor is -4, so the scene seems
    // to follow the drag. Vertical movement runs along the world's y axis.
    position += right * (panSpeed * static_cast<float>(prevX - x) * t);
    position.y += panSpeed * static_cast<float>(y - prevY) * t;
    // Positions keep w at 0, so vector sums and lengths depend on x, y and z alone.
    position.w = 0.0f;
}

}  // namespace Vantric
