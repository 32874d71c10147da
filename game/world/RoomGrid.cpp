/*
 * Works out which rooms border a given one on the four-by-four grid.
 */
#include "world/RoomGrid.h"

namespace RoomGrid {

std::array<int, 4> Neighbours(int key)
{
    if (key < 1 || key > roomCount) {
        return {noRoom, noRoom, noRoom, noRoom};
    }
    // Key 6 (floor 2, column 2) gives 2, 10, 5 and 7; key 4 gives -1, 8, 3 and -1.
    return {
        Floor(key) > 1 ? key - 4 : noRoom,
        Floor(key) < 4 ? key + 4 : noRoom,
        Column(key) > 1 ? key - 1 : noRoom,
        Column(key) < 4 ? key + 1 : noRoom,
    };
}

}  // namespace RoomGrid
