#pragma once
// The game's end state: the won and lost flags that the win cinematic and
// the Frulet manager set. The pause, options and end screens build on it.

#include "script/Script.h"
#include "utility/ScriptSingleton.h"

class PlayerController : public Vantric::Script, public ScriptSingleton<PlayerController> {
public:
    PlayerController() : Script(false) {}

    void Update() override;

    bool won = false;
    bool lost = false;
    // Game seconds played until the game was won or lost.
    float playTime = 0.0f;
};
