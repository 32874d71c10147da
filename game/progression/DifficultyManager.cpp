#include "progression/DifficultyManager.h"

#include "progression/ProgressionManager.h"

namespace Vantric {

void DifficultyManager::Init()
{
    const Tuning tuning = ProgressionManager::ChosenTuning();
    easyMod = tuning.easyMod;
    mediumMod = tuning.mediumMod;
    hardMod = tuning.hardMod;
}

}  // namespace Vantric
