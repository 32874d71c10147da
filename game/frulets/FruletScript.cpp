/*
 * Runs one Frulet as a state machine over a record that lives in the played world's slots, or in
 * loose when it has no slot. Update advances the current state and saves the pose; SetState starts
 * the look and sound of a new state. Orders come in through AssignTo, which plans a path, and
 * WalkStep hands over to Build or Work on arrival. EnterRoom adds the Frulet's share to the room
 * and the economy, and LeaveRoom has to withdraw the same share. Tick, called by the world,
 * handles infection and death.
 */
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

// Spawn, Resume and SetGrowthShown walk through this table to prepare each animation, so one that
// is used but not listed would not get its textures or growths there.
constexpr const char* animations[15] = {"FrutletPlant.FBX",      "FrutletBase.FBX",      "FrutletWalk.FBX",
                                        "FrutletWork.FBX",       "FrutletDeath.FBX",     "FrutletIdle.FBX",
                                        "FrutletVenusIn.FBX",    "FrutletPitcherIn.FBX", "FrutletPitcherIdle.FBX",
                                        "FrutletPitcherOut.FBX", "FrutletWorkLily.FBX",  "FrutletSpawn.FBX",
                                        "FrutletMelonIn.FBX",    "FrutletMelonIdle.FBX", "FrutletWin.FBX"};

// Script sounds go through the game's audio script without a position; the other two kinds play in
// 3D at the Frulet, OwnLooped until stopped. Only pitched entries use the Frulet's own pitch.
struct SoundEntry {
    const char* clip;
    enum { Script, OwnLooped, Own } how;
    float volume;
    bool pitched;
};
// Indexed by Sound, so the rows have to stay in the order of that enum.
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
        world->ReseedForNewGame();
    }
    // The bubble is a separate entity held by this script; Update keeps it at a fixed offset from
    // the Frulet.
    bubble = std::make_shared<Entity>("", false);
    Transform* transform = bubble->AddComponent<Transform>(false);
    transform->scale = {0.4f, 0.32f, 1.0f};
    bubble->AddComponent<Texture3D>();
}

FruletScript::~FruletScript() { StopTicks(); }

// The tick callback captures this, so the subscription has to end before the script does. Init
// calls this too before it subscribes, so that a repeated Init does not leave two callbacks.
void FruletScript::StopTicks()
{
    if (GameWorld* world = GameWorld::Played()) {
        Vantric::ReleaseSubscription(world->ticked, tickId);
    }
}

Model* FruletScript::ModelOf() const { return owner ? owner->GetComponent<Model>() : nullptr; }

// Leaves a pool Frulet hidden and out of play until Spawn. The slot has to be taken first, because
// the test for a continued game reads the record behind it.
void FruletScript::Init()
{
    if (Model* model = ModelOf()) {
        model->SetDisplayed(false);
        model->speed = walkAnimationSpeed;
    }
    if (ParticleSystem* particles = owner->GetComponent<ParticleSystem>()) {
        particles->SetDisplayed(particles->particleKind, false);
    }
    inPlay = false;
    GameWorld* world = GameWorld::Played();
    if (FruletManager* manager = FruletManager::Peek()) {
        TakeSlot(manager->Enlist(*this));
    }
    if (world != nullptr && world->settings.continuing && record->Listed()) {
        Rejoin();
    }
    StopTicks();
    if (world != nullptr) {
        world->ticked.Subscribe([this](float x) { Tick(x); }, tickId);
    }
    if (AudioSource* audio = owner->GetComponent<AudioSource>()) {
        audio->Stop();
        if (world != nullptr && world->settings.continuing) {
            // A continued game's random source goes on where it was saved.
            pitch = 0.85f + 0.4f * static_cast<float>(slot % 8) / 8.0f;
            // Pitch and voice come from the slot here: slot 7 gives 0.85 + 0.4 * 7 / 8 = 1.2 and
            // voice 7 % 5 + 1 = 3.
            voice = slot % 5 + 1;
        } else {
            // A draw of 0 gives pitch 0.85 and a draw of 32767 gives 1.25; the voice runs from 1
            // to 5.
            pitch = 0.85f + 0.39999998f * static_cast<float>(PlayedRandom()) / 32767.0f;
            voice = PlayedRandom() % 5 + 1;
        }
    }
}

// An index out of range, or no world, gives slot -1 and the loose record, so record points at
// something usable either way.
void FruletScript::TakeSlot(int index)
{
    GameWorld* world = GameWorld::Played();
    slot = world != nullptr && index >= 0 && index < PotFrulets::capacity ? index : -1;
    record = slot >= 0 ? &world->frulets.slots[static_cast<std::size_t>(slot)] : &loose;
}

void FruletScript::Exit()
{
    StopTicks();
    // The node is looked up through the record, so it is freed before record is turned to loose
    // below.
    if (Node* node = Graph::GetInstance()->GetNode(record->currentNode)) {
        node->occupied = false;
    }
    highlighted = false;
    inPlay = false;
    slot = -1;
    record = &loose;
}

