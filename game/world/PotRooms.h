#pragma once
// The sixteen rooms of the pot: each room's record and places, and the
// rooms a fairy circle blesses or a rock blocks (chosen once a game).

#include <array>
#include <cstddef>
#include <vector>

#include "world/RoomGrid.h"
#include "world/RoomId.h"
#include "world/RoomPlaces.h"
#include "world/RoomRecord.h"

struct PotRooms {
    // By room key, 1 to 16.
    std::array<RoomRecord, RoomGrid::roomCount> records{};
    std::array<RoomPlaces, RoomGrid::roomCount> places{};
    std::vector<int> fairyRooms;
    std::vector<int> rockRooms;
    bool blockersChosen = false;

    // A room's record or places; a scratch one for no room.
    RoomRecord& Record(RoomId id) { return id.Valid() ? records[Index(id)] : noRecord; }
    RoomPlaces& Places(RoomId id) { return id.Valid() ? places[Index(id)] : noPlaces; }
    bool IsFairy(int key) const;
    bool IsRock(int key) const;

    // A new game: every room empty, every place free, no blockers chosen;
    // the places' nodes stay.
    void Begin();

    friend bool operator==(const PotRooms& a, const PotRooms& b)
    {
        return a.records == b.records && a.places == b.places && a.fairyRooms == b.fairyRooms &&
               a.rockRooms == b.rockRooms && a.blockersChosen == b.blockersChosen;
    }

private:
    static std::size_t Index(RoomId id) { return static_cast<std::size_t>(id.key - 1); }

    RoomRecord noRecord;
    RoomPlaces noPlaces;
};
