#include "frulets/FruletScript.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/glm.hpp>

#include "audio/AudioManagerScript.h"
#include "audio/AudioSource.h"
#include "buildings/BuildingManager.h"
#include "buildings/BuildingScript.h"
#include "buildings/HospitalScript.h"
#include "core/GameEngine.h"
#include "core/ResourceManager.h"
#include "frulets/FruletManager.h"
#include "nav/Graph.h"
#include "nav/Node.h"
#include "progression/ProgressionManager.h"
#include "render/Model.h"
#include "render/ParticleSystem.h"
#include "render/Texture3D.h"
#include "scene/Entity.h"
#include "scene/Transform.h"
#include "script/SimpleDetectScript.h"
#include "world/GameWorld.h"
#include "world/RoomGrid.h"
#include "world/RoomId.h"

using namespace Vantric;

namespace {

// The next number of the played world's random source; 0 without one.
int PlayedRandom()
{
    GameWorld* world = GameWorld::Played();
    return world != nullptr ? world->random.Next() : 0;
}

// The played world's room economy; null without one.
PotEconomy* Economy()
{
    GameWorld* world = GameWorld::Played();
    return world != nullptr ? &world->economy : nullptr;
}

constexpr const char* animations[15] = {"FrutletPlant.FBX",      "FrutletBase.FBX",      "FrutletWalk.FBX",
                                        "FrutletWork.FBX",       "FrutletDeath.FBX",     "FrutletIdle.FBX",
                                        "FrutletVenusIn.FBX",    "FrutletPitcherIn.FBX", "FrutletPitcherIdle.FBX",
                                        "FrutletPitcherOut.FBX", "FrutletWorkLily.FBX",  "FrutletSpawn.FBX",
                                        "FrutletMelonIn.FBX",    "FrutletMelonIdle.FBX", "FrutletWin.FBX"};

struct SoundEntry {
    const char* clip;
    enum { Script, OwnLooped, Own } how;
    float volume;
    bool pitched;
};
constexpr SoundEntry sounds[FruletScript::soundCount] = {{"assign_success.ogg", SoundEntry::Script, 0.3f, true},
                                                         {"fail.ogg", SoundEntry::Script, 0.3f, false},
                                                         {"building.ogg", SoundEntry::OwnLooped, 4.0f, false},
                                                         {"build_success.ogg", SoundEntry::Script, 1.0f, false},
                                                         {"about_to_spawn.ogg", SoundEntry::Script, 0.3f, false},
                                                         {"spawn.ogg", SoundEntry::Own, 0.3f, false},
                                                         {"death.ogg", SoundEntry::Own, 4.0f, true},
                                                         {"footstep.ogg", SoundEntry::OwnLooped, 2.0f, false},
                                                         {"heal.ogg", SoundEntry::Own, 5.0f, false},
                                                         {"poke.ogg", SoundEntry::Own, 14.0f, true},
                                                         {"grow_a_mushroom.ogg", SoundEntry::Own, 10.0f, true},
                                                         {"sporeCleaning.ogg", SoundEntry::OwnLooped, 0.5f, false},
                                                         {"juicer.ogg", SoundEntry::OwnLooped, 13.0f, false},
                                                         {"healing.ogg", SoundEntry::OwnLooped, 1.8f, false},
                                                         {"footstep_v3.ogg", SoundEntry::OwnLooped, 5.0f, false},
                                                         {"hammock.ogg", SoundEntry::OwnLooped, 1.7f, false}};

constexpr float walkAnimationSpeed = 2.7f;
// Idle time a held Frulet is kept at, so it does not wander off the hand.
constexpr float heldIdleTime = 1.0f;

std::string FruletTexture(const std::string& file)
{
    return ResourceManager::GetFolder(ResourceFolder::GameModels) + "FrutletUnwrapped/" + file;
}

std::string Body(int n) { return "FrutletTexture" + std::to_string(n) + ".DDS"; }
std::string Face(int n) { return "FrutletFace" + std::to_string(n) + ".dds"; }

}  // namespace

FruletScript::FruletScript() : Script(false)
{
    if (GameWorld* world = GameWorld::Played()) {
        world->random.ReseedFromTime();
    }
    bubble = std::make_shared<Entity>("", false);
    Transform* transform = bubble->AddComponent<Transform>(false);
    transform->scale = {0.4f, 0.32f, 1.0f};
    bubble->AddComponent<Texture3D>();
}

