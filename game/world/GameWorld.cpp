#include "world/GameWorld.h"

GameWorld::~GameWorld()
{
    if (played == this) {
        played = nullptr;
    }
}

Tuning GameWorld::PlayedTuning() { return Tuning::Read(Tuning::FileFor(played != nullptr && played->phase.hardMode)); }
