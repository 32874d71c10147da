/*
 * Keeps two views of the Frulets: slots holds the scene's pool by world slot, and frulets holds
 * the living ones in panel order. Pool Frulets enter through Enlist; SpawnFrulet wakes one, which
 * calls back AddFrulet, and a dying one leaves through RemoveFrulet. Each record's listIndex has
 * to match its row in frulets, so changes to the list renumber it and then tell the listeners.
 * Init has to run before the pool Frulets enlist, because it clears both lists.
 */
#include "frulets/FruletManager.h"

#include <algorithm>

#include "buildings/BuildingManager.h"
#include "buildings/BuildingScript.h"
#include "frulets/FruletScript.h"
#include "scene/Entity.h"
#include "scene/ScriptsHandler.h"
#include "world/GameData.h"
#include "world/GameWorld.h"
#include "world/RoomGrid.h"
#include "world/Tuning.h"

using namespace Vantric;

void FruletManager::Init()
{
    const Tuning tuning = GameWorld::PlayedTuning();
    GameWorld* world = GameWorld::Played();
    // A continued game skips this block, so its economy, names and random source stay as they are.
    if (world != nullptr && !world->settings.continuing) {
        world->economy.Tune(tuning);
        world->economy.Begin();
        world->frulets.Begin(GameData::Strings(GameData::Read("Name List.json")->Root(), "Names"), world->random);
    }
    startingFrulets = tuning.startingFrulets;
    floorVal = {tuning.floorVal[0], tuning.floorVal[1], tuning.floorVal[2]};
    surfaceNodes = GameData::Ints(GameData::Read("Surface Nodes.json")->Root(), "Surface Nodes");
    slots.clear();
    frulets.clear();
    if (world != nullptr) {
        // The callback captures this, so Exit has to end the subscription.
        world->roomDeleting.Subscribe([this](int key) { EvictRoom(key); }, roomDeletingId);
    }
}

void FruletManager::Update()
{
    const GameWorld* world = GameWorld::Played();
    const bool continuing = world != nullptr && world->settings.continuing;
    // Runs once per play and does not wait for active, so a continued game's Frulets are shown
    // before the manager is switched on.
    if (!resumed) {
        resumed = true;
        if (continuing) {
            ResumeFrulets();
            listChanged.Invoke();
        }
    }
    if (!active) {
        return;
    }
    if (firstUpdate) {
        // A continued game's Frulets are listed and shown already.
        for (int i = 0; !continuing && i < startingFrulets; ++i) {
            SpawnFrulet();
        }
        listChanged.Invoke();
        firstUpdate = false;
    }
    // This comes after the first spawns, otherwise the empty list of a new game would count as
    // lost. An empty list while a scene change is pending is no loss either.
    if (frulets.empty() && ScriptsHandler::GetInstance()->pendingScene.empty()) {
        if (GamePhase* phase = GameWorld::PlayedPhase()) {
            phase->lost = true;
        }
    }
}

void FruletManager::Exit()
{
    if (GameWorld* world = GameWorld::Played()) {
        world->roomDeleting.Unsubscribe(roomDeletingId);
    }
    frulets.clear();
    slots.clear();
    // Both flags are armed again so that the next play spawns or resumes afresh.
    firstUpdate = true;
    resumed = false;
}

// The new entry's index in slots is the Frulet's world slot, so entries must not be removed or
// reordered while the scene runs.
int FruletManager::Enlist(FruletScript& frulet)
{
    if (static_cast<int>(slots.size()) >= PotFrulets::capacity) {
        return -1;
    }
    slots.push_back(&frulet);
    frulet.floorVal = floorVal;
    const int slot = static_cast<int>(slots.size()) - 1;
    // A continued game lists its living Frulets in their order as they come.
    const GameWorld* world = GameWorld::Played();
    if (world != nullptr && world->settings.continuing &&
        world->frulets.slots[static_cast<std::size_t>(slot)].Listed()) {
        const int row = world->frulets.slots[static_cast<std::size_t>(slot)].listIndex;
        // Finds the first listed Frulet with a higher saved row and inserts before it: with rows 0
        // and 2 present, row 1 lands between them. The newcomer's own Slot is set only after this
        // returns, so its row is read through the local slot.
        const auto at = std::ranges::find_if(frulets, [&](const std::shared_ptr<Vantric::Entity>& entity) {
            return world->frulets.slots[static_cast<std::size_t>(entity->GetComponent<FruletScript>()->Slot())]
                       .listIndex > row;
        });
        frulets.insert(at, frulet.owner);
    }
    return slot;
}