FruletScript::~FruletScript() { StopTicks(); }

void FruletScript::StopTicks()
{
    if (GameWorld* world = GameWorld::Played()) {
        Vantric::ReleaseSubscription(world->ticked, tickId);
    }
}

Model* FruletScript::ModelOf() const { return owner ? owner->GetComponent<Model>() : nullptr; }

void FruletScript::Init()
{
    if (Model* model = ModelOf()) {
        model->SetDisplayed(false);
        model->speed = walkAnimationSpeed;
    }
    if (ParticleSystem* particles = owner->GetComponent<ParticleSystem>()) {
        particles->SetDisplayed(particles->particleKind, false);
    }
    alive = false;
    if (FruletManager* manager = FruletManager::Peek()) {
        manager->pool.push_back(this);
    }
    StopTicks();
    if (GameWorld* world = GameWorld::Played()) {
        world->ticked.Subscribe([this](float x) { Tick(x); }, tickId);
    }
    if (AudioSource* audio = owner->GetComponent<AudioSource>()) {
        audio->Stop();
        pitch = 0.85f + 0.39999998f * static_cast<float>(PlayedRandom()) / 32767.0f;
        voice = PlayedRandom() % 5 + 1;
    }
}

void FruletScript::Exit()
{
    StopTicks();
    if (Node* node = Graph::GetInstance()->GetNode(currentNode)) {
        node->occupied = false;
    }
    currentNode = -1;
    nextNode = 0;
    infectionStage = 0;
    inHospital = building = highlighted = false;
    state = Idle;
    room = 0;
    targetNode = -1;
    alive = true;
}

void FruletScript::Spawn()
{
    for (int stage = 1; stage <= 3; ++stage) {
        SetGrowthShown(stage, false);
    }
    Model* model = ModelOf();
    if (model != nullptr) {
        for (const char* animation : animations) {
            model->SelectModelType(animation);
            RefreshTextures();
        }
        model->color = {1.0f, 1.0f, 1.0f, 1.0f};
        model->SetDisplayed(true);
    }
    alive = true;
    SetDetectionKey(-999);
    PlaySound(AboutToSpawnSound);
    SetState(Spawning, Idle);
    FruletManager* manager = FruletManager::Peek();
    manager->AddFrulet(*this);
    currentNode = manager->RandomSurfaceNode();
    if (const Node* node = Graph::GetInstance()->GetNode(currentNode)) {
        Transform* transform = owner->GetComponent<Transform>();
        transform->position = node->position;
        transform->velocity = glm::vec3(0.0f);
    }
    Animate("FrutletSpawn.FBX", 1.0f);
    path.clear();
    nextNode = 0;
    deathCounter = 0;
    healProgress = 0.0f;
    room = 0;
    moveSpeed = 0.9f;
}

void FruletScript::Update()
{
    if (!alive) {
        return;
    }
    const float dt = Vantric::GameEngine::GetInstance()->CappedDeltaTime();
    if (hideBubbleRequest) {
        HideTargetMarker();
        hideBubbleRequest = false;
    }
    const Transform* transform = owner->GetComponent<Transform>();
    bubble->GetComponent<Transform>()->position = transform->position + bubbleOffset;

    switch (state) {
        case Walk:
            WalkStep(dt);
            break;
        case Build:
            BuildStep(dt);
            break;
        case Wander:
            timer = static_cast<float>(PlayedRandom()) / 8191.75f + 1.0f;
            if (const FruletManager* manager = FruletManager::Peek()) {
                targetNode = manager->RandomSurfaceNode();
            }
            PlanPath();
            TakeNextNode();
            SetState(Walk, Idle);
            PlaySound(FootstepSound);
            break;
        case Work:
            WorkStep(dt);
            break;
        case Removed:
            bubble->GetComponent<Texture3D>()->SetRender(false);
            if (Model* model = ModelOf()) {
                model->SetDisplayed(false);
            }
            alive = false;
            SetState(Idle, Wander);
            owner->GetComponent<Transform>()->position.y = 50.0f;
            break;
        case Dying:
            if (timer <= 0.0f) {
                SetState(Removed, Idle);
            } else {
                timer -= dt;
            }
            break;
        case Spawning:
            if (const Model* model = ModelOf(); model == nullptr || !model->playing) {
                SetDetectionKey(3);
                SetState(Idle, Wander);
            }
            break;
        case Won:
            break;
        case Idle:
            workKind = -1;
            timer -= dt;
            if (timer <= 0.0f) {
                SetState(Wander, Idle);
            }
            break;
    }
    if (boostTimer > 0.0f) {
        boostTimer -= dt;
        if (boostTimer <= 0.0f) {
            EndBoost();
        }
    }
}

