#pragma once
// The one name of a room of the pot: its key, 1 to 16 (see RoomGrid), 0 for
// no room. Made from a floor and column or from a room code, never kept as
// a code.

#include <cstddef>

#include "world/RoomGrid.h"

struct RoomId {
    int key = 0;

    // The room at a floor (1 top) and column (1 left); no room off the grid.
    static constexpr RoomId At(int floor, int column)
    {
        const bool inside = floor >= 1 && floor <= 4 && column >= 1 && column <= 4;
        return {inside ? RoomGrid::Key(floor, column) : 0};
    }
    // The room a room code or a key names; no room for anything else.
    static constexpr RoomId Of(int keyOrCode)
    {
        const int key = RoomGrid::KeyFromCode(keyOrCode);
        return {key >= 1 && key <= RoomGrid::roomCount ? key : 0};
    }

    constexpr bool Valid() const { return key >= 1 && key <= RoomGrid::roomCount; }
    constexpr int Floor() const { return RoomGrid::Floor(key); }
    constexpr int Column() const { return RoomGrid::Column(key); }
    // The code of a building of `type` in this room.
    constexpr int Code(int type) const { return RoomGrid::Code(Floor(), Column(), type); }
    // The room a neighbour slot names (RoomGrid::Side), no room at the edge.
    RoomId Neighbour(int side) const
    {
        const int n = RoomGrid::Neighbours(key)[static_cast<std::size_t>(side)];
        return {n > 0 ? n : 0};
    }

    friend constexpr bool operator==(RoomId, RoomId) = default;
};
