#pragma once
// The room economy: the work values of the tuning, the two totals that
// fight the infection (cleaning) and feed the spawn meter (spawn points),
// and the hospital's care time. Every change a worker brings is one
// function with a sign, +1 on arriving and -1 on leaving, so leaving undoes
// arriving exactly.

#include <array>

#include "world/RoomRecord.h"

struct Tuning;

struct PotEconomy {
    // What raises one worker's share above the room's value.
    struct Bonuses {
        bool boosted = false;
        bool fairy = false;
    };

    float alcoveVal = 0.0f;
    float farmVal = 0.0f;
    float juicerVal = 0.0f;
    float juicerDuration = 0.0f;
    float hospitalVal = 0.0f;
    float cleaningTotal = 0.0f;
    float spawnTotal = 0.0f;

    // The tuning's work values; the totals are left as they are.
    void Tune(const Tuning& tuning);
    // A new game: nobody works yet.
    void Begin() { cleaningTotal = spawnTotal = 0.0f; }

    // One worker's share of a cleaning room's or farm's work, without the
    // adjacency bonus.
    float WorkShare(const RoomRecord& room, Bonuses bonuses) const;
    // Adds (sign 1) or withdraws (sign -1) one worker of a cleaning room or
    // farm: its share to the room's output and its total, and the adjacency
    // bonus to the total.
    void Work(RoomRecord& room, float sign, Bonuses bonuses, int adjacency);
    // A hospital's adjacency bonus shortens the care time, never below 1 s.
    void Care(float sign, int adjacency);
    // A Hammock's bonus from its working neighbours' counts.
    void Rest(float sign, const std::array<int, 3>& neighbourCounts);
    // The boost of a poke: a tenth more of the room's value.
    void Boost(RoomRecord& room, float sign);
    // Marks a room juiced or not and adds or takes its workers' juice;
    // false when the room already was so.
    bool SetJuiced(RoomRecord& room, bool juiced);

    friend bool operator==(const PotEconomy&, const PotEconomy&) = default;

private:
    // The value and total a room type works for; null for other types.
    float* TotalFor(int type);
    float ValueFor(int type) const;
};
