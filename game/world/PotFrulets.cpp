/*
 * Hands out slots and names for new Frulets and lists those in play. Free slots form a queue,
 * taken at the front and returned at the back, while names are dealt in turn from a list shuffled
 * once by Begin. Begin has to run first, since the queue starts empty.
 */
#include "world/PotFrulets.h"

#include <algorithm>

#include "world/GameRandom.h"

void PotFrulets::Begin(std::vector<std::string> nameList, GameRandom& random)
{
    slots.fill(FruletRecord{});
    freeSlots.clear();
    for (int i = 0; i < capacity; ++i) {
        freeSlots.push_back(i);
    }
    names = std::move(nameList);
    random.Shuffle(names.begin(), names.end());
    nextName = 0;
}

int PotFrulets::TakeSlot()
{
    if (freeSlots.empty()) {
        return -1;
    }
    const int slot = freeSlots.front();
    freeSlots.pop_front();
    return slot;
}

void PotFrulets::FreeSlot(int slot)
{
    // A slot queued twice would be handed to two Frulets, so a repeated or out-of-range one is
    // ignored. The record itself is not cleared here.
    if (slot >= 0 && slot < capacity && std::ranges::find(freeSlots, slot) == freeSlots.end()) {
        freeSlots.push_back(slot);
    }
}

std::string PotFrulets::TakeName()
{
    if (names.empty()) {
        return {};
    }
    // nextName can be set from outside, so a value beyond the list starts again at 0.
    if (nextName < 0 || nextName >= static_cast<int>(names.size())) {
        nextName = 0;
    }
    std::string name = names[static_cast<std::size_t>(nextName)];
    // After the last name the list starts over, so names can repeat.
    nextName = (nextName + 1) % static_cast<int>(names.size());
    return name;
}

std::vector<int> PotFrulets::Living() const
{
    std::vector<int> living;
    for (int i = 0; i < capacity; ++i) {
        if (slots[static_cast<std::size_t>(i)].Listed()) {
            living.push_back(i);
        }
    }
    // Slots are reused, so their order says nothing of the list; listIndex decides.
    std::ranges::sort(living, {}, [this](int slot) { return slots[static_cast<std::size_t>(slot)].listIndex; });
    return living;
}
