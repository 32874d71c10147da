#pragma once
// The "really quit / really restart?" confirmation, or a question of its
// own in words. Its "Yes" and "No" events are handled by the script that
// opened it.

#include <memory>
#include <string>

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
    // Asks `question` in words on the same card (a scene with a
    // "Question Text" entity).
    void Ask(const std::string& question);
    void Close();

    bool open = false;

private:
    std::shared_ptr<Vantric::Entity> background, reallyQuit, reallyRestart, texture, texture2, yesButton, noButton, questionText;
};
