#pragma once
// Sample-scene test object: turns about its vertical axis at one radian per
// second of fixed steps; Tab steps its Model through its first five loaded
// files.

#include "script/Script.h"

class Object1Script : public Vantric::Script {
public:
    static constexpr int variantCount = 5;

    Object1Script() : Script(false) {}

    void FixedUpdate(float dt) override;
    void OnKeyDown(unsigned keyInfo, unsigned virtualKey, bool firstPress) override;
    void Exit() override;

    int variant = 0;
};
