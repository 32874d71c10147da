#include "progression/DifficultyManager.h"

#include "progression/Tuning.h"

namespace Vantric {

void DifficultyManager::Init()
{
    const Tuning tuning = Tuning::ReadChosen();
    easyMod = tuning.easyMod;
    mediumMod = tuning.mediumMod;
    hardMod = tuning.hardMod;
}

}  // namespace Vantric
