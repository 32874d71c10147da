/*
 * Maps a room type to its lock flag, for asking and for opening; types without a lock read as
 * unlocked.
 */
#include "world/ObjectiveChain.h"

#include "world/RoomGrid.h"

bool ObjectiveChain::IsLocked(int type) const
{
    switch (type) {
        case RoomGrid::Farm:
            return lockFarm;
        case RoomGrid::Hospital:
            return lockHospital;
        case RoomGrid::Juicer:
            return lockJuicer;
        case RoomGrid::Hammock:
            return lockHammock;
        default:
            return false;
    }
}

bool ObjectiveChain::Unlock(int type)
{
    // Indexed by room type, so the order must follow RoomGrid's values; the range check keeps the
    // null entry from being dereferenced.
    bool* locks[] = {nullptr, &lockFarm, &lockHospital, &lockJuicer, &lockHammock};
    if (type < RoomGrid::Farm || type > RoomGrid::Hammock) {
        return false;
    }
    *locks[type] = false;
    return true;
}
