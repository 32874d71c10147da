#pragma once
// The "really quit / really restart?" confirmation. Its "Yes" and "No"
// events are handled by the script that opened it.

#include <memory>

#include "scene/Entity.h"
#include "script/Script.h"

class QuitConfirmationManager : public Vantric::Script {
public:
    QuitConfirmationManager() : Script(false) {}

    void Init() override;
    void Exit() override { Close(); }
    void OnPause() override;
    void OnResume() override { OnPause(); }

    // Asks "Really quit?" or "Really restart?"; `warnOfLoss` adds that the
    // Frulets in the pot will be lost (only while a game has living Frulets).
    void Open(bool quit, bool warnOfLoss);
    void Close();

    bool open = false;

private:
    std::shared_ptr<Vantric::Entity> background, reallyQuit, reallyRestart, texture, texture2, yesButton, noButton;
};
