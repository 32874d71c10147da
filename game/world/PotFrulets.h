#pragma once
// The Frulets of the pot: a record per slot of the scene's pool, the free
// slots in the order they are taken, and the names still to give.

#include <array>
#include <deque>
#include <string>
#include <vector>

#include "world/FruletRecord.h"

class GameRandom;

struct PotFrulets {
    static constexpr int capacity = 30;

    std::array<FruletRecord, capacity> slots{};
    std::deque<int> freeSlots;
    std::vector<std::string> names;
    int nextName = 0;

    // A new game: every slot free, in order, and `nameList` shuffled.
    void Begin(std::vector<std::string> nameList, GameRandom& random);

    // The next free slot, now taken; -1 when every slot is in play.
    int TakeSlot();
    void FreeSlot(int slot);
    // The next name in turn; empty while there are none.
    std::string TakeName();
    // The living Frulets' slots in list order.
    std::vector<int> Living() const;

    friend bool operator==(const PotFrulets&, const PotFrulets&) = default;
};