// Brings a waiting pool Frulet into play on a random surface node. It stays in Spawning until its
// animation ends, and Update then lets it idle.
void FruletScript::Spawn()
{
    for (int stage = 1; stage <= 3; ++stage) {
        SetGrowthShown(stage, false);
    }
    Model* model = ModelOf();
    if (model != nullptr) {
        for (const char* animation : animations) {
            // The texture calls name no animation, so each one is selected before its textures are
            // set.
            model->SelectModelType(animation);
            RefreshTextures();
        }
        model->color = {1.0f, 1.0f, 1.0f, 1.0f};
        model->SetDisplayed(true);
    }
    record->alive = true;
    inPlay = true;
    // The key stays at -999 while it spawns; Update sets 3 once the animation is over.
    SetDetectionKey(-999);
    PlaySound(AboutToSpawnSound);
    SetState(Spawning, Idle);
    FruletManager* manager = FruletManager::Peek();
    // Gives the record its list row and, when names are loaded, a name.
    manager->AddFrulet(*this);
    record->currentNode = manager->RandomSurfaceNode();
    if (const Node* node = Graph::GetInstance()->GetNode(record->currentNode)) {
        Transform* transform = owner->GetComponent<Transform>();
        transform->position = node->position;
        transform->velocity = glm::vec3(0.0f);
    }
    Animate("FrutletSpawn.FBX", 1.0f);
    KeepPose();
    // The slot may have served an earlier Frulet, so that one's path, counters and room are wiped.
    record->path.clear();
    record->nextNode = 0;
    record->deathCounter = 0;
    record->healProgress = 0.0f;
    record->room = 0;
    record->moveSpeed = 0.9f;
}

