#include "player/PlayerController.h"

#include "cinematics/CinematicScript.h"
#include "core/GameEngine.h"

void PlayerController::Update()
{
    if (!won && !lost && !Vantric::CinematicScript::running) {
        playTime += Vantric::GameEngine::GetInstance()->CappedDeltaTime();
    }
}
