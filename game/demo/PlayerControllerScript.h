#pragma once
// Sample-scene test controller. Ctrl frees the mouse (the system cursor
// shows); pressing the scene's "Test Button" with a free mouse enters the
// editor, otherwise the button lights up. Space stops or restarts the
// scene's Object1Script, "1" to "3" toggle the post effects, "R" restarts the
// game state.

#include "script/Script.h"

class PlayerControllerScript : public Vantric::Script {
public:
    static constexpr const char* testButtonName = "Test Button";

    PlayerControllerScript() : Script(false) {}

    void Init() override;
    void Update() override;
    void Exit() override;
    void OnKeyDown(unsigned keyInfo, unsigned virtualKey, bool firstPress) override;

    bool freeMouse = false;
    bool testScriptEnabled = true;
};
