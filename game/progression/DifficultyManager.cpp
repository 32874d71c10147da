/*
 * Copies the played tuning's three modifiers once, at Init; before that they are zero.
 */
#include "progression/DifficultyManager.h"

#include "world/GameWorld.h"

namespace Vantric {

void DifficultyManager::Init()
{
    const Tuning tuning = GameWorld::PlayedTuning();
    easyMod = tuning.easyMod;
    mediumMod = tuning.mediumMod;
    hardMod = tuning.hardMod;
}

}  // namespace Vantric