void FruletScript::Animate(const char* animation, float speed)
{
    if (Model* model = ModelOf()) {
        model->SelectModelType(animation);
        model->speed = speed;
    }
}

void FruletScript::SetLook(int body, int face)
{
    Model* model = ModelOf();
    if (model == nullptr) {
        return;
    }
    model->SetCustomTexture(FruletTexture(Body(body)), 0, 0, true);
    model->SetCustomTexture(FruletTexture(Body(body)), 7, 0, true);
    model->SetCustomTexture(FruletTexture(Face(face)), 8, 0, true);
}

void FruletScript::RefreshTextures()
{
    static constexpr int bodies[4] = {1, 1, 2, 3};
    static constexpr int faces[4] = {1, 2, 2, 3};
    const int stage = std::clamp(infectionStage, 0, 3);
    for (int k = 1; k <= 3; ++k) {
        SetGrowthShown(k, k <= stage);
    }
    SetLook(bodies[stage], faces[stage]);
}

void FruletScript::SetGrowthShown(int stage, bool shown)
{
    if (Model* model = ModelOf()) {
        for (const char* animation : animations) {
            model->SetMeshVisible(animation, stage, shown);
        }
    }
}

void FruletScript::ShowBubble(int texture)
{
    Texture3D* picture = bubble->GetComponent<Texture3D>();
    picture->SetImage(1, FruletManager::bubbleTextures[texture]);
    picture->SetRender(true);
}

void FruletScript::HideTargetMarker()
{
    if (targetMarker) {
        if (Texture3D* texture = targetMarker->GetComponent<Texture3D>()) {
            texture->SetRender(false);
        }
        targetMarker.reset();
    }
    bubble->GetComponent<Texture3D>()->SetRender(false);
}

void FruletScript::SetHighlight(bool on)
{
    highlighted = on;
    if (Model* model = ModelOf()) {
        model->SetEmissiveActive(on);
    }
}

void FruletScript::SetDetectionKey(int key)
{
    if (SimpleDetectScript* detect = owner->GetComponent<SimpleDetectScript>()) {
        detect->detectionKey = key;
    }
}

void FruletScript::PlaySound(Sound id)
{
    AudioSource* audio = owner ? owner->GetComponent<AudioSource>() : nullptr;
    if (audio == nullptr || id < 0 || id >= soundCount) {
        return;
    }
    std::string clip = sounds[id].clip;
    if ((id == AssignSound || id == PokeSound) && voice > 1) {
        clip.insert(clip.size() - 4, std::to_string(voice));
    }
    const float soundPitch = sounds[id].pitched ? pitch : 1.0f;
    const glm::vec3 position = owner->GetComponent<Transform>()->position;
    switch (sounds[id].how) {
        case SoundEntry::Script:
            if (AudioManagerScript* game = AudioManagerScript::Peek()) {
                game->PlaySfx(clip, sounds[id].volume, soundPitch);
            }
            break;
        case SoundEntry::OwnLooped:
            audio->PlayLoop(clip, true, position, sounds[id].volume, soundPitch);
            break;
        case SoundEntry::Own:
            audio->PlayOnce(clip, 0, true, position, sounds[id].volume, soundPitch);
            break;
    }
}

void FruletScript::PlanPath() { path = Graph::GetInstance()->FindPath(nextNode, targetNode); }

void FruletScript::TakeNextNode()
{
    if (!path.empty()) {
        nextNode = path.back();
        path.pop_back();
    }
}

