#pragma once
// Sample-scene free camera: W/S fly along the view, A/D strafe, the mouse
// looks around. "Q" makes it the main camera again.

#include "demo/DebugCameraScript.h"

class Camera1Script : public DebugCameraScript {
public:
    static constexpr float flySpeed = 3.0f;  // units per second
    static constexpr float degreesPerPixel = 0.1f;
    static constexpr float pitchLimit = 89.0f;

    void Init() override;
    void Update() override;
    void OnKeyDown(unsigned keyInfo, unsigned virtualKey, bool firstPress) override;
    void OnMouseMove(unsigned flags, int prevX, int prevY, int x, int y) override;
};