void FruletScript::Update()
{
    if (!inPlay || !record->alive) {
        return;
    }
    // A continued game's Frulets hold still until the intro it skips hands
    // over; the win's sequence still plays their last steps.
    if (const GamePhase* phase = GameWorld::PlayedPhase(); phase != nullptr && phase->cinematic && !phase->winning) {
        return;
    }
    const float dt = Vantric::GameEngine::GetInstance()->CappedDeltaTime();
    // A refused order in AssignTo only raises this flag; the marker and the bubble go here, on the
    // next update.
    if (hideBubbleRequest) {
        HideTargetMarker();
        hideBubbleRequest = false;
    }
    const Transform* transform = owner->GetComponent<Transform>();
    bubble->GetComponent<Transform>()->position = transform->position + bubbleOffset;

    switch (record->state) {
        case Walk:
            WalkStep(dt);
            break;
        case Build:
            BuildStep(dt);
            break;
        case Wander:
            // Sets how long it will idle after the walk, not the length of the walk: 0 gives 1
            // second and 32767 gives 32767 / 8191.75 + 1 = 5 seconds.
            record->timer = static_cast<float>(PlayedRandom()) / 8191.75f + 1.0f;
            if (const FruletManager* manager = FruletManager::Peek()) {
                record->targetNode = manager->RandomSurfaceNode();
            }
            // The path has to be planned before its first node can be taken, and WalkStep needs
            // that node.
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
            // With inPlay off, Update and Tick return early, so the Frulet rests in Idle out of
            // view until the next Spawn.
            record->alive = false;
            inPlay = false;
            SetState(Idle, Wander);
            owner->GetComponent<Transform>()->position.y = 50.0f;
            break;
        case Dying:
            // The one who starts Dying sets the timer first: 30 seconds after an infection, 0
            // after planting or juicing, which moves on to Removed in the next update.
            if (record->timer <= 0.0f) {
                SetState(Removed, Idle);
            } else {
                record->timer -= dt;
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
            // Idle means no work, so a kind left from earlier cannot match a room in Poke or
            // EndBoost.
            record->workKind = -1;
            record->timer -= dt;
            if (record->timer <= 0.0f) {
                SetState(Wander, Idle);
            }
            break;
    }
    // The outer test makes EndBoost run once, in the update in which the timer crosses zero.
    if (record->boostTimer > 0.0f) {
        record->boostTimer -= dt;
        if (record->boostTimer <= 0.0f) {
            EndBoost();
        }
    }
    KeepPose();
}

// Copies the shown pose to the record, where Rejoin finds it when a saved game continues.
void FruletScript::KeepPose()
{
    const Transform* transform = owner->GetComponent<Transform>();
    record->position = {transform->position.x, transform->position.y, transform->position.z};
    record->yaw = transform->rotation.y;
}

void FruletScript::Animate(const char* animation, float speed)
{
    if (Model* model = ModelOf()) {
        model->SelectModelType(animation);
        model->speed = speed;
    }
}

// Body textures go to indexes 0 and 7 and the face to 8; WorkStep replaces index 8 alone.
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

// Makes the look follow the infection stage. Stage 2, for example, shows growths 1 and 2, hides 3,
// and picks body 2 with face 2. The clamp keeps the two tables in range.
void FruletScript::RefreshTextures()
{
    static constexpr int bodies[4] = {1, 1, 2, 3};
    static constexpr int faces[4] = {1, 2, 2, 3};
    const int stage = std::clamp(record->infectionStage, 0, 3);
    for (int k = 1; k <= 3; ++k) {
        SetGrowthShown(k, k <= stage);
    }
    SetLook(bodies[stage], faces[stage]);
}

// Visibility belongs to an animation name, so it is set for each one and still holds after the
// next Animate.
void FruletScript::SetGrowthShown(int stage, bool shown)
{
    if (Model* model = ModelOf()) {
        for (const char* animation : animations) {
            model->SetMeshVisible(animation, stage, shown);
        }
    }
}

// Index 0 is the building picture and a room's type + 1 is its work picture, so the argument must
// lie between 0 and 5.
void FruletScript::ShowBubble(int texture)
{
    Texture3D* picture = bubble->GetComponent<Texture3D>();
    picture->SetImage(1, FruletManager::bubbleTextures[texture]);
    picture->SetRender(true);
}

// Hides and lets go of the marker at the destination, if one is held, and hides the bubble in
// either case.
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
    // A Frulet without an AudioSource is silent even for sounds that the game's audio script would
    // play.
    if (audio == nullptr || id < 0 || id >= soundCount) {
        return;
    }
    std::string clip = sounds[id].clip;
    // Voice 1 uses the plain file. Voice 3 turns poke.ogg into poke3.ogg, the 4 being the length
    // of the extension.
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

// Plans from the node it was last heading for, not from currentNode, so a Frulet redirected in
// mid-walk first finishes its present leg.
void FruletScript::PlanPath() { record->path = Graph::GetInstance()->FindPath(record->nextNode, record->targetNode); }

void FruletScript::TakeNextNode()
{
    // The path is used from its back: {7, 5, 2} leads to 2, then 5, then 7. An empty path leaves
    // nextNode as it was.
    if (!record->path.empty()) {
        record->nextNode = record->path.back();
        record->path.pop_back();
    }
}

// Changes the state together with its look, sound and room bookkeeping; nextState is what WalkStep
// switches to on arrival. The state may differ from newState afterwards, because EnterRoom can
// refuse a worker or send it on.
void FruletScript::SetState(int newState, int next)
{
    // LeaveRoom reads the room and the work kind from the record, so a caller that ends work has
    // to clear the room after this call, not before.
    if (record->state == Work && newState != Work) {
        LeaveRoom(true);
    }
    record->state = newState;
    record->nextState = next;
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
            // Frees the place where it stands. BuildStep clears the room beforehand, since it has
            // released the place itself.
            if (buildings != nullptr && record->room != 0 && record->currentNode >= 0) {
                buildings->ReleasePlace(record->room, record->currentNode);
            }
            // On its way, the place it was sent to is still taken.
            ReleaseWorkPlace();
            PlaySound(DeathSound);
            Animate("FrutletDeath.FBX", 1.0f);
            // The clamp gives a healthy Frulet body 1, because there is no body 0.
            SetLook(std::clamp(record->infectionStage, 1, 3), 5);
            if (FruletManager* manager = FruletManager::Peek()) {
                // It leaves the list at once, while its death animation still plays until the
                // timer runs out.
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
    // Tests the record's state and not newState, which EnterRoom may have changed above. The
    // bubble shows only on a walk to a room, not on a stroll.
    bubble->GetComponent<Texture3D>()->SetRender(record->state == Walk && record->targetNode >= 0 && record->room != 0);
}

void FruletScript::ReleaseWorkPlace()
{
    if (GameWorld* world = GameWorld::Played()) {
        world->ReleasePlace(*record);
    }
}

// Stops an idle or walking Frulet while it is held and gives up the place it was heading for.
// Other states, such as Work and Dying, are left untouched.
void FruletScript::Hold()
{
    if (record->state == Idle) {
        // It idles as long as it is held.
        record->timer = std::max(record->timer, heldIdleTime);
        return;
    }
    if (record->state != Walk && record->state != Wander) {
        return;
    }
    // Comes before the room and the path are cleared, because the world finds the place to free
    // through the record.
    ReleaseWorkPlace();
    record->room = 0;
    record->buildType = -1;
    record->path.clear();
    record->timer = heldIdleTime;
    SetState(Idle, Wander);
    if (AudioSource* audio = owner->GetComponent<AudioSource>()) {
        audio->Stop();
    }
}

// Sends the Frulet to plant or to work in a room. True means the order stands, or that there is no
// owner or world to judge it; false covers a refusal and also the case where a worker is sent to
// its own room, which just ends its work.
bool FruletScript::AssignTo(RoomId room, bool build, int type)
{
    GameWorld* world = GameWorld::Played();
    if (!owner || world == nullptr) {
        return true;
    }
    if (build && world->rooms.Record(room).Built()) {
        return false;
    }
    if (record->state == Work) {
        // A Frulet in the Juicer cannot be called back.
        if (record->workKind == RoomGrid::Juicer) {
            return false;
        }
        const int previousRoom = record->room;
        // Leaving comes first, so the old place and its work share are free before the world looks
        // for a new place.
        SetState(Idle, Walk);
        record->timer = 0.0f;
        if (room.key == previousRoom) {
            record->room = 0;
            record->buildType = -1;
            HideTargetMarker();
            return false;
        }
    } else if (record->state != Idle && record->state != Walk && record->state != Wander) {
        return false;
    }
    // The world either reserves a place in the record or refuses; only an accepted order goes on
    // to a path.
    if (build ? !world->SendToPlant(*record, room, type) : !world->SendToWork(*record, room)) {
        PlaySound(FailSound);
        hideBubbleRequest = true;
        if (!build) {
            record->room = 0;
            record->buildType = -1;
        }
        return false;
    }
    // Planning reads the record's target node, so it has to wait until the order is accepted.
    PlanPath();
    TakeNextNode();
    SetState(Walk, build ? Build : Work);
    PlaySound(AssignSound);
    PlaySound(FootstepSound);
    // Comes after SetState, which has its own say on whether the bubble is drawn.
    ShowBubble(build ? 0 : world->rooms.Record(room).type + 1);
    return true;
}

// Turns towards the next node and walks to it, one call per update. At the last node it switches
// to nextState.
void FruletScript::WalkStep(float dt)
{
    Transform* transform = owner->GetComponent<Transform>();
    const Node* node = Graph::GetInstance()->GetNode(record->nextNode);
    if (node == nullptr) {
        SetState(Idle, Wander);
        return;
    }
    glm::vec3 offset = node->position - transform->position;
    // Compares a squared distance, so it counts as arrived within about 0.03 units and is then put
    // exactly on the node.
    if (glm::dot(offset, offset) < 0.001f) {
        transform->position = node->position;
        record->currentNode = record->nextNode;
        if (record->path.empty()) {
            SetState(record->nextState, 0);
            // A worker keeps its sound, because entering the room has just started a work loop on
            // the same source; otherwise the footsteps are stopped.
            if (record->state != Work) {
                if (AudioSource* audio = owner->GetComponent<AudioSource>()) {
                    audio->Stop();
                }
            }
            return;
        }
        TakeNextNode();
        node = Graph::GetInstance()->GetNode(record->nextNode);
        if (node == nullptr) {
            return;
        }
        offset = node->position - transform->position;
    }
    const float length = std::sqrt(glm::dot(offset, offset));
    // Two nodes at the same spot would make the division below one by zero.
    if (length <= 0.0f) {
        return;
    }
    const glm::vec3 direction = offset / length;
    constexpr float twoPi = 2.0f * std::numbers::pi_v<float>;
    // The heading is measured from +z. The arc cosine gives only 0 to pi, so the sign of x picks
    // the side: direction (-1, 0, 0) gives -pi/2.
    float desired = std::acos(std::clamp(direction.z, -1.0f, 1.0f));
    if (direction.x < 0.0f) {
        desired = -desired;
    }
    float& yaw = transform->rotation.y;
    // Brings yaw back into 0 to 2 pi, which the error below relies on.
    if (yaw < 0.0f) {
        yaw += twoPi;
    } else if (yaw > twoPi) {
        yaw -= twoPi;
    }
    float error = yaw - desired;
    // With yaw in 0 to 2 pi and the heading in -pi to pi, the error can be too large but never
    // below -pi, so one correction downwards is enough. Yaw 6.18 and heading -1.57 give 7.75,
    // which becomes 1.47, the short way round.
    if (error > std::numbers::pi_v<float>) {
        error -= twoPi;
    }
    // At most 0.1 radian per call, whatever the frame time.
    const float turn = std::min(std::abs(error), 0.1f);
    yaw += error > 0.0f ? -turn : turn;
    // While it faces more than about 29 degrees off, it turns on the spot and does not walk.
    if (std::abs(error) >= 0.5f) {
        return;
    }
    // Never overshoot the node within one frame.
    transform->position += direction * std::min(record->moveSpeed * dt, length);
}

// Plants a room and tends it until it is grown, going by the room's build state: not built starts
// the planting, growing is advanced by dt, and a later state ends the job. The Frulet is used up
// by the planting and leaves play through Dying.
void FruletScript::BuildStep(float dt)
{
    BuildingManager* buildings = BuildingManager::Peek();
    auto site = buildings->buildingsByCode.find(RoomId{record->room}.Code(record->buildType));
    BuildingScript* target = site != buildings->buildingsByCode.end() ? site->second : nullptr;
    if (!record->building) {
        // Checked only before the planting starts: the site may be gone or already built by the
        // time the Frulet arrives.
        if (record->room == 0 || target == nullptr || buildings->IsBuilt(record->room)) {
            SetState(Idle, Wander);
            return;
        }
        HideTargetMarker();
    }
    if (target->Record().buildState == RoomRecord::NotBuilt) {
        // From here on the checks above are skipped, and Rejoin uses the same flag to mark the
        // node as taken in a continued game.
        record->building = true;
        if (Node* node = Graph::GetInstance()->GetNode(record->currentNode)) {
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
        record->building = false;
        if (Node* node = Graph::GetInstance()->GetNode(record->currentNode)) {
            node->occupied = false;
        }
        buildings->ReleasePlace(record->room, record->currentNode);
        record->timer = 0.0f;
        // Hidden before the state changes, so the death animation that SetState starts is not
        // seen.
        if (Model* model = ModelOf()) {
            model->SetDisplayed(false);
        }
        const int builtType = target->type;
        // The place was released above with this room key; clearing the key now keeps SetState
        // from releasing it again.
        record->room = 0;
        record->buildType = -1;
        SetState(Dying, Removed);
        if (AudioSource* audio = owner->GetComponent<AudioSource>()) {
            // Comes after SetState, so the building loop and the death sound give way to the two
            // success sounds.
            audio->Stop();
            PlaySound(SpawnSound);
            PlaySound(BuildSuccessSound);
        }
        if (GameWorld* world = GameWorld::Played()) {
            world->roomGrown.Invoke(builtType);
        }
    }
    record->workKind = -1;
}

BuildingScript* FruletScript::RoomBuilding() const
{
    const BuildingManager* buildings = BuildingManager::Peek();
    return buildings != nullptr ? buildings->Room(record->room) : nullptr;
}

// Tells which of the room's three job nodes the Frulet stands on, as 0 to 2, or -1 when it stands
// on none or there is no world or valid room.
int FruletScript::WorkPlace() const
{
    GameWorld* world = GameWorld::Played();
    const RoomId id = RoomId::Of(record->room);
    if (world == nullptr || !id.Valid()) {
        return -1;
    }
    const RoomPlaces& places = world->rooms.Places(id);
    for (int i = 0; i < 3; ++i) {
        if (places.jobNodes[static_cast<std::size_t>(i)] == record->currentNode) {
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
        // The boost is read at the moment of the call, because Poke and EndBoost report a change
        // to the economy while the work goes on.
        const bool fairy = buildings != nullptr && buildings->IsFairyRoom(record->room);
        economy->Work(target.Record(), sign, {record->boostTimer > 0.0f, fairy}, adjacency);
    }
}

// Starts work at the node the Frulet has reached. The order matters: the tests that may refuse it
// come first, then the node is taken, the look starts and the economy gets its share, and the
// worker count rises last.
void FruletScript::EnterRoom()
{
    HideTargetMarker();
    BuildingManager* buildings = BuildingManager::Peek();
    BuildingScript* target = RoomBuilding();
    Node* node = Graph::GetInstance()->GetNode(record->currentNode);
    if (target == nullptr || node == nullptr) {
        // Written straight to the record, because SetState would see Work and run LeaveRoom for a
        // room that was not entered.
        record->state = Idle;
        record->timer = 0.0f;
        record->room = 0;
        return;
    }
    if (node->occupied) {
        // Somebody else has the node, so it asks for another place in the same room. It must be
        // idle first, or AssignTo would take it for a worker of this room and end the job.
        record->state = Idle;
        record->timer = 0.0f;
        AssignTo(RoomId::Of(record->room), false, -1);
        return;
    }
    if (target->type == RoomGrid::Hospital && record->infectionStage == 0) {
        TurnAway(*target);
        return;
    }
    owner->GetComponent<Transform>()->rotation.y = 0.0f;
    node->occupied = true;
    int h = 0;
    // Neighbours are counted only for the first worker, and LeaveRoom counts them again for the
    // last, so the bonus comes and goes once.
    if (target->Record().workers == 0) {
        h = buildings->AdjacencyCount(record->room, true, true, false);
    }
    static constexpr const char* killSounds[5] = {"kill0.ogg", "kill2.ogg", "kill3.ogg", "Kill4.ogg", "killall.ogg"};
    if (AudioManagerScript* audio = AudioManagerScript::Peek()) {
        // The count picks the sound: 0 plays the first, 2 the third, and 4 or more the last.
        audio->PlaySfx(killSounds[std::min(h, 4)], 1.0f, pitch);
    }
    ShowWorking(*target, target->Record().workers == 0);
    PotEconomy* economy = Economy();
    switch (target->type) {
        case RoomGrid::Alcove:
        case RoomGrid::Farm: {
            AddWorkShare(*target, 1.0f, h);
            GameWorld::Played()->workBegun.Invoke(target->type);
            record->workKind = target->type;
            break;
        }
        case RoomGrid::Hospital:
            // One more patient in the economy; LeaveRoom takes it back with -1. The inHospital
            // flag keeps Tick from infecting the patient meanwhile.
            economy->Care(1.0f, h);
            record->inHospital = true;
            record->healProgress = 0.0f;
            record->workKind = RoomGrid::Hospital;
            break;
        case RoomGrid::Juicer:
            record->juiceProgress = 0.0f;
            // workKind is still unset here, so EndBoost drops the boost without withdrawing a work
            // bonus that was not given.
            if (record->boostTimer > 0.0f) {
                EndBoost();
            }
            // The matching false comes from WorkStep when the juicing is done, or from the manager
            // when the room is deleted; LeaveRoom does not do it.
            buildings->JuiceBelow(record->room, true);
            record->workKind = RoomGrid::Juicer;
            break;
        case RoomGrid::Hammock:
            // neighbourCounts is a scratch area: emptied, filled by the count, passed to Rest and
            // emptied again, so no old numbers reach the next use.
            target->Record().neighbourCounts = {};
            buildings->AdjacencyCount(record->room, true, false, true);
            economy->Rest(1.0f, target->Record().neighbourCounts);
            target->Record().neighbourCounts = {};
            record->workKind = RoomGrid::Hammock;
            break;
        default:
            break;
    }
    // Raised last, because the first-worker tests above look for a count of 0.
    target->Record().workers += 1;
}

// A healthy Frulet at a hospital is sent away before it counts as a
// patient: it changes no bonus and takes no place.
void FruletScript::TurnAway(BuildingScript& hospital)
{
    // Set directly and not through SetState, which would run LeaveRoom as for a worker and lower a
    // count that was not raised.
    record->state = Idle;
    if (hospital.Record().workers == 0) {
        hospital.PlayModel("PitcherCloseAnim.FBX");
    }
    // With false it frees the node and the place but leaves the worker count and the economy
    // alone.
    LeaveRoom(false);
    record->timer = 0.0f;
    record->room = 0;
    Animate("FrutletIdle.FBX", walkAnimationSpeed);
}

// The look of working in `target`: the place's marker closed, the Frulet's
// animation and sound, and the room's own when it is the first worker.
void FruletScript::ShowWorking(BuildingScript& target, bool firstWorker)
{
    BuildingManager* buildings = BuildingManager::Peek();
    if (const int place = WorkPlace(); place >= 0 && buildings != nullptr) {
        // Markers lie in blocks of 16 per place, and room keys start at 1: place 2 in room 5 is 2
        // * 16 + 5 - 1 = 36.
        const std::size_t index = static_cast<std::size_t>(place * 16 + record->room - 1);
        if (index < buildings->roomMarkers.size() && buildings->roomMarkers[index] != nullptr) {
            buildings->roomMarkers[index]->SelectModelType("SM_RoomMarkerBaseClosed.FBX");
        }
    }
    if (firstWorker && target.type == RoomGrid::Alcove) {
        target.PlayModel("PeaceLilyAnim.FBX");
        target.SetParticles(true);
    } else if (firstWorker && target.type == RoomGrid::Juicer) {
        target.PlayModel("SM_VenusFlytrapShut.FBX");
    }
    switch (target.type) {
        case RoomGrid::Alcove:
        case RoomGrid::Farm: {
            const bool cleaning = target.type == RoomGrid::Alcove;
            PlaySound(cleaning ? SporeCleaningSound : FarmWorkSound);
            Animate(cleaning ? "FrutletWorkLily.FBX" : "FrutletWork.FBX", 1.0f);
            RefreshTextures();
            break;
        }
        case RoomGrid::Hospital:
            // Armed again so that WorkStep switches to the idle animation once this entering one
            // has played.
            pitcherIdle = false;
            Animate("FrutletPitcherIn.FBX", 1.0f);
            RefreshTextures();
            target.PlayModel("PitcherOpenAnim.FBX");
            break;
        case RoomGrid::Juicer:
            PlaySound(JuicerSound);
            Animate("FrutletVenusIn.FBX", 1.0f);
            RefreshTextures();
            break;
        case RoomGrid::Hammock:
            PlaySound(HammockSound);
            Animate("FrutletMelonIn.FBX", 1.0f);
            if (Model* model = target.ModelOf()) {
                model->SetCustomTexture(
                    ResourceManager::GetFolder(ResourceFolder::GameModels) + "BuildingMelonLink/MelonTexture.dds", 1, 0,
                    true);
            }
            break;
        default:
            break;
    }
}

// Puts a continued game's Frulet back into play at its saved pose. Its look waits for Resume,
// which runs once the rooms are shown.
void FruletScript::Rejoin()
{
    inPlay = true;
    Transform* transform = owner->GetComponent<Transform>();
    transform->position = {record->position[0], record->position[1], record->position[2]};
    transform->rotation.y = record->yaw;
    transform->velocity = glm::vec3(0.0f);
    // Only a Frulet that works or is already planting holds its node; one that is walking through
    // must not block it.
    const bool standing = record->state == Work || (record->state == Build && record->building);
    if (Node* node = standing ? Graph::GetInstance()->GetNode(record->currentNode) : nullptr) {
        node->occupied = true;
    }
}

// Rebuilds look, sound, bubble and marker from the saved record without changing the state.
// SetState is avoided because it would enter the room again and count the worker twice.
void FruletScript::Resume()
{
    if (Model* model = ModelOf()) {
        for (const char* animation : animations) {
            model->SelectModelType(animation);
            RefreshTextures();
        }
        model->color = {1.0f, 1.0f, 1.0f, 1.0f};
        model->SetDisplayed(true);
    }
    // The same keys as in normal play: -999 while planting or spawning, otherwise 3.
    SetDetectionKey(record->state == Build || record->state == Spawning ? -999 : 3);
    switch (record->state) {
        case Walk:
            Animate("FrutletWalk.FBX", walkAnimationSpeed);
            RefreshTextures();
            PlaySound(FootstepSound);
            if (record->room != 0 && record->targetNode >= 0) {
                // A build order has no finished room to ask, so it uses picture 0; a work order
                // shows the room's type + 1.
                const BuildingScript* target = record->buildType >= 0 ? nullptr : RoomBuilding();
                ShowBubble(target != nullptr ? target->type + 1 : 0);
                if (BuildingManager* buildings = BuildingManager::Peek()) {
                    targetMarker = buildings->PlaceMarker(record->buildType >= 0, record->targetNode, owner->id);
                }
            }
            break;
        case Build:
            if (record->building) {
                Animate("FrutletPlant.FBX", walkAnimationSpeed);
                PlaySound(BuildingSound);
            }
            break;
        case Work:
            if (BuildingScript* target = RoomBuilding()) {
                // Restores the look only, since the worker count and the economy's share already
                // belong to the continued world. Each worker passes true, so the room's own
                // animation starts whichever of them comes first.
                ShowWorking(*target, true);
            }
            break;
        case Spawning:
            Animate("FrutletSpawn.FBX", 1.0f);
            break;
        default:
            Animate("FrutletIdle.FBX", walkAnimationSpeed);
            RefreshTextures();
            break;
    }
    // Shows a running boost as Poke does, but without calling Poke, which would act on the record
    // again.
    if (record->boostTimer > 0.0f) {
        if (Model* model = ModelOf()) {
            model->speed = 3.3f;
        }
        if (ParticleSystem* particles = owner->GetComponent<ParticleSystem>()) {
            particles->SetDisplayed(particles->particleKind, true);
        }
    }
}

// Advances the work by one update, according to the room's type. Healing and juicing end by
// themselves; resting, cleaning and farming go on until the Frulet is sent elsewhere or dies.
void FruletScript::WorkStep(float dt)
{
    BuildingScript* target = RoomBuilding();
    if (target == nullptr) {
        return;
    }
    PotEconomy* economy = Economy();
    switch (target->type) {
        case RoomGrid::Hospital: {
            if (record->HealStep(dt, target->Record().juiced, economy->hospitalVal)) {
                // The stage has already dropped, so adding 1 names the one just healed: going from
                // 3 to 2 hides growth 3 and picks body 2.
                const int healed = record->infectionStage + 1;
                SetGrowthShown(healed, false);
                SetLook(healed == 3 ? 2 : 1, 4);
                PlaySound(HealSound);
            }
            if (HospitalScript* hospital = target->owner->GetComponent<HospitalScript>()) {
                hospital->SetProgress(record->healProgress, economy->hospitalVal, record->infectionStage);
            }
            if (record->infectionStage == 0) {
                SetLook(1, 1);
                record->healProgress = 0.0f;
                // Leaving Work runs LeaveRoom, which frees the place and takes the patient off the
                // economy.
                SetState(Idle, Wander);
                return;
            }
            const Model* model = ModelOf();
            // Waits for the entering animation to end; the flag then makes the change happen once
            // per stay.
            if (!pitcherIdle && model != nullptr && !model->playing) {
                pitcherIdle = true;
                Animate("FrutletPitcherIdle.FBX", 1.0f);
                SetLook(1, 4);
                PlaySound(HealingSound);
            }
            break;
        }
        case RoomGrid::Juicer:
            record->juiceProgress += dt;
            if (record->juiceProgress >= economy->juicerDuration) {
                record->juiceProgress = 0.0f;
                if (BuildingManager* buildings = BuildingManager::Peek()) {
                    // The juice is withdrawn here because LeaveRoom, which SetState runs below,
                    // has no step for it.
                    buildings->JuiceBelow(record->room, false);
                }
                record->timer = 0.0f;
                SetState(Dying, Removed);
            }
            break;
        case RoomGrid::Hammock:
            // The name test keeps the resting animation from being selected again in each update.
            if (const Model* model = ModelOf();
                model != nullptr && !model->playing && model->currentFileName != "FrutletMelonIdle.FBX") {
                Animate("FrutletMelonIdle.FBX", 1.0f);
            }
            break;
        default:
            if (Model* model = ModelOf()) {
                // Put on again in each update, because RefreshTextures, which Tick calls, sets the
                // face back to that of the stage.
                model->SetCustomTexture(FruletTexture(Face(6)), 8, 0, true);
            }
            break;
    }
}

// Undoes EnterRoom: opens the marker, frees the node and the place, and withdraws the Frulet's
// share. The room key must still be in the record. Without countsAsWorker it stops before the
// share, for a Frulet that was never counted.
void FruletScript::LeaveRoom(bool countsAsWorker)
{
    BuildingManager* buildings = BuildingManager::Peek();
    BuildingScript* target = RoomBuilding();
    const int place = WorkPlace();
    if (place >= 0) {
        const std::size_t index = static_cast<std::size_t>(place * 16 + record->room - 1);
        if (index < buildings->roomMarkers.size() && buildings->roomMarkers[index] != nullptr) {
            buildings->roomMarkers[index]->SelectModelType("SM_RoomMarkerBaseOpen.FBX");
        }
    }
    if (Node* node = Graph::GetInstance()->GetNode(record->currentNode)) {
        node->occupied = false;
    }
    if (record->room != 0) {
        buildings->ReleasePlace(record->room, record->currentNode);
    }
    // The kind is copied before it is reset, because the choice of what to withdraw below depends
    // on it.
    const int kind = record->workKind;
    record->workKind = -1;
    if (target == nullptr) {
        return;
    }
    if (countsAsWorker) {
        // Lowered before the test for an empty room, so the last worker to leave sees 0, as the
        // first to enter did.
        target->Record().workers -= 1;
    }
    int h = 0;
    if (countsAsWorker && target->Record().workers == 0) {
        // The first argument is false where EnterRoom passed true; the count goes into the share
        // withdrawn below.
        h = buildings->AdjacencyCount(record->room, false, true, false);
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
        // Takes back with -1 what EnterRoom added with 1.
        AddWorkShare(*target, -1.0f, h);
    } else if (kind == RoomGrid::Hospital || target->type == RoomGrid::Hospital) {
        economy->Care(-1.0f, h);
        record->inHospital = false;
        // Makes the idle state run out in the next update, so a patient who leaves wanders off at
        // once.
        record->timer = 0.0f;
    } else if (kind == RoomGrid::Hammock) {
        if (Model* model = target->ModelOf()) {
            model->SetCustomTexture(
                ResourceManager::GetFolder(ResourceFolder::GameModels) + "BuildingMelonLink/MelonDeactivated.dds", 1, 0,
                true);
        }
        // The neighbours are counted afresh in the emptied scratch area, as on entry, and then
        // handed over with the opposite sign.
        target->Record().neighbourCounts = {};
        buildings->AdjacencyCount(record->room, false, false, true);
        economy->Rest(-1.0f, target->Record().neighbourCounts);
        target->Record().neighbourCounts = {};
    }
    if (AudioSource* audio = owner->GetComponent<AudioSource>()) {
        audio->Stop();
    }
}

// Lets the Frulet catch or worsen an infection, or brings a fully infected one closer to death.
// Nothing happens while floor two is closed, nor to a Frulet that is in hospital, in the Juicer,
// planting, dead or in the win sequence.
void FruletScript::Tick(float x)
{
    if (!inPlay) {
        return;
    }
    GameWorld* world = GameWorld::Played();
    if (record->inHospital || world == nullptr || !world->health.FloorOpen(2) || record->state == Won ||
        record->workKind == RoomGrid::Juicer || record->state == Build || !record->alive) {
        return;
    }
    // The height tells the floor, counted from the top: y = 1.5 is above 1.3, so floor 2 with
    // threshold floorVal[1]. At 0.6 or lower it is floor 4 with threshold 0.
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
    // Stage 3 is the last, so it only counts towards death and catches nothing more.
    if (record->infectionStage == 3) {
        if (record->CountTowardsDeath()) {
            // Set before SetState, as Dying counts this timer down before the Frulet is removed.
            record->timer = 30.0f;
            SetState(Dying, Removed);
            // A death on floor 0 leaves no mark and raises no event.
            if (floor > 0) {
                health.MarkDeath(floor);
                world->fruletDied.Invoke(floor);
            }
        }
        return;
    }
    // With a threshold of 50, an infection of 40 gives 0.005 and one of 60 gives 0.015. An earlier
    // death marked on the same floor adds its bonus to that.
    float chance = health.infection < threshold ? 0.005f : 0.015f;
    if (health.DeathMarked(floor)) {
        chance += health.deadFruletBonus;
    }
    const float roll = static_cast<float>(PlayedRandom()) / 32767.0f + x;
    if (record->CatchInfection(chance, roll)) {
        PlaySound(GrowMushroomSound);
    }
    // Done on each tick that gets this far, so a new stage shows its growths at once.
    RefreshTextures();
}

// Speeds up the animation on each poke, but starts the particles and the work bonus only when the
// record accepts the boost.
void FruletScript::Poke()
{
    if (Model* model = ModelOf()) {
        model->speed = 3.3f;
    }
    if (record->Poke()) {
        PlaySound(PokeSound);
        if (ParticleSystem* particles = owner->GetComponent<ParticleSystem>()) {
            particles->SetDisplayed(particles->particleKind, true);
        }
        if (BuildingScript* target = record->state == Work ? RoomBuilding() : nullptr;
            target && record->workKind == target->type) {
            if (PotEconomy* economy = Economy()) {
                economy->Boost(target->Record(), 1.0f);
            }
        }
    }
}

// Ends a boost in the record, the look and the economy. The -1 here answers the 1 from Poke.
void FruletScript::EndBoost()
{
    record->EndBoost();
    if (Model* model = ModelOf()) {
        // Returns to the speed those states are started with: 2.7 for idling, walking and
        // planting, and 1 for the rest.
        model->speed =
            record->state == Idle || record->state == Walk || record->state == Build ? walkAnimationSpeed : 1.0f;
    }
    if (ParticleSystem* particles = owner->GetComponent<ParticleSystem>()) {
        particles->SetDisplayed(particles->particleKind, false);
    }
    if (BuildingScript* target = record->state == Work ? RoomBuilding() : nullptr;
        target && record->workKind == target->type) {
        if (PotEconomy* economy = Economy()) {
            economy->Boost(target->Record(), -1.0f);
        }
    }
}
