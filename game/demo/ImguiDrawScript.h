#pragma once
// Sample-scene overlay: a small translucent "Info panel" window with the
// frame rate and the test keys of the sample scenes, pinned near a corner.

#include "script/Script.h"

class ImguiDrawScript : public Vantric::Script {
public:
    ImguiDrawScript() : Script(true) {}

    void DrawImgui() override;

    // 0 top left, 1 top right, 2 bottom left, 3 bottom right.
    int corner = 0;
};
