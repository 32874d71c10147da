#pragma once
// At Init, shows its entity's model.

#include "script/Script.h"

class ShowOnInitScript : public Vantric::Script {
public:
    ShowOnInitScript() : Script(false) {}

    void Init() override;
};
