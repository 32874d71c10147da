#pragma once
// Sample-scene free camera: W/S fly along the view, A/D strafe, the mouse
// looks around. "Q" makes it the main camera again.

#include "script/Script.h"

namespace Vantric {
class Camera;
}

class Camera1Script : public Vantric::Script {
public:
    static constexpr float flySpeed = 3.0f;        // units per second
    static constexpr float degreesPerPixel = 0.1f;
    static constexpr float pitchLimit = 89.0f;

    Camera1Script() : Script(false) {}

    void Init() override;
    void Update() override;
    void OnKeyDown(unsigned keyInfo, unsigned virtualKey, bool firstPress) override;
    void OnMouseMove(unsigned flags, int prevX, int prevY, int x, int y) override;

private:
    Vantric::Camera* OwnCamera() const;
    bool IsMain() const;
};
