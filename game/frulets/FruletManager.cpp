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
    if (GameWorld* world = GameWorld::Played()) {
        world->economy.Tune(tuning);
        if (!world->settings.continuing) {
            world->economy.Begin();
        }
    }
    startingFrulets = tuning.startingFrulets;
    floorVal = {tuning.floorVal[0], tuning.floorVal[1], tuning.floorVal[2]};
    surfaceNodes = GameData::Ints(GameData::Read("Surface Nodes.json")->Root(), "Surface Nodes");
    names = GameData::Strings(GameData::Read("Name List.json")->Root(), "Names");
    if (GameWorld* world = GameWorld::Played()) {
        world->random.Shuffle(names.begin(), names.end());
    }
    nextName = 0;
}

void FruletManager::Update()
{
    if (!active) {
        return;
    }
    if (firstUpdate) {
        for (int i = 0; i < startingFrulets; ++i) {
            SpawnFrulet();
        }
        if (BuildingManager* buildings = BuildingManager::Peek()) {
            buildings->FruletListChanged();
        }
        firstUpdate = false;
    }
    if (frulets.empty() && ScriptsHandler::GetInstance()->pendingScene.empty()) {
        if (GamePhase* phase = GameWorld::PlayedPhase()) {
            phase->lost = true;
        }
    }
}

void FruletManager::Exit()
{
    frulets.clear();
    pool.clear();
    firstUpdate = true;
}

void FruletManager::SpawnFrulet()
{
    const GameWorld* world = GameWorld::Played();
    const bool floorTwoOpen = world != nullptr && world->health.FloorOpen(2);
    if (pool.empty() || (!floorTwoOpen && LivingCount() >= 8)) {
        return;
    }
    FruletScript* frulet = pool.front();
    pool.pop_front();
    frulet->floorVal = floorVal;
    frulet->Spawn();
    if (GameWorld* world = GameWorld::Played()) {
        world->fruletSpawned.Invoke(LivingCount());
    }
}

void FruletManager::RemoveFrulet(int entityId)
{
    auto it = std::ranges::find_if(frulets, [&](const auto& entity) { return entity->id == entityId; });
    if (it == frulets.end()) {
        return;
    }
    const int index = static_cast<int>(it - frulets.begin());
    if (BuildingManager* buildings = BuildingManager::Peek()) {
        if (buildings->selectedFrulet > index) {
            --buildings->selectedFrulet;
        } else if (buildings->selectedFrulet == index) {
            buildings->selectedFrulet = -1;
        } else if (buildings->selectedFrulet < 0) {
            buildings->droppedIndices.push_back(index);
        }
        buildings->FruletListChanged();
    }
    pool.push_back((*it)->GetComponent<FruletScript>());
    frulets.erase(it);
    for (std::size_t i = 0; i < frulets.size(); ++i) {
        frulets[i]->GetComponent<FruletScript>()->listIndex = static_cast<int>(i);
    }
}

void FruletManager::AddFrulet(FruletScript& frulet)
{
    frulets.push_back(frulet.owner);
    frulet.listIndex = static_cast<int>(frulets.size()) - 1;
    if (BuildingManager* buildings = BuildingManager::Peek()) {
        buildings->FruletListChanged();
    }
    if (names.empty()) {
        return;
    }
    if (nextName >= static_cast<int>(names.size())) {
        nextName = 0;
    }
    frulet.fruletName = names[nextName];
    nextName = (nextName + 1) % static_cast<int>(names.size());
}

void FruletManager::EvictRoom(int key)
{
    BuildingManager* buildings = BuildingManager::Peek();
    const BuildingScript* building = buildings != nullptr ? buildings->Room(key) : nullptr;
    const bool juicer = building != nullptr && building->type == RoomGrid::Juicer;
    const auto living = frulets;
    FruletScript* juicerWorker = nullptr;
    for (const auto& entity : living) {
        FruletScript* frulet = entity->GetComponent<FruletScript>();
        if (frulet->room != key) {
            continue;
        }
        if (juicer) {
            juicerWorker = frulet;
            break;
        }
        frulet->SetState(FruletScript::Idle, FruletScript::Wander);
        frulet->room = 0;
        frulet->HideTargetMarker();
    }
    if (juicerWorker != nullptr) {
        // The Juicer's Frulet goes with it: out of the list, back to the pool.
        juicerWorker->SetState(FruletScript::Removed, FruletScript::Idle);
        juicerWorker->HideTargetMarker();
        juicerWorker->room = 0;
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
    if (surfaceNodes.size() == 1 || world == nullptr) {
        return surfaceNodes.front();
    }
    const int step = GameRandom::max / static_cast<int>(surfaceNodes.size() - 1);
    const std::size_t index = static_cast<std::size_t>(world->random.Next() / std::max(step, 1));
    return surfaceNodes[std::min(index, surfaceNodes.size() - 1)];
}
