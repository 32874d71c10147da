#pragma once
// Sample-scene orbit camera around the origin: W/S move along the view, the
// mouse orbits, never within 0.2 radian of straight up or down. "E" makes it
// the main camera.

#include "demo/DebugCameraScript.h"

class Camera2Script : public DebugCameraScript {
public:
    static constexpr float zoomSpeed = 5.0f;        // units per second
    static constexpr float radiansPerPixel = 0.5f;  // per second
    static constexpr float poleMargin = 0.2f;       // radians

    void Init() override;
    void Update() override;
    void OnKeyDown(unsigned keyInfo, unsigned virtualKey, bool firstPress) override;
    void OnMouseMove(unsigned flags, int prevX, int prevY, int x, int y) override;
};