void FruletScript::SetState(int newState, int next)
{
    if (state == Work && newState != Work) {
        LeaveRoom(true);
    }
    state = newState;
    nextState = next;
    switch (newState) {
        case Idle:
            Animate("FrutletIdle.FBX", walkAnimationSpeed);
            RefreshTextures();
            break;
        case Walk:
            Animate("FrutletWalk.FBX", walkAnimationSpeed);
            RefreshTextures();
            break;
        case Work:
            EnterRoom();
            break;
        case Dying: {
            BuildingManager* buildings = BuildingManager::Peek();
            if (buildings != nullptr && room != 0 && currentNode >= 0) {
                buildings->ReleasePlace(room, currentNode);
            }
            // On its way, the place it was sent to is still taken.
            ReleaseWorkPlace();
            PlaySound(DeathSound);
            Animate("FrutletDeath.FBX", 1.0f);
            SetLook(std::clamp(infectionStage, 1, 3), 5);
            if (FruletManager* manager = FruletManager::Peek()) {
                manager->RemoveFrulet(owner->id);
            }
            SetDetectionKey(-999);
            HideTargetMarker();
            break;
        }
        case Won:
            Animate("FrutletWin.FBX", walkAnimationSpeed);
            SetLook(1, 7);
            for (int k = 1; k <= 3; ++k) {
                SetGrowthShown(k, false);
            }
            owner->GetComponent<Transform>()->velocity = glm::vec3(0.0f);
            if (AudioSource* audio = owner->GetComponent<AudioSource>()) {
                audio->Stop();
            }
            break;
        default:
            break;
    }
    bubble->GetComponent<Texture3D>()->SetRender(state == Walk && targetNode >= 0 && room != 0);
}

void FruletScript::ReleaseWorkPlace()
{
    if (room != 0 && targetNode >= 0) {
        if (BuildingManager* buildings = BuildingManager::Peek()) {
            buildings->ReleasePlace(room, targetNode);
        }
    }
}

void FruletScript::Hold()
{
    if (state == Idle) {
        // It idles as long as it is held.
        timer = std::max(timer, heldIdleTime);
        return;
    }
    if (state != Walk && state != Wander) {
        return;
    }
    ReleaseWorkPlace();
    room = 0;
    buildType = -1;
    path.clear();
    timer = heldIdleTime;
    SetState(Idle, Wander);
    if (AudioSource* audio = owner->GetComponent<AudioSource>()) {
        audio->Stop();
    }
}

bool FruletScript::AssignTo(int fruletId, RoomNodes nodes, bool build, int code)
{
    if (!owner || fruletId != owner->id) {
        return true;
    }
    BuildingManager* buildings = BuildingManager::Peek();
    const RoomId id = RoomId::Of(code);
    const int key = id.key;
    if (build && buildings->IsBuilt(key)) {
        return false;
    }
    if (state == Work) {
        if (workKind == RoomGrid::Juicer) {
            return false;
        }
        const int previousRoom = room;
        SetState(Idle, Walk);
        timer = 0.0f;
        if (key == previousRoom) {
            room = 0;
            buildType = -1;
            HideTargetMarker();
            return false;
        }
    } else if (state != Idle && state != Walk && state != Wander) {
        return false;
    }

    auto fail = [&] {
        PlaySound(FailSound);
        hideBubbleRequest = true;
        if (!build) {
            room = 0;
            buildType = -1;
        }
        return false;
    };
    if (!build) {
        const BuildingScript* target = buildings->Room(key);
        if (target == nullptr) {
            return fail();
        }
        const int place = nodes.FreeWorkPlace(target->Record().twoWorkers);
        if (place < 0) {
            return fail();
        }
        ReleaseWorkPlace();
        room = key;
        buildType = -1;
        targetNode = nodes.jobNodes[static_cast<std::size_t>(place)];
        buildings->TakePlace(key, place + 1);
        PlanPath();
        TakeNextNode();
        SetState(Walk, Work);
        PlaySound(AssignSound);
        PlaySound(FootstepSound);
        ShowBubble(target->type + 1);
        return true;
    }
    const GameWorld* world = GameWorld::Played();
    const ProgressionManager* progression = ProgressionManager::Peek();
    if (nodes.taken[RoomPlaces::site] || world == nullptr || !world->health.FloorOpen(id.Floor()) ||
        (progression != nullptr && progression->IsLocked(RoomGrid::TypeOf(code))) || buildings->IsRockRoom(key)) {
        return fail();
    }
    ReleaseWorkPlace();
    room = key;
    buildType = RoomGrid::TypeOf(code);
    targetNode = nodes.siteNode;
    buildings->TakePlace(key, RoomPlaces::site);
    PlanPath();
    TakeNextNode();
    SetState(Walk, Build);
    PlaySound(AssignSound);
    PlaySound(FootstepSound);
    ShowBubble(0);
    return true;
}

