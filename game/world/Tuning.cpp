/*
 * Loads one set of balance numbers from a JSON file and bends those that would break the game into
 * a usable range. Read copies the members of "System" into a Tuning and runs MakePlayable on it
 * before returning, so its callers get checked values. Each correction goes through Report, which
 * keeps one set of key names for the whole program so that a repeated load does not warn again.
 */
#include "world/Tuning.h"

#include <algorithm>
#include <set>

#include "core/JSONFile.h"
#include "core/Log.h"
#include "world/GameData.h"

using Vantric::Json::GetFloat;
using Vantric::Json::GetInt;

namespace {

std::set<std::string>& Reported()
{
    // Built on the first call and kept until the program ends, so the names outlast the Tuning
    // that caused them.
    static std::set<std::string> reported;
    return reported;
}

void Report(std::string& changed, const std::string& key, const std::string& rule)
{
    changed += changed.empty() ? key : ", " + key;
    // insert tells whether the name is new: a second load with the same bad key still adds it to
    // `changed` but logs nothing.
    if (Reported().insert(key).second) {
        Vantric::Log::App().warn("Tuning: \"{}\" {}; using a playable value.", key, rule);
    }
}

}  // namespace

Tuning Tuning::Read(const std::string& fileName)
{
    auto file = GameData::Read(fileName);
    const rapidjson::Value& system = Vantric::Json::Member(file->Root(), "System");
    Tuning t;
    t.infectionBase = GetFloat(system, "Infection Base Value");
    t.floorRate[0] = GetFloat(system, "First Floor Infection");
    t.floorRate[1] = GetFloat(system, "Second Floor Infection");
    t.floorRate[2] = GetFloat(system, "Third Floor Infection");
    t.floorRate[3] = GetFloat(system, "Fourth Floor Infection");
    t.turnTime = GetFloat(system, "Turn Base Time");
    t.spawnBaseRate = GetFloat(system, "Spawn Base Rate");
    t.floorVal[0] = GetInt(system, "First Floor Val");
    t.floorVal[1] = GetInt(system, "Second Floor Val");
    t.floorVal[2] = GetInt(system, "Third Floor Val");
    t.deadFruletIncrease = GetFloat(system, "Dead Frulet Infection Increase");
    t.farmVal = GetFloat(system, "Farm Val");
    t.alcoveVal = GetFloat(system, "Alcove Val");
    t.hospitalVal = GetFloat(system, "Hospital Val");
    t.juicerDuration = GetFloat(system, "Juicer Duration");
    t.juicerVal = GetFloat(system, "Juicer Val");
    t.startingFrulets = GetInt(system, "Starting Frulets");
    t.fairyCircleNum = GetInt(system, "Fairy Circle Num");
    t.rockNum = GetInt(system, "Rock Num");
    t.easyMod = GetFloat(system, "Easy Mod");
    t.mediumMod = GetFloat(system, "Medium Mod");
    t.hardMod = GetFloat(system, "Hard Mod");
    t.MakePlayable();
    return t;
}

const char* Tuning::FileFor(bool hard) { return hard ? "System Values Hard.json" : "System Values Easy.json"; }

std::string Tuning::MakePlayable()
{
    std::string changed;
    if (turnTime <= 0.0f) {
        Report(changed, "Turn Base Time", "must be above 0");
        turnTime = 10.0f;
    }
    // The floor values are mended from the last to the first, as each check leans on the one just
    // settled. With all three and the infection base at 0, they become 1, 2 and 3, and the base
    // becomes 3 + 5 = 8.
    if (floorVal[2] <= 0) {
        Report(changed, "Third Floor Val", "must be above 0");
        floorVal[2] = 1;
    }
    if (floorVal[1] <= floorVal[2]) {
        Report(changed, "Second Floor Val", "must be above \"Third Floor Val\"");
        floorVal[1] = floorVal[2] + 1;
    }
    if (floorVal[0] <= floorVal[1]) {
        Report(changed, "First Floor Val", "must be above \"Second Floor Val\"");
        floorVal[0] = floorVal[1] + 1;
    }
    if (infectionBase <= static_cast<float>(floorVal[0])) {
        Report(changed, "Infection Base Value", "must be above \"First Floor Val\"");
        infectionBase = static_cast<float>(floorVal[0] + 5);
    }
    if (startingFrulets < 1 || startingFrulets > 8) {
        Report(changed, "Starting Frulets", "must lie in 1 to 8");
        startingFrulets = std::clamp(startingFrulets, 1, 8);
    }
    if (fairyCircleNum < 0 || fairyCircleNum > 12) {
        Report(changed, "Fairy Circle Num", "must lie in 0 to 12");
        fairyCircleNum = std::clamp(fairyCircleNum, 0, 12);
    }
    // Fairy circles are settled first, so 12 - fairyCircleNum cannot be negative and the clamp has
    // a valid range. With 10 circles and 5 rocks, the rocks drop to 2.
    if (rockNum < 0 || fairyCircleNum + rockNum > 12) {
        Report(changed, "Rock Num", "plus \"Fairy Circle Num\" must lie in 0 to 12");
        rockNum = std::clamp(rockNum, 0, 12 - fairyCircleNum);
    }
    return changed;
}

void Tuning::ResetReports() { Reported().clear(); }
