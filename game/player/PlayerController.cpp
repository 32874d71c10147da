#include "player/PlayerController.h"

#include "utility/GameTime.h"

void PlayerController::Update()
{
    if (!won && !lost) {
        playTime += GameTime::Step();
    }
}