void FruletScript::WalkStep(float dt)
{
    Transform* transform = owner->GetComponent<Transform>();
    const Node* node = Graph::GetInstance()->GetNode(nextNode);
    if (node == nullptr) {
        SetState(Idle, Wander);
        return;
    }
    glm::vec3 offset = node->position - transform->position;
    if (glm::dot(offset, offset) < 0.001f) {
        transform->position = node->position;
        currentNode = nextNode;
        if (path.empty()) {
            SetState(nextState, 0);
            if (state != Work) {
                if (AudioSource* audio = owner->GetComponent<AudioSource>()) {
                    audio->Stop();
                }
            }
            return;
        }
        TakeNextNode();
        node = Graph::GetInstance()->GetNode(nextNode);
        if (node == nullptr) {
            return;
        }
        offset = node->position - transform->position;
    }
    const float length = std::sqrt(glm::dot(offset, offset));
    if (length <= 0.0f) {
        return;
    }
    const glm::vec3 direction = offset / length;
    constexpr float twoPi = 2.0f * std::numbers::pi_v<float>;
    float desired = std::acos(std::clamp(direction.z, -1.0f, 1.0f));
    if (direction.x < 0.0f) {
        desired = -desired;
    }
    float& yaw = transform->rotation.y;
    if (yaw < 0.0f) {
        yaw += twoPi;
    } else if (yaw > twoPi) {
        yaw -= twoPi;
    }
    float error = yaw - desired;
    if (error > std::numbers::pi_v<float>) {
        error -= twoPi;
    }
    const float turn = std::min(std::abs(error), 0.1f);
    yaw += error > 0.0f ? -turn : turn;
    if (std::abs(error) >= 0.5f) {
        return;
    }
    // Never overshoot the node within one frame.
    transform->position += direction * std::min(moveSpeed * dt, length);
}

void FruletScript::BuildStep(float dt)
{
    BuildingManager* buildings = BuildingManager::Peek();
    auto site = buildings->buildingsByCode.find(RoomId{room}.Code(buildType));
    BuildingScript* target = site != buildings->buildingsByCode.end() ? site->second : nullptr;
    if (!building) {
        if (room == 0 || target == nullptr || buildings->IsBuilt(room)) {
            SetState(Idle, Wander);
            return;
        }
        HideTargetMarker();
    }
    if (target->Record().buildState == RoomRecord::NotBuilt) {
        building = true;
        if (Node* node = Graph::GetInstance()->GetNode(currentNode)) {
            node->occupied = true;
        }
        if (ParticleSystem* particles = owner->GetComponent<ParticleSystem>()) {
            particles->SetDisplayed(particles->particleKind, false);
        }
        target->Plant();
        Animate("FrutletPlant.FBX", walkAnimationSpeed);
        SetDetectionKey(-999);
        RefreshTextures();
        PlaySound(BuildingSound);
    } else if (target->Record().buildState == RoomRecord::Growing) {
        target->Grow(dt);
    } else {
        building = false;
        if (Node* node = Graph::GetInstance()->GetNode(currentNode)) {
            node->occupied = false;
        }
        buildings->ReleasePlace(room, currentNode);
        timer = 0.0f;
        if (Model* model = ModelOf()) {
            model->SetDisplayed(false);
        }
        const int builtType = target->type;
        room = 0;
        buildType = -1;
        SetState(Dying, Removed);
        if (AudioSource* audio = owner->GetComponent<AudioSource>()) {
            audio->Stop();
            PlaySound(SpawnSound);
            PlaySound(BuildSuccessSound);
        }
        ProgressionManager* progression = ProgressionManager::Peek();
        if (progression != nullptr && GameWorld::Played()->objectives.step == 1 && builtType == RoomGrid::Alcove) {
            progression->Advance();
        }
    }
    workKind = -1;
}

BuildingScript* FruletScript::RoomBuilding() const
{
    const BuildingManager* buildings = BuildingManager::Peek();
    return buildings != nullptr ? buildings->Room(room) : nullptr;
}

