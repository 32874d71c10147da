#pragma once
// Loads the three difficulty modifiers of the chosen tuning file.

#include "script/Script.h"

namespace Vantric {

class DifficultyManager : public Script {
public:
    DifficultyManager() : Script(false) {}

    void Init() override;

    float easyMod = 0.0f;
    float mediumMod = 0.0f;
    float hardMod = 0.0f;
};

}  // namespace Vantric
