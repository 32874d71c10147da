#pragma once
// One Frulet: a state machine that idles and wanders on the surface, walks
// the navigation graph to the room it is sent to, works there, grows new
// rooms by planting itself, catches the infection in three stages and dies.

#include <array>
#include <deque>
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "script/Script.h"
#include "world/FruletRecord.h"
#include "world/RoomId.h"

namespace Vantric {
class Entity;
class Model;
}  // namespace Vantric
class BuildingScript;

// The script walks, animates and plays sounds; the rules' state is its
// record, the world's slot it was given at Init.
class FruletScript : public Vantric::Script {
public:
    using enum FruletRecord::State;
    enum Sound {
        AssignSound,
        FailSound,
        BuildingSound,
        BuildSuccessSound,
        AboutToSpawnSound,
        SpawnSound,
        DeathSound,
        FootstepSound,
        HealSound,
        PokeSound,
        GrowMushroomSound,
        SporeCleaningSound,
        JuicerSound,
        HealingSound,
        FarmWorkSound,
        HammockSound,
        soundCount
    };

    // Reseeds the game's random source and makes the bubble icon.
    FruletScript();
    ~FruletScript() override;

    void Init() override;
    void Update() override;
    void Exit() override;

    // Takes the Frulet from the pool into play.
    void Spawn();
    // A continued game: shown as its record left it, once the rooms are.
    void Resume();
    // Orders the Frulet to work in a built room or to plant a building type
    // in an empty one (the world's orders), and sets it walking; false when
    // refused.
    bool AssignTo(RoomId room, bool building, int type);
    // Held by the player: unless it works or plants, it drops its order and
    // idles until it is put down.
    void Hold();
    void Tick(float x);
    void Poke();
    void SetState(int newState, int next);
    void PlaySound(Sound id);

    void HideTargetMarker();
    void ReleaseWorkPlace();
    void SetHighlight(bool on);
    void SetDetectionKey(int key);

    FruletRecord& Record() { return *record; }
    const FruletRecord& Record() const { return *record; }
    // Its slot in the world's Frulets, -1 while it has none.
    int Slot() const { return slot; }

    bool hideBubbleRequest = false;
    std::array<int, 3> floorVal{};
    bool highlighted = false;
    std::shared_ptr<Vantric::Entity> bubble;
    glm::vec3 bubbleOffset{0.29f, 0.38f, 0.0f};
    std::shared_ptr<Vantric::Entity> targetMarker;
    float pitch = 1.0f;
    int voice = 1;

private:
    // Leaves the world's infection ticks.
    void StopTicks();
    // Writes where it stands into its record.
    void KeepPose();
    Vantric::Model* ModelOf() const;
    void Animate(const char* animation, float speed);
    void SetLook(int body, int face);
    void RefreshTextures();
    void SetGrowthShown(int stage, bool shown);
    void ShowBubble(int texture);
    void PlanPath();
    void TakeNextNode();
    void WalkStep(float dt);
    void BuildStep(float dt);
    void EnterRoom();
    void TurnAway(BuildingScript& hospital);
    void ShowWorking(BuildingScript& target, bool firstWorker);
    void WorkStep(float dt);
    void LeaveRoom(bool countsAsWorker);
    void EndBoost();
    // The room's work place this Frulet stands on (0 to 2), or -1.
    int WorkPlace() const;
    BuildingScript* RoomBuilding() const;
    void AddWorkShare(BuildingScript& target, float sign, int adjacency);

    // A continued game, at Init: back in play where its record stood, its
    // place taken, before the first pass steps the rules.
    void Rejoin();
    // Binds the record to the world's slot `index`.
    void TakeSlot(int index);

    int slot = -1;
    // Spawned or resumed, and not yet removed: its record is shown.
    bool inPlay = false;
    // The record until a played world gives it a slot.
    FruletRecord loose;
    FruletRecord* record = &loose;
    int tickId = -1;
    bool pitcherIdle = false;
};