int FruletScript::WorkPlace() const
{
    GameWorld* world = GameWorld::Played();
    const RoomId id = RoomId::Of(room);
    if (world == nullptr || !id.Valid()) {
        return -1;
    }
    const RoomPlaces& places = world->rooms.Places(id);
    for (int i = 0; i < 3; ++i) {
        if (places.jobNodes[static_cast<std::size_t>(i)] == currentNode) {
            return i;
        }
    }
    return -1;
}

// Adds (sign 1) or withdraws (sign -1) this worker's share of a cleaning
// room's or farm's work.
void FruletScript::AddWorkShare(BuildingScript& target, float sign, int adjacency)
{
    const BuildingManager* buildings = BuildingManager::Peek();
    if (PotEconomy* economy = Economy()) {
        const bool fairy = buildings != nullptr && buildings->IsFairyRoom(room);
        economy->Work(target.Record(), sign, {boostTimer > 0.0f, fairy}, adjacency);
    }
}

void FruletScript::EnterRoom()
{
    HideTargetMarker();
    BuildingManager* buildings = BuildingManager::Peek();
    BuildingScript* target = RoomBuilding();
    Node* node = Graph::GetInstance()->GetNode(currentNode);
    if (target == nullptr || node == nullptr) {
        state = Idle;
        timer = 0.0f;
        room = 0;
        return;
    }
    const int place = WorkPlace();
    if (place >= 0) {
        const std::size_t index = static_cast<std::size_t>(place * 16 + room - 1);
        if (index < buildings->roomMarkers.size() && buildings->roomMarkers[index] != nullptr) {
            buildings->roomMarkers[index]->SelectModelType("SM_RoomMarkerBaseClosed.FBX");
        }
    }
    if (node->occupied) {
        state = Idle;
        timer = 0.0f;
        AssignTo(owner->id, GameWorld::Played()->rooms.Places(RoomId::Of(room)), false, room);
        return;
    }
    if (target->type == RoomGrid::Hospital && infectionStage == 0) {
        TurnAway(*target);
        return;
    }
    owner->GetComponent<Transform>()->rotation.y = 0.0f;
    node->occupied = true;
    int h = 0;
    if (target->Record().workers == 0) {
        h = buildings->AdjacencyCount(room, true, true, false);
        if (target->type == RoomGrid::Alcove) {
            target->PlayModel("PeaceLilyAnim.FBX");
            target->SetParticles(true);
        } else if (target->type == RoomGrid::Juicer) {
            target->PlayModel("SM_VenusFlytrapShut.FBX");
        }
    }
    static constexpr const char* killSounds[5] = {"kill0.ogg", "kill2.ogg", "kill3.ogg", "Kill4.ogg", "killall.ogg"};
    if (AudioManagerScript* audio = AudioManagerScript::Peek()) {
        audio->PlaySfx(killSounds[std::min(h, 4)], 1.0f, pitch);
    }
    adjacencyAtEntry = h;
    PotEconomy* economy = Economy();
    ProgressionManager* progression = ProgressionManager::Peek();
    switch (target->type) {
        case RoomGrid::Alcove:
        case RoomGrid::Farm: {
            const bool cleaning = target->type == RoomGrid::Alcove;
            PlaySound(cleaning ? SporeCleaningSound : FarmWorkSound);
            Animate(cleaning ? "FrutletWorkLily.FBX" : "FrutletWork.FBX", 1.0f);
            RefreshTextures();
            AddWorkShare(*target, 1.0f, h);
            if (progression != nullptr && GameWorld::Played()->objectives.step == (cleaning ? 2 : 3)) {
                progression->Advance();
            }
            workKind = target->type;
            break;
        }
        case RoomGrid::Hospital:
            economy->Care(1.0f, h);
            inHospital = true;
            healProgress = 0.0f;
            pitcherIdle = false;
            Animate("FrutletPitcherIn.FBX", 1.0f);
            RefreshTextures();
            target->PlayModel("PitcherOpenAnim.FBX");
            workKind = RoomGrid::Hospital;
            break;
        case RoomGrid::Juicer:
            PlaySound(JuicerSound);
            juiceProgress = 0.0f;
            if (boostTimer > 0.0f) {
                EndBoost();
            }
            Animate("FrutletVenusIn.FBX", 1.0f);
            RefreshTextures();
            buildings->JuiceBelow(room, true);
            workKind = RoomGrid::Juicer;
            break;
        case RoomGrid::Hammock:
            PlaySound(HammockSound);
            Animate("FrutletMelonIn.FBX", 1.0f);
            if (Model* model = target->ModelOf()) {
                model->SetCustomTexture(
                    ResourceManager::GetFolder(ResourceFolder::GameModels) + "BuildingMelonLink/MelonTexture.dds", 1, 0,
                    true);
            }
            target->Record().neighbourCounts = {};
            buildings->AdjacencyCount(room, true, false, true);
            economy->Rest(1.0f, target->Record().neighbourCounts);
            target->Record().neighbourCounts = {};
            workKind = RoomGrid::Hammock;
            break;
        default:
            break;
    }
    target->Record().workers += 1;
}

