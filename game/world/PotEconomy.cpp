/*
 * Keeps the cleaning and spawn totals in line with who is working, by adding or withdrawing signed
 * amounts instead of summing over the rooms. Work handles a worker coming or going, while Boost
 * and SetJuiced adjust the workers already counted. A withdrawal must therefore be made with the
 * bonuses and neighbour count in force at that moment, or a remainder stays in the totals.
 */
#include "world/PotEconomy.h"

#include "world/Tuning.h"

#include <algorithm>

#include "world/RoomGrid.h"

float* PotEconomy::TotalFor(int type)
{
    return type == RoomGrid::Alcove ? &cleaningTotal : type == RoomGrid::Farm ? &spawnTotal : nullptr;
}

float PotEconomy::ValueFor(int type) const
{
    return type == RoomGrid::Alcove ? alcoveVal : type == RoomGrid::Farm ? farmVal : 0.0f;
}

float PotEconomy::WorkShare(const RoomRecord& room, Bonuses bonuses) const
{
    const float value = ValueFor(room.type);
    float share = value;
    if (bonuses.boosted) {
        share += 0.1f * value;
    }
    if (room.juiced) {
        share += juicerVal * value;
    }
    if (bonuses.fairy) {
        share += 0.5f * value;
    }
    return share;
}

void PotEconomy::Work(RoomRecord& room, float sign, Bonuses bonuses, int adjacency)
{
    float* total = TotalFor(room.type);
    if (total == nullptr) {
        return;
    }
    const float share = WorkShare(room, bonuses);
    // The neighbour bonus goes to the total only, not to the room's output: a farm worker with
    // share 10 and two neighbours adds 30 to spawnTotal but 10 to the output.
    const float perNeighbour = room.type == RoomGrid::Alcove ? 1.0f : 10.0f;
    *total += sign * (share + perNeighbour * static_cast<float>(adjacency));
    room.output += sign * share;
}

void PotEconomy::Care(float sign, int adjacency)
{
    // The sign is turned round because a bonus lowers the time: 10 seconds with two neighbours
    // becomes 6.
    hospitalVal = std::max(1.0f, hospitalVal - sign * 2.0f * static_cast<float>(adjacency));
}

// The counts are indexed by room type, and each neighbour weighs the same as in Work and Care: 1
// for cleaning, 10 for spawning, 2 seconds for care.
void PotEconomy::Rest(float sign, const std::array<int, 3>& neighbourCounts)
{
    cleaningTotal += sign * static_cast<float>(neighbourCounts[RoomGrid::Alcove]);
    spawnTotal += sign * 10.0f * static_cast<float>(neighbourCounts[RoomGrid::Farm]);
    Care(sign, neighbourCounts[RoomGrid::Hospital]);
}

void PotEconomy::Boost(RoomRecord& room, float sign)
{
    if (float* total = TotalFor(room.type)) {
        const float boost = 0.1f * ValueFor(room.type);
        *total += sign * boost;
        room.output += sign * boost;
    }
}

bool PotEconomy::SetJuiced(RoomRecord& room, bool juiced)
{
    // Without this check a repeated call would add the juice twice.
    if (room.juiced == juiced) {
        return false;
    }
    room.juiced = juiced;
    if (float* total = TotalFor(room.type)) {
        const float sign = juiced ? 1.0f : -1.0f;
        // Covers all the room's workers at once, so room.workers must be up to date: two workers
        // at value 10 and juicerVal 0.5 move the total by 10.
        const float share = static_cast<float>(room.workers) * ValueFor(room.type) * juicerVal;
        *total += sign * share;
        room.output += sign * share;
    }
    return true;
}

void PotEconomy::Tune(const Tuning& tuning)
{
    farmVal = tuning.farmVal;
    alcoveVal = tuning.alcoveVal;
    hospitalVal = tuning.hospitalVal;
    juicerDuration = tuning.juicerDuration;
    juicerVal = tuning.juicerVal;
}
