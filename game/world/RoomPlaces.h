#pragma once
// The navigation nodes of one room: its building site and its three work
// places, and which of them are taken.

#include <array>

struct RoomPlaces {
    // Slot 0 of `taken` is the building site, slots 1 to 3 the work places.
    static constexpr int site = 0;

    int siteNode = -1;
    std::array<int, 3> jobNodes{-1, -1, -1};
    std::array<bool, 4> taken{};

    // The free work place (0 to 2) for one more worker, -1 when full: places
    // 0 and 1 in a two-worker room, place 2 otherwise.
    int FreeWorkPlace(bool twoWorkers) const;
    // Marks slot `slot` (0 site, 1 to 3 work places) taken.
    void Take(int slot);
    // Frees whichever slot stands on `node`.
    void Release(int node);

    friend bool operator==(const RoomPlaces&, const RoomPlaces&) = default;
};