// A healthy Frulet at a hospital is sent away before it counts as a
// patient: it changes no bonus and takes no place.
void FruletScript::TurnAway(BuildingScript& hospital)
{
    state = Idle;
    if (hospital.Record().workers == 0) {
        hospital.PlayModel("PitcherCloseAnim.FBX");
    }
    LeaveRoom(false);
    timer = 0.0f;
    room = 0;
    Animate("FrutletIdle.FBX", walkAnimationSpeed);
}

void FruletScript::WorkStep(float dt)
{
    BuildingScript* target = RoomBuilding();
    if (target == nullptr) {
        return;
    }
    PotEconomy* economy = Economy();
    switch (target->type) {
        case RoomGrid::Hospital: {
            healProgress += target->Record().juiced ? dt * 1.5f : dt;
            if (healProgress >= economy->hospitalVal && infectionStage > 0) {
                SetGrowthShown(infectionStage, false);
                SetLook(infectionStage == 3 ? 2 : 1, 4);
                PlaySound(HealSound);
                infectionStage -= 1;
                deathCounter = 0;
                healProgress = 0.0f;
            }
            if (HospitalScript* hospital = target->owner->GetComponent<HospitalScript>()) {
                hospital->SetProgress(healProgress, economy->hospitalVal, infectionStage);
            }
            if (infectionStage == 0) {
                SetLook(1, 1);
                healProgress = 0.0f;
                SetState(Idle, Wander);
                return;
            }
            const Model* model = ModelOf();
            if (!pitcherIdle && model != nullptr && !model->playing) {
                pitcherIdle = true;
                Animate("FrutletPitcherIdle.FBX", 1.0f);
                SetLook(1, 4);
                PlaySound(HealingSound);
            }
            break;
        }
        case RoomGrid::Juicer:
            juiceProgress += dt;
            if (juiceProgress >= economy->juicerDuration) {
                juiceProgress = 0.0f;
                if (BuildingManager* buildings = BuildingManager::Peek()) {
                    buildings->JuiceBelow(room, false);
                }
                timer = 0.0f;
                SetState(Dying, Removed);
            }
            break;
        case RoomGrid::Hammock:
            if (const Model* model = ModelOf();
                model != nullptr && !model->playing && model->currentFileName != "FrutletMelonIdle.FBX") {
                Animate("FrutletMelonIdle.FBX", 1.0f);
            }
            break;
        default:
            if (Model* model = ModelOf()) {
                model->SetCustomTexture(FruletTexture(Face(6)), 8, 0, true);
            }
            break;
    }
}

