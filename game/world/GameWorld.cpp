/*
 * Carries out a Frulet's orders by keeping its record and the rooms' place marks in step. Each
 * order is fully checked before anything changes; then the old place is released, the record
 * rewritten and the new place taken.
 */
#include "world/GameWorld.h"

#include <cstddef>

GameWorld::~GameWorld()
{
    // Another world may have been made the played one since, and destroying this one must not
    // clear it.
    if (played == this) {
        played = nullptr;
    }
}

Tuning GameWorld::PlayedTuning() { return Tuning::Read(Tuning::FileFor(played != nullptr && played->phase.hardMode)); }

bool GameWorld::SendToWork(FruletRecord& frulet, RoomId room)
{
    const RoomRecord& target = rooms.Record(room);
    if (!room.Valid() || !target.Built()) {
        return false;
    }
    RoomPlaces& places = rooms.Places(room);
    // The free place is looked for before the old one is released, so a Frulet's own place does
    // not count as free.
    const int place = places.FreeWorkPlace(target.twoWorkers);
    if (place < 0) {
        return false;
    }
    // This must come before the record is rewritten, since it finds the old place from the
    // record's room and node.
    ReleasePlace(frulet);
    frulet.room = room.key;
    frulet.buildType = -1;
    frulet.targetNode = places.jobNodes[static_cast<std::size_t>(place)];
    // Job places are marked one above their index in jobNodes, so jobNodes[0] is taken as place 1.
    places.Take(place + 1);
    return true;
}

bool GameWorld::SendToPlant(FruletRecord& frulet, RoomId room, int type)
{
    if (!room.Valid() || rooms.Record(room).Built() || !health.FloorOpen(room.Floor()) || objectives.IsLocked(type) ||
        rooms.IsRock(room.key)) {
        return false;
    }
    RoomPlaces& places = rooms.Places(room);
    if (places.taken[RoomPlaces::site]) {
        return false;
    }
    ReleasePlace(frulet);
    frulet.room = room.key;
    frulet.buildType = type;
    frulet.targetNode = places.siteNode;
    places.Take(RoomPlaces::site);
    return true;
}

void GameWorld::ReleasePlace(const FruletRecord& frulet)
{
    if (frulet.room != 0 && frulet.targetNode >= 0) {
        rooms.Places(RoomId::Of(frulet.room)).Release(frulet.targetNode);
    }
}
