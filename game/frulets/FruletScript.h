#pragma once
// One Frulet: a state machine that idles and wanders on the surface, walks
// the navigation graph to the room it is sent to, works there, grows new
// rooms by planting itself, catches the infection in three stages and dies.

#include <array>
#include <deque>
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "buildings/BuildingManager.h"
#include "script/Script.h"

namespace Vantric {
class Entity;
class Model;
}  // namespace Vantric
class BuildingScript;

class FruletScript : public Vantric::Script {
public:
    enum State { Idle = 0, Walk = 1, Build = 2, Wander = 3, Work = 4, Removed = 5, Dying = 6, Spawning = 7, Won = 8 };
    using RoomNodes = Vantric::BuildingManager::RoomNodes;

    // Reseeds the game's random source and makes the bubble icon.
    FruletScript();
    ~FruletScript() override;

    void Init() override;
    void Update() override;
    void Exit() override;

    // Takes the Frulet from the pool into play.
    void Spawn();
    bool AssignTo(int fruletId, RoomNodes nodes, bool building, int code);
    void Tick(float x);
    void Poke();
    void SetState(int newState, int next);
    void PlaySound(int id);

    void HideTargetMarker();
    void ReleaseWorkPlace();
    void SetHighlight(bool on);
    void SetDetectionKey(int key);

    bool hideBubbleRequest = false;
    float timer = 0.0f;
    int currentNode = -1;
    int nextNode = 0;
    int infectionStage = 0;
    std::deque<int> path;
    int assignListenerId = -1;
    int tickListenerId = -1;
    float farmVal = 0.0f;
    float alcoveVal = 0.0f;
    float juicerVal = 0.0f;
    std::array<int, 3> floorVal{};
    int deathCounter = 0;
    float healProgress = 0.0f;
    float juiceProgress = 0.0f;
    float boostTimer = 0.0f;
    bool inHospital = false;
    bool building = false;
    bool highlighted = false;
    bool alive = false;
    std::shared_ptr<Vantric::Entity> bubble;
    glm::vec3 bubbleOffset{0.29f, 0.38f, 0.0f};
    std::shared_ptr<Vantric::Entity> targetMarker;
    float pitch = 1.0f;
    std::string fruletName = "Default Frulet";
    float moveSpeed = 0.75f;
    int targetNode = -1;
    int room = 0;
    int workKind = -1;
    int state = Spawning;
    int nextState = 0;
    int listIndex = 0;
    int voice = 1;

private:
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
    void WorkStep(float dt);
    void LeaveRoom(bool countsAsWorker);
    void EndBoost();
    // The room's work place this Frulet stands on (0 to 2), or -1.
    int WorkPlace() const;
    BuildingScript* RoomBuilding() const;
    void AddWorkShare(BuildingScript& target, float sign, int adjacency);

    int adjacencyAtEntry = 0;
    bool pitcherIdle = false;
};
