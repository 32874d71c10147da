#pragma once
// What the rules know of one room: the type of the building planted in it,
// its build state and growth, workers, juicing, output and the Hammock's
// neighbour counts.

#include <array>

struct RoomRecord {
    enum BuildState { NotBuilt = 0, Growing = 1, Complete = 2 };

    // Types 0 to 4 (RoomGrid::RoomType); 5 before the building is known.
    int type = 5;
    int buildState = NotBuilt;
    float growth = 0.0f;
    float growthSpeed = 0.5f;
    bool twoWorkers = true;
    int workers = 0;
    // A working Juicer is above it in its column.
    bool juiced = false;
    // What its workers contribute per turn (cleaning or spawn points).
    float output = 0.0f;
    // For a Hammock: working neighbours of types 0, 1, 2 of one count.
    std::array<int, 3> neighbourCounts{};

    // Back to an empty room.
    void Clear() { *this = RoomRecord{}; }
    bool Built() const { return buildState == Complete; }

    friend bool operator==(const RoomRecord&, const RoomRecord&) = default;
};
