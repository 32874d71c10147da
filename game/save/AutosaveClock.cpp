/*
 * Adds up played seconds until the interval is reached. Tick leaves before adding when Counts
 * refuses the phase, so a pause keeps the sum.
 */
#include "save/AutosaveClock.h"

#include "world/GamePhase.h"

bool AutosaveClock::Counts(const GamePhase& phase)
{
    return !phase.cinematic && !phase.paused && !phase.tutorialCard && !phase.Ended();
}

bool AutosaveClock::Tick(float seconds, const GamePhase& phase)
{
    if (!Counts(phase) || seconds <= 0.0f) {
        return false;
    }
    counted += seconds;
    if (counted < interval) {
        return false;
    }
    counted = 0.0f;
    return true;
}
