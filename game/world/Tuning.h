#pragma once
// The balance values of one tuning file ("System" object). Values that break
// the rules the game depends on are reported once per key name and clamped
// to a playable value.

#include <string>

struct Tuning {
    float infectionBase = 0.0f;
    float floorRate[4] = {};
    float turnTime = 0.0f;
    float spawnBaseRate = 0.0f;
    int floorVal[3] = {};
    float deadFruletIncrease = 0.0f;
    float farmVal = 0.0f;
    float alcoveVal = 0.0f;
    float hospitalVal = 0.0f;
    float juicerDuration = 0.0f;
    float juicerVal = 0.0f;
    int startingFrulets = 0;
    int fairyCircleNum = 0;
    int rockNum = 0;
    float easyMod = 0.0f;
    float mediumMod = 0.0f;
    float hardMod = 0.0f;

    // Reads "Info/<fileName>"; a missing key reads 0 before the checks.
    static Tuning Read(const std::string& fileName);
    // The tuning file of the easy ("Normal") or the hard game.
    static const char* FileFor(bool hard);
    // Clamps broken values; returns the names of the keys it changed.
    std::string MakePlayable();
    // Forgets which keys were reported (a test starts afresh).
    static void ResetReports();
};
