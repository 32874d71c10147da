#pragma once
// The editor's camera: orbits around the selection (or the point ahead of it
// after a pan) with the left button, pans with the right or middle button and
// moves along its view direction with the wheel, all only while the "Scene"
// window is hovered.

#include <array>
#include <memory>

#include <glm/vec4.hpp>

#include "render/Camera.h"

namespace Vantric {

class Entity;

class EditorController : public Camera {
public:
    static constexpr float orbitSpeed = 0.75f;
    static constexpr float panSpeed = 2.0f;
    static constexpr float wheelSpeed = 80.0f;
    // Orbiting stops this close (radians) to straight up or down.
    static constexpr float pitchLimit = 0.2f;
    static constexpr float startDistance = 7.0f;

    EditorController(std::shared_ptr<Entity>& selected, int& selectedId);
    ~EditorController() override;

    // Back to (0, 0, 7) looking at the origin, orbit distance 7.
    void Reset();
    // Joins and leaves the mouse-move and wheel events; joining makes this
    // the active camera.
    void SubscribeMouse();
    void UnsubscribeMouse();

    void OnMouseMove(unsigned flags, int prevX, int prevY, int x, int y);
    void OnWheel(short delta);
    void OnKeyDown(unsigned virtualKey, bool firstPress);

    std::shared_ptr<Entity>& selected;
    int& selectedId;
    glm::vec4 orbitTarget{0.0f};
    float orbitDistance = startDistance;
    float orbitPitch = 0.0f;
    float orbitYaw = 0.0f;
    bool sceneHovered = false;
    // The viewport's client rectangle: left, top, right, bottom.
    std::array<float, 4> sceneArea{};
    bool panned = false;
    bool taskbarHidden = false;

private:
    // The engine's frame time, capped.
    static float TimeStep();
    void Orbit(int prevX, int prevY, int x, int y);
    void Pan(int prevX, int prevY, int x, int y);

    int mouseMoveId = -1;
    int wheelId = -1;
    int keyDownId = -1;
};

}  // namespace Vantric
