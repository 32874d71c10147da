#include "progression/ProgressionManager.h"

#include "SampleState.h"

ProgressionManager::ProgressionManager() : Script(false)
{
    hardMode = SampleState::GetInstance()->hardMode;
}

std::string ProgressionManager::TuningFileFor(bool hard)
{
    return hard ? "System Values Hard.json" : "System Values Easy.json";
}
