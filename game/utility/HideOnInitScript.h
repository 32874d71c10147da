#pragma once
// At Init, hides its entity's model.

#include "script/Script.h"

class HideOnInitScript : public Vantric::Script {
public:
    HideOnInitScript() : Script(false) {}

    void Init() override;
};