void FruletScript::LeaveRoom(bool countsAsWorker)
{
    BuildingManager* buildings = BuildingManager::Peek();
    BuildingScript* target = RoomBuilding();
    const int place = WorkPlace();
    if (place >= 0) {
        const std::size_t index = static_cast<std::size_t>(place * 16 + room - 1);
        if (index < buildings->roomMarkers.size() && buildings->roomMarkers[index] != nullptr) {
            buildings->roomMarkers[index]->SelectModelType("SM_RoomMarkerBaseOpen.FBX");
        }
    }
    if (Node* node = Graph::GetInstance()->GetNode(currentNode)) {
        node->occupied = false;
    }
    if (room != 0) {
        buildings->ReleasePlace(room, currentNode);
    }
    const int kind = workKind;
    workKind = -1;
    if (target == nullptr) {
        return;
    }
    if (countsAsWorker) {
        target->Record().workers -= 1;
    }
    int h = 0;
    if (countsAsWorker && target->Record().workers == 0) {
        h = buildings->AdjacencyCount(room, false, true, false);
        if (target->type == RoomGrid::Hospital) {
            target->PlayModel("PitcherCloseAnim.FBX");
        } else if (target->type == RoomGrid::Juicer) {
            target->PlayModel("SM_VenusFlytrapBase.FBX");
        } else if (target->type == RoomGrid::Alcove) {
            target->PlayModel("SM_PeaceLily.FBX");
            target->SetParticles(false);
        }
    }
    PotEconomy* economy = Economy();
    if (!countsAsWorker) {
        return;
    }
    if (kind == RoomGrid::Alcove || kind == RoomGrid::Farm) {
        AddWorkShare(*target, -1.0f, h);
    } else if (kind == RoomGrid::Hospital || target->type == RoomGrid::Hospital) {
        economy->Care(-1.0f, h);
        inHospital = false;
        timer = 0.0f;
    } else if (kind == RoomGrid::Hammock) {
        if (Model* model = target->ModelOf()) {
            model->SetCustomTexture(
                ResourceManager::GetFolder(ResourceFolder::GameModels) + "BuildingMelonLink/MelonDeactivated.dds", 1, 0,
                true);
        }
        target->Record().neighbourCounts = {};
        buildings->AdjacencyCount(room, false, false, true);
        economy->Rest(-1.0f, target->Record().neighbourCounts);
        target->Record().neighbourCounts = {};
    }
    if (AudioSource* audio = owner->GetComponent<AudioSource>()) {
        audio->Stop();
    }
}

void FruletScript::Tick(float x)
{
    GameWorld* world = GameWorld::Played();
    if (inHospital || world == nullptr || !world->health.FloorOpen(2) || state == Won || workKind == RoomGrid::Juicer ||
        state == Build || !alive) {
        return;
    }
    const float y = owner->GetComponent<Transform>()->position.y;
    int floor = 4;
    float threshold = 0.0f;
    if (y > 2.7f) {
        floor = 0;
        threshold = 101.0f;
    } else if (y > 2.0f) {
        floor = 1;
        threshold = static_cast<float>(floorVal[0]);
    } else if (y > 1.3f) {
        floor = 2;
        threshold = static_cast<float>(floorVal[1]);
    } else if (y > 0.6f) {
        floor = 3;
        threshold = static_cast<float>(floorVal[2]);
    }
    PotHealth& health = world->health;
    if (infectionStage == 3) {
        if (++deathCounter >= 30) {
            timer = 30.0f;
            SetState(Dying, Removed);
            deathCounter = 0;
            if (floor > 0) {
                health.MarkDeath(floor);
                world->fruletDied.Invoke(floor);
            }
        }
        return;
    }
    float chance = health.infection < threshold ? 0.005f : 0.015f;
    if (health.DeathMarked(floor)) {
        chance += health.deadFruletBonus;
    }
    const float roll = static_cast<float>(PlayedRandom()) / 32767.0f + x;
    if (chance >= roll) {
        PlaySound(GrowMushroomSound);
        infectionStage += 1;
    }
    infectionStage = std::clamp(infectionStage, 0, 3);
    RefreshTextures();
}

void FruletScript::Poke()
{
    if (Model* model = ModelOf()) {
        model->speed = 3.3f;
    }
    if (boostTimer <= 0.0f) {
        PlaySound(PokeSound);
        moveSpeed += 0.25f;
        if (ParticleSystem* particles = owner->GetComponent<ParticleSystem>()) {
            particles->SetDisplayed(particles->particleKind, true);
        }
        if (BuildingScript* target = state == Work ? RoomBuilding() : nullptr; target && workKind == target->type) {
            if (PotEconomy* economy = Economy()) {
                economy->Boost(target->Record(), 1.0f);
            }
        }
    }
    boostTimer = std::min(boostTimer + 1.0f, 3.0f);
}

void FruletScript::EndBoost()
{
    boostTimer = 0.0f;
    moveSpeed -= 0.25f;
    if (Model* model = ModelOf()) {
        model->speed = state == Idle || state == Walk || state == Build ? walkAnimationSpeed : 1.0f;
    }
    if (ParticleSystem* particles = owner->GetComponent<ParticleSystem>()) {
        particles->SetDisplayed(particles->particleKind, false);
    }
    if (BuildingScript* target = state == Work ? RoomBuilding() : nullptr; target && workKind == target->type) {
        if (PotEconomy* economy = Economy()) {
            economy->Boost(target->Record(), -1.0f);
        }
    }
}