void FruletManager::ResumeFrulets()
{
    for (const auto& entity : frulets) {
        entity->GetComponent<FruletScript>()->Resume();
    }
}

void FruletManager::SpawnFrulet()
{
    GameWorld* world = GameWorld::Played();
    const bool floorTwoOpen = world != nullptr && world->health.FloorOpen(2);
    // While floor two is closed, the eighth living Frulet is the last that can come.
    if (world == nullptr || (!floorTwoOpen && LivingCount() >= 8)) {
        return;
    }
    const int slot = world->frulets.TakeSlot();
    // The world may hand out a slot that has no Frulet in the scene's pool; it is given back.
    if (slot < 0 || slot >= static_cast<int>(slots.size())) {
        world->frulets.FreeSlot(slot);
        return;
    }
    FruletScript* frulet = slots[static_cast<std::size_t>(slot)];
    frulet->floorVal = floorVal;
    // Spawn adds the Frulet to the list, so the count sent below already includes it.
    frulet->Spawn();
    world->fruletSpawned.Invoke(LivingCount());
}

void FruletManager::RemoveFrulet(int entityId)
{
    auto it = std::ranges::find_if(frulets, [&](const auto& entity) { return entity->id == entityId; });
    // An id that is not in the list is ignored, so a second removal changes nothing.
    if (it == frulets.end()) {
        return;
    }
    const int index = static_cast<int>(it - frulets.begin());
    // Sent before the erase, so the index still names the leaving Frulet's row.
    rowRemoved.Invoke(index);
    if (GameWorld* world = GameWorld::Played()) {
        world->frulets.FreeSlot((*it)->GetComponent<FruletScript>()->Slot());
    }
    frulets.erase(it);
    // Rows after the erased one moved up, so the saved rows are written again to match.
    for (std::size_t i = 0; i < frulets.size(); ++i) {
        frulets[i]->GetComponent<FruletScript>()->Record().listIndex = static_cast<int>(i);
    }
    listChanged.Invoke();
}

void FruletManager::AddFrulet(FruletScript& frulet)
{
    frulets.push_back(frulet.owner);
    frulet.Record().listIndex = static_cast<int>(frulets.size()) - 1;
    if (GameWorld* world = GameWorld::Played(); world != nullptr && !world->frulets.names.empty()) {
        frulet.Record().fruletName = world->frulets.TakeName();
    }
    listChanged.Invoke();
}

void FruletManager::EvictRoom(int key)
{
    BuildingManager* buildings = BuildingManager::Peek();
    const BuildingScript* building = buildings != nullptr ? buildings->Room(key) : nullptr;
    const bool juicer = building != nullptr && building->type == RoomGrid::Juicer;
    // The copy keeps the loop steady whatever a state change does to the list, and it shares
    // ownership, so juicerWorker stays valid through RemoveFrulet.
    const auto living = frulets;
    FruletScript* juicerWorker = nullptr;
    for (const auto& entity : living) {
        FruletScript* frulet = entity->GetComponent<FruletScript>();
        if (frulet->Record().room != key) {
            continue;
        }
        if (juicer) {
            juicerWorker = frulet;
            break;
        }
        // The state changes before the room is cleared, because leaving Work frees the place and
        // the work share by the room still in the record.
        frulet->SetState(FruletScript::Idle, FruletScript::Wander);
        frulet->Record().room = 0;
        frulet->HideTargetMarker();
    }
    if (juicerWorker != nullptr) {
        // The Juicer's Frulet goes with it: out of the list, back to the pool.
        juicerWorker->SetState(FruletScript::Removed, FruletScript::Idle);
        juicerWorker->HideTargetMarker();
        juicerWorker->Record().room = 0;
        buildings->JuiceBelow(key, false);
        RemoveFrulet(juicerWorker->owner->id);
    }
}

int FruletManager::RandomSurfaceNode() const
{
    if (surfaceNodes.empty()) {
        return 0;
    }
    GameWorld* world = GameWorld::Played();
    // A single node is returned at once, since the division below would be by zero.
    if (surfaceNodes.size() == 1 || world == nullptr) {
        return surfaceNodes.front();
    }
    // Splits the random range into equal steps, one per index. If max were 32767, 1000 nodes would
    // give a step of 32 and a top index of 1023, which the min cuts to 999. The max keeps the step
    // above zero when there are more nodes than numbers.
    const int step = GameRandom::max / static_cast<int>(surfaceNodes.size() - 1);
    const std::size_t index = static_cast<std::size_t>(world->random.Next() / std::max(step, 1));
    return surfaceNodes[std::min(index, surfaceNodes.size() - 1)];
}
