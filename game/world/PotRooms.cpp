/*
 * Looks rooms up among the fairy circles and rocks, and empties the pot for a new game.
 */
#include "world/PotRooms.h"

#include <algorithm>

bool PotRooms::IsFairy(int key) const { return std::ranges::find(fairyRooms, key) != fairyRooms.end(); }

bool PotRooms::IsRock(int key) const { return std::ranges::find(rockRooms, key) != rockRooms.end(); }

void PotRooms::Begin()
{
    records.fill(RoomRecord{});
    // Only the flags are reset, since a fresh RoomPlaces would also set the node numbers back to
    // -1.
    for (RoomPlaces& room : places) {
        room.taken = {};
    }
    fairyRooms.clear();
    rockRooms.clear();
    blockersChosen = false;
}
