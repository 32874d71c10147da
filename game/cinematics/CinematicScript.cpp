#include "cinematics/CinematicScript.h"

#include "audio/AudioManagerScript.h"
#include "frulets/FruletManager.h"
#include "turns/TurnManager.h"

namespace Vantric {

void CinematicScript::Init()
{
    stage = 0;
    running = false;
    wonTarget = nullptr;
}

void CinematicScript::Update()
{
    if (stage == 0) {
        // No intro sequence: play begins at once.
        if (FruletManager* frulets = FruletManager::Peek()) {
            frulets->active = true;
        }
        if (TurnManager* turns = TurnManager::Peek()) {
            turns->active = true;
            turns->musicAllowed = true;
        }
        if (AudioManagerScript* audio = AudioManagerScript::Peek()) {
            audio->PlayMusic("bgm_level_1.ogg", 0.18f);
        }
        stage = 1;
    } else if (stage == 7) {
        if (AudioManagerScript* audio = AudioManagerScript::Peek()) {
            audio->PlayMusic("bgm_win.ogg", 0.18f);
        }
        if (wonTarget != nullptr) {
            *wonTarget = true;
        }
        stage = 8;
        running = false;
    }
}

void CinematicScript::Exit() { running = false; }

void CinematicScript::StartWin(bool* wonFlag)
{
    if (stage > 7) {
        return;
    }
    wonTarget = wonFlag;
    stage = 7;
    running = true;
}

}  // namespace Vantric
