#include "player/PlayerController.h"

#include "core/GameEngine.h"

void PlayerController::Update()
{
    if (!won && !lost) {
        playTime += Vantric::GameEngine::GetInstance()->CappedDeltaTime();
    }
}
