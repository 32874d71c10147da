/*
 * Steps the pot's infection, its bands and floors, the spawn meter and the timers, each by the
 * time passed, and returns what happened for the caller to act on. Tune must run before Begin,
 * which fills the starting values from the tuned ones. StepBands reads the infection that
 * StepInfection leaves and sets the rate its next call uses.
 */
#include "world/PotHealth.h"

#include <algorithm>

#include "world/Tuning.h"

void PotHealth::Tune(const Tuning& tuning)
{
    maxInfection = tuning.infectionBase;
    turnTime = tuning.turnTime;
    spawnBaseRate = tuning.spawnBaseRate;
    std::copy(std::begin(tuning.floorVal), std::end(tuning.floorVal), floorThreshold.begin());
    std::copy(std::begin(tuning.floorRate), std::end(tuning.floorRate), floorRate.begin());
    deadFruletBonus = tuning.deadFruletIncrease;
}

void PotHealth::Begin()
{
    infection = maxInfection;
    infectionRate = floorRate[0];
    netIncrease = 0.0f;
    spawnRate = 0.0f;
    spawnProgress = 0.0f;
    tickTimer = 1.0f;
    for (int k = 0; k < 3; ++k) {
        // Taken from the starting infection, so that the first StepBands reports only real
        // crossings.
        inBand[k] = infection > static_cast<float>(floorThreshold[k]);
    }
    floorOpen = {true, true, false, false, false};
    deathTimer.fill(0.0f);
    nextThreshold = static_cast<float>(floorThreshold[0]);
}

bool PotHealth::StepInfection(float dt, float cleaning)
{
    netIncrease = infectionRate - cleaning;
    // Rates are per turn, not per second: a rate of 12 against cleaning of 2 with a turn of 10
    // seconds adds 1 per second.
    infection += netIncrease * dt / turnTime;
    if (infection > maxInfection) {
        infection = maxInfection;
    } else if (infection <= 0.0f) {
        // Clean is clean: the infection never reads below zero.
        infection = 0.0f;
        // Stays true on each further step that ends at zero, so the caller must cope with repeats.
        return true;
    }
    return false;
}

// Bit k of left and entered stands for threshold k, and bit n of floorsOpened for floor n, so
// opening floor 3 sets the value 8.
PotHealth::BandChanges PotHealth::StepBands()
{
    BandChanges changes;
    for (int k = 0; k < 3; ++k) {
        const float threshold = static_cast<float>(floorThreshold[k]);
        // A band is left just below its threshold but entered again only above threshold plus
        // hysteresis, so an infection hovering at the edge does not flip the rate every frame. A
        // fall through two thresholds in one step ends with the lower band's rate, as k runs
        // upwards.
        if (inBand[k] && infection < threshold) {
            inBand[k] = false;
            infectionRate = floorRate[k + 1];
            changes.left |= 1u << k;
        } else if (!inBand[k] && infection > threshold + hysteresis) {
            inBand[k] = true;
            infectionRate = floorRate[k];
            changes.entered |= 1u << k;
        }
    }
    for (int floor = 2; floor <= 4; ++floor) {
        // Only closed floors are tested, so each opening is reported once, and a rising infection
        // does not shut a floor again.
        if (!floorOpen[floor] && infection <= OpeningThreshold(floor)) {
            floorOpen[floor] = true;
            // The threshold for the floor after this one: opening floor 2 shows floorThreshold[1],
            // and after floor 4 only zero is left.
            nextThreshold = floor < 4 ? static_cast<float>(floorThreshold[floor - 1]) : 0.0f;
            changes.floorsOpened |= 1u << floor;
        }
    }
    return changes;
}

bool PotHealth::StepSpawn(float dt, float spawnPoints)
{
    spawnRate = spawnPoints + spawnBaseRate;
    spawnProgress += spawnRate * dt / turnTime;
    if (spawnProgress >= 100.0f) {
        // The surplus carries over, so 100.4 leaves 0.4 towards the next spawn. At most one spawn
        // is reported per call.
        spawnProgress -= 100.0f;
        return true;
    }
    return false;
}

bool PotHealth::StepTick(float dt)
{
    tickTimer -= dt;
    if (tickTimer <= 0.0f) {
        // Starts a full second again without carrying the overshoot, so a long frame gives a
        // single tick.
        tickTimer = 1.0f;
        return true;
    }
    return false;
}

unsigned PotHealth::StepDeathMarks(float dt)
{
    unsigned ended = 0;
    for (int floor = 1; floor <= 4; ++floor) {
        // Timers already run out are skipped, so the end of a mark is reported only in the step
        // that reaches it.
        if (deathTimer[floor] > 0.0f) {
            deathTimer[floor] -= dt;
            if (deathTimer[floor] <= 0.0f) {
                ended |= 1u << floor;
            }
        }
    }
    return ended;
}

void PotHealth::MarkDeath(int floor)
{
    if (Inside(floor)) {
        // A further death on the floor restarts the mark instead of adding to it.
        deathTimer[floor] = deathMark;
    }
}

void PotHealth::JumpToBand(int band)
{
    static constexpr float rates[4] = {3.5f, 7.5f, 12.5f, 19.5f};
    // Band 1 means full infection, and band n above it starts at floorThreshold[n - 2]. Band 3
    // gives floorThreshold[1] and a rate of 12.5, with floors 2 and 3 open and 4 closed.
    band = std::clamp(band, 1, 4);
    infection = band == 1 ? maxInfection : static_cast<float>(floorThreshold[band - 2]);
    infectionRate = rates[band - 1];
    for (int floor = 2; floor <= 4; ++floor) {
        floorOpen[floor] = floor <= band;
    }
}
