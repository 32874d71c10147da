/*
 * Advances one record's healing, boost and infection, and reports through the return value whether
 * a step was completed or an infection caught. Poke and EndBoost form a pair: speed is added once
 * when a boost begins and taken off once when it ends, however many pokes came between.
 */
#include "world/FruletRecord.h"

#include <algorithm>

namespace {

constexpr float boostSpeed = 0.25f;
constexpr float longestBoost = 3.0f;
constexpr int ticksToDie = 30;
constexpr int lastStage = 3;

}  // namespace

bool FruletRecord::HealStep(float dt, bool juiced, float careTime)
{
    healProgress += juiced ? dt * 1.5f : dt;
    // With a care time of 6, a stage takes 6 seconds, or 4 when juiced.
    if (healProgress < careTime || infectionStage <= 0) {
        return false;
    }
    infectionStage -= 1;
    deathCounter = 0;
    healProgress = 0.0f;
    return true;
}

bool FruletRecord::Poke()
{
    const bool begins = boostTimer <= 0.0f;
    if (begins) {
        moveSpeed += boostSpeed;
    }
    // Each poke adds a second up to 3, so four quick pokes still give 3.
    boostTimer = std::min(boostTimer + 1.0f, longestBoost);
    return begins;
}

void FruletRecord::EndBoost()
{
    boostTimer = 0.0f;
    moveSpeed -= boostSpeed;
}

bool FruletRecord::CountTowardsDeath()
{
    if (++deathCounter < ticksToDie) {
        return false;
    }
    deathCounter = 0;
    return true;
}

bool FruletRecord::CatchInfection(float chance, float roll)
{
    // A roll equal to the chance counts as caught.
    const bool caught = chance >= roll;
    infectionStage = std::clamp(infectionStage + (caught ? 1 : 0), 0, lastStage);
    return caught;
}
