/*
 * Hands out a room's site and work places by slot and frees them by node.
 */
#include "world/RoomPlaces.h"

int RoomPlaces::FreeWorkPlace(bool twoWorkers) const
{
    // Work place n is slot n + 1 of `taken`, so add one before passing the result to Take.
    if (twoWorkers) {
        return !taken[1] ? 0 : !taken[2] ? 1 : -1;
    }
    return !taken[3] ? 2 : -1;
}

void RoomPlaces::Take(int slot)
{
    if (slot >= 0 && slot < static_cast<int>(taken.size())) {
        taken[static_cast<std::size_t>(slot)] = true;
    }
}

void RoomPlaces::Release(int node)
{
    if (siteNode == node) {
        taken[site] = false;
    }
    for (std::size_t i = 0; i < jobNodes.size(); ++i) {
        if (jobNodes[i] == node) {
            taken[i + 1] = false;
        }
    }
}
