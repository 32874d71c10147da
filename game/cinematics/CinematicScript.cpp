/*
 * Drives the game scene's scripted intro and win as one state machine held in stage, which Update
 * advances while the played world's phase is marked cinematic. Init gathers the scene's entities
 * and picks either the intro or the shortcut for a continued game; both routes end in FinishIntro,
 * which hands control to the turns, the Frulets and the game screen. The world's cleaned event
 * later moves stage to 7 through OnCleaned and StartWin, and StepWin carries it on from there.
 * SetRunning and HoldPlay are separate switches: the first marks the phase and blocks Escape, the
 * second stops the TurnManager. Exit drops the event subscription and the entity handles.
 */
#include "cinematics/CinematicScript.h"

#include <cmath>
#include <string>

#include "audio/AudioEngine.h"
#include "audio/AudioManagerScript.h"
#include "audio/AudioSource.h"
#include "core/GameEngine.h"
#include "core/ResourceManager.h"
#include "frulets/FruletManager.h"
#include "frulets/FruletScript.h"
#include "input/Gamepad.h"
#include "utility/UiControls.h"
#include "render/Camera.h"
#include "render/Mesh2D.h"
#include "render/Model.h"
#include "render/ParticleSystem.h"
#include "scene/Entity.h"
#include "scene/SceneManager.h"
#include "scene/Transform.h"
#include "script/ScreenFader.h"
#include "turns/TurnManager.h"
#include "ui/Button.h"
#include "ui/Meter.h"
#include "ui/PopSlider.h"
#include "world/GameWorld.h"

namespace Vantric {

namespace {

constexpr float letterboxSpeed = 0.12f;  // screen units per second
// Serves twice in MoveCamera: below it x and y snap to the goal, and within it the whole move
// counts as finished.
constexpr float arrivalDistance = 0.01f;
constexpr float leafGrowthSpeed = 0.5f;
constexpr int winParticleLimits[4] = {150, 150, 200, 200};
// The intro's Frulet is moved here instead of being removed; the camera targets keep their
// coordinates between 0 and 6.5, so this is far off their path.
constexpr glm::vec3 parkedFrulet{50.0f, 50.0f, 50.0f};
// How far ahead of the camera it looks during the intro.
constexpr float introLookDistance = 4.0f;

// Returns the goal itself once it is within one step, so the value cannot overshoot and swing
// around it. From 1.0 towards 4.5 with step 0.2 it gives 1.2; from 4.4 it gives 4.5.
float Towards(float value, float goal, float step)
{
    if (std::fabs(goal - value) <= step) {
        return goal;
    }
    return value + (goal > value ? step : -step);
}

void ShowMeter(const std::shared_ptr<Entity>& entity, bool shown)
{
    // A null entity also ends up as a null meter, so the one check below covers both and entity
    // can be used freely afterwards.
    Meter* meter = entity ? entity->GetComponent<Meter>() : nullptr;
    if (meter == nullptr) {
        return;
    }
    // The entity's own quad goes first, so on showing, the bar subscribes after its back and is
    // drawn over it. The comparison with subscribed keeps a repeated call from subscribing a quad
    // twice.
    for (Entity* part : {entity.get(), meter->bar.get()}) {
        Mesh2D* quad = part != nullptr ? part->GetComponent<Mesh2D>() : nullptr;
        if (quad != nullptr && quad->subscribed != shown) {
            shown ? quad->Subscribe() : quad->Unsubscribe();
        }
    }
    // The hover-only button shares the meter's back quad: only its flags
    // follow, so the back is not drawn again on top of the bar.
    if (Button* hover = entity->GetComponent<Button>()) {
        hover->render = shown;
    }
    UiControls::EnableButton(entity, shown);
}

void ShowPanel(const std::string& name, bool shown)
{
    if (auto entity = UiControls::Find(name)) {
        if (PopSlider* slider = entity->GetComponent<PopSlider>()) {
            slider->SetDisplay(shown);
        }
    }
}

// Goes through the quad's subscription, and does nothing if the cursor is already in the wanted
// state, so callers need not track it.
void ShowCursor(bool shown)
{
    if (auto cursor = UiControls::Find("DragScript")) {
        if (Mesh2D* quad = cursor->GetComponent<Mesh2D>(); quad && quad->subscribed != shown) {
            shown ? quad->Subscribe() : quad->Unsubscribe();
        }
    }
}

}  // namespace

void CinematicScript::Init()
{
    SceneManager* scenes = SceneManager::GetInstance();
    cineTop = scenes->FindEntity("CineTop");
    cineBottom = scenes->FindEntity("CineBottom");
    cameraEntity = scenes->FindEntity("Camera");
    gameManager = scenes->FindEntity("Game Manager");
    tree = scenes->FindEntity("Tree");
    leaves = scenes->FindEntity("Leaves");
    introFrulet = scenes->FindEntity("FruletCinematic");
    for (int i = 0; i < 4; ++i) {
        // The entity names count from 1 while the array counts from 0: index 0 holds "Win Particle
        // 1". The effects stay hidden until Celebrate turns them on.
        winParticles[i] = scenes->FindEntity("Win Particle " + std::to_string(i + 1));
        if (ParticleSystem* particles = winParticles[i] ? winParticles[i]->GetComponent<ParticleSystem>() : nullptr) {
            particles->SetDisplayed(particles->particleKind, false);
        }
    }
    // The same three meshes are grown back from 0 to 1 in stage 10 of StepWin.
    if (Model* model = leaves ? leaves->GetComponent<Model>() : nullptr) {
        for (int mesh = 0; mesh < 3; ++mesh) {
            model->SetMeshGrowth(mesh, 0.0f);
        }
    }
    // Frulets stay inactive until FinishIntro, which both the played and the skipped intro reach.
    if (FruletManager* frulets = FruletManager::Peek()) {
        frulets->active = false;
    }
    stage = 0;
    stageTimer = 0.0f;
    letterbox = false;
    winPending = false;
    holdingForCard = false;
    *flashDone = false;
    // A continued game skips the intro: play resumes where it was left.
    const GameWorld* continued = GameWorld::Played();
    // With no played world there is nothing to continue, so the intro is chosen.
    skipPending = continued != nullptr && continued->settings.continuing;
    introPending = !skipPending;
    if (skipPending) {
        // The skip itself waits for the first Update; until then turns and screen are held in the
        // state the intro would have started from.
        HoldPlay(true);
        ShowGameScreen(false);
        // The intro slides its bars away; without it they are not shown.
        UiControls::ShowPicture(cineTop, false);
        UiControls::ShowPicture(cineBottom, false);
    }
    // A skipped intro still holds the rules until the welcome card pauses
    // the game, so a continued game takes no step before the player does.
    SetRunning(true);
    // Dropping any earlier subscription first keeps a repeated Init from having OnCleaned called
    // twice for one event.
    StopListening();
    if (GameWorld* world = GameWorld::Played()) {
        // The callback captures this, so the subscription must not outlive the script; both Exit
        // and the destructor release it.
        world->cleaned.Subscribe([this] { OnCleaned(); }, cleanedId);
    }
    // The gamepad shares the flag rather than a copy of its value, so each later write in
    // SetRunning reaches it without another call.
    Gamepad::GetInstance()->escapeBlock = escapeBlock;
}

CinematicScript::~CinematicScript() { StopListening(); }

// Acts only on the first pause after a skipped intro. Clearing holdingForCard makes later pauses
// pass through without touching the phase or the turns.
void CinematicScript::OnPause()
{
    if (holdingForCard) {
        holdingForCard = false;
        SetRunning(false);
        HoldPlay(false);
    }
}

void CinematicScript::HoldPlay(bool held)
{
    if (TurnManager* turns = TurnManager::Peek()) {
        turns->active = !held;
    }
}

void CinematicScript::StopListening()
{
    if (GameWorld* world = GameWorld::Played()) {
        ReleaseSubscription(world->cleaned, cleanedId);
    }
}

void CinematicScript::Exit()
{
    SetRunning(false);
    winPending = false;
    StopListening();
    // Handles kept past the scene would keep its entities alive.
    for (std::shared_ptr<Entity>* handle : {&cineTop, &cineBottom, &cameraEntity, &tree, &leaves, &introFrulet}) {
        handle->reset();
    }
    for (std::shared_ptr<Entity>& particles : winParticles) {
        particles.reset();
    }
}

// The winning flag is derived from stage, so stage must be set before this is called: true at
// stage 0 marks only a cinematic, true at stage 7 marks a win as well, and false clears both.
void CinematicScript::SetRunning(bool value)
{
    if (GamePhase* phase = GameWorld::PlayedPhase()) {
        phase->cinematic = value;
        phase->winning = value && stage >= 7;
    }
    *escapeBlock = value;
}

// Stage 7 is still accepted because no win step has run yet, and a repeat merely sets the same
// values again. From stage 8 on, a restart would replay the fade and the celebration.
void CinematicScript::StartWin()
{
    if (stage > 7) {
        return;
    }
    winPending = true;
    stage = 7;
    SetRunning(true);
}

void CinematicScript::OnCleaned()
{
    if (stage > 7) {
        return;
    }
    // Read before StartWin raises stage to 7. If StartWin was already called directly, stage is 7
    // here, starting is false and BeginWin is not called.
    const bool starting = stage < 7;
    StartWin();
    if (starting) {
        if (GameWorld* world = GameWorld::Played()) {
            world->BeginWin();
        }
    }
}

void CinematicScript::Update()
{
    const float dt = GameEngine::GetInstance()->CappedDeltaTime();
    // The bars move apart, the top one up and the bottom one down, from the end of stage 4 until
    // FinishIntro. Over the 1.9 seconds of stage 5 that is about 0.23 units each.
    if (letterbox) {
        for (auto [bar, direction] : {std::pair{cineTop, 1.0f}, std::pair{cineBottom, -1.0f}}) {
            if (bar) {
                bar->GetComponent<Transform>()->position.y += direction * letterboxSpeed * dt;
            }
        }
    }
    // FinishIntro activates the turns, so HoldPlay(true) has to come after it to stop them again.
    // The phase stays cinematic until OnPause lets go.
    if (skipPending) {
        skipPending = false;
        holdingForCard = true;
        FinishIntro();
        HoldPlay(true);
        return;
    }
    if (holdingForCard) {
        return;
    }
    const GamePhase* phase = GameWorld::PlayedPhase();
    if (phase == nullptr || !phase->cinematic) {
        return;
    }
    if (introPending) {
        SetUpIntro();
        // Returning here means the 3.2 seconds set by SetUpIntro start to run down on the next
        // pass.
        return;
    }
    stageTimer -= dt;
    if (stage < 7) {
        // introTargets has six entries, for stages 0 to 5. Stage 6 has no shot and must not index
        // the table; it goes straight to StepIntro, which ends the sequence.
        if (stage < 6) {
            MoveCamera(introTargets[stage], dt);
        }
        StepIntro();
    } else {
        StepWin(dt);
    }
}

void CinematicScript::SetUpIntro()
{
    if (Model* model = introFrulet ? introFrulet->GetComponent<Model>() : nullptr) {
        model->SelectModelType("FrutletIdle.FBX");
        model->speed = 2.7f;
        const std::string folder = ResourceManager::GetFolder(ResourceFolder::GameModels) + "FrutletUnwrapped/";
        model->SetCustomTexture(folder + "FrutletTexture3.DDS", 0, 0, true);
        model->SetCustomTexture(folder + "FrutletTexture3.DDS", 7, 0, true);
        model->SetCustomTexture(folder + "FrutletFace4.dds", 8, 0, true);
    }
    // Puts the pot in its starting look. The mushrooms are cleared over 0 to 12 in one call, and
    // StepIntro sets them again in three parts: 8 to 12, 4 to 8, then 0 to 4.
    if (TurnManager* turns = TurnManager::Peek()) {
        turns->active = false;
        turns->SetSkullTracks(0, 4, 2, 12, false, 10);
        turns->SetSkullTracks(4, 8, 6, 10, false, 50);
        turns->SetMushrooms(0, 12, false);
    }
    ShowGameScreen(false);
    ShowCursor(false);
    stage = 0;
    stageTimer = 3.2f;
    introPending = false;
}

void CinematicScript::RevealFloor(int floor)
{
    if (TurnManager* turns = TurnManager::Peek()) {
        turns->ShowInfectedFloor(floor, true);
        turns->BurstFloorSpores(floor, 25);
    }
}

// Each case runs once, when the timer of its stage has run out, then sets the next stage and its
// timer. The timers add up to 3.2 + 4 * 1.6 + 1.9 = 11.5 seconds, plus the overrun of each last
// frame, since a timer is set afresh and not carried over.
void CinematicScript::StepIntro()
{
    if (stageTimer > 0.0f && stage < 6) {
        return;
    }
    TurnManager* turns = TurnManager::Peek();
    switch (stage) {
        case 0:
            if (introFrulet) {
                if (AudioSource* voice = introFrulet->GetComponent<AudioSource>()) {
                    voice->PlayOnce("death.ogg", 0, true, introFrulet->GetComponent<Transform>()->position, 4.0f, 1.0f);
                }
                if (Model* model = introFrulet->GetComponent<Model>()) {
                    model->SelectModelType("FrutletDeath.FBX");
                    model->speed = 2.7f;
                    model->SetCustomTexture(
                        ResourceManager::GetFolder(ResourceFolder::GameModels) + "FrutletUnwrapped/FrutletFace5.dds", 8,
                        0, true);
                }
            }
            stage = 1;
            stageTimer = 1.6f;
            break;
        case 1:
            // Floor numbers fall from 4 to 1 over these stages while the camera's height rises
            // from 0.805 to 2.92.
            RevealFloor(4);
            stage = 2;
            stageTimer = 1.6f;
            break;
        case 2:
            RevealFloor(3);
            if (turns != nullptr) {
                turns->SetMushrooms(8, 12, true);
                turns->SetSkullTracks(8, 12, 2, 12, false, 10);
            }
            stage = 3;
            stageTimer = 1.6f;
            break;
        case 3:
            RevealFloor(2);
            if (turns != nullptr) {
                turns->SetMushrooms(4, 8, true);
                turns->SetSkullTracks(4, 8, 2, 12, false, 10);
                // The previous stage cleared this range from 2 to 12. Only 2 to 6 and 10 to 12 are
                // set here, which leaves 6 to 10 cleared until stage 4 sets the full span.
                turns->SetSkullTracks(8, 12, 2, 6, true, 10);
                turns->SetSkullTracks(8, 12, 10, 12, true, 10);
            }
            stage = 4;
            stageTimer = 1.6f;
            break;
        case 4:
            RevealFloor(1);
            if (turns != nullptr) {
                turns->SetMushrooms(0, 4, true);
                turns->SetSkullTracks(4, 8, 2, 6, true, 10);
                turns->SetSkullTracks(4, 8, 10, 12, true, 10);
                turns->SetSkullTracks(8, 12, 2, 12, true, 10);
            }
            letterbox = true;
            stage = 5;
            stageTimer = 1.9f;
            break;
        case 5:
            FinishIntro();
            break;
        // Reached at stage 6, one pass after FinishIntro. Clearing the phase here makes Update
        // return early from then on, until StartWin sets it again.
        default:
            SetRunning(false);
            break;
    }
}

void CinematicScript::FinishIntro()
{
    letterbox = false;
    if (introFrulet) {
        introFrulet->GetComponent<Transform>()->position = parkedFrulet;
    }
    if (TurnManager* turns = TurnManager::Peek()) {
        turns->active = true;
        turns->musicAllowed = true;
    }
    ShowGameScreen(true);
    if (auto panel = UiControls::Find("PopSliderLeft")) {
        // The shift is relative, so this method must run once per scene: a second run would lower
        // the panel by another 50. The intro and the skip exclude each other, which keeps it to
        // one.
        panel->GetComponent<Transform>()->position.y -= 50.0f;
    }
    if (AudioManagerScript* audio = AudioManagerScript::Peek()) {
        audio->PlayMusic("bgm_level_1.ogg", 0.18f);
    }
    stage = 6;
    if (FruletManager* frulets = FruletManager::Peek()) {
        frulets->active = true;
    }
    ShowCursor(true);
}

void CinematicScript::ShowGameScreen(bool shown)
{
    UiControls::ShowPicture(UiControls::Find("Meter Background"), shown);
    UiControls::ShowPicture(UiControls::Find("SpawnBubble"), shown);
    ShowMeter(UiControls::Find("MeterBar"), shown);
    // The floor marks lie over the bar.
    for (int mark = 1; mark <= 3; ++mark) {
        UiControls::ShowPicture(UiControls::Find("Meter Mark " + std::to_string(mark)), shown);
    }
    ShowMeter(UiControls::Find("SpawnMeter"), shown);
    if (TurnManager* turns = TurnManager::Peek()) {
        for (std::size_t i = 0; i < turns->rateIcons.size(); ++i) {
            // Hiding covers all the icons, but showing brings back just the first: with three
            // icons, true gives shown, hidden, hidden.
            UiControls::ShowPicture(turns->rateIcons[i], shown && i == 0);
        }
    }
    ShowPanel("PopSliderLeft", shown);
    ShowPanel("PopSliderBottom", shown);
    UiControls::SetButtonActive(UiControls::Find("Pause Button"), shown);
}

// Runs once, when stage 8 sees the fade flag, so that the changes to music, tree, Frulets and
// screen happen together behind the black.
void CinematicScript::Celebrate()
{
    const std::shared_ptr<Entity> manager = gameManager.lock();
    // The source gates the win music even when the AudioManagerScript plays it; without that
    // manager the source plays the track itself.
    if (AudioSource* music = manager ? manager->GetComponent<AudioSource>() : nullptr) {
        if (AudioManagerScript* audio = AudioManagerScript::Peek()) {
            audio->PlayMusic("bgm_win.ogg", 0.3f);
        } else {
            music->PlayLoop("bgm_win.ogg", false, {}, 0.3f, 1.0f);
        }
    }
    AudioEngine::GetInstance()->StopGameplaySfx();
    for (int i = 0; i < 4; ++i) {
        if (ParticleSystem* particles = winParticles[i] ? winParticles[i]->GetComponent<ParticleSystem>() : nullptr) {
            // The amount is set before Reload, and display comes last, undoing the hiding done in
            // Init.
            particles->amount = winParticleLimits[i];
            particles->Reload();
            particles->SetDisplayed(particles->particleKind, true);
        }
    }
    if (Model* model = tree ? tree->GetComponent<Model>() : nullptr) {
        model->SetCustomTexture(ResourceManager::GetFolder(ResourceFolder::GameModels) + "Tree/TreeWin.dds", 0, 0,
                                true);
    }
    if (FruletManager* frulets = FruletManager::Peek()) {
        for (const auto& entity : frulets->frulets) {
            if (FruletScript* frulet = entity ? entity->GetComponent<FruletScript>() : nullptr) {
                frulet->SetState(FruletScript::Won, FruletScript::Won);
            }
        }
    }
    ShowGameScreen(false);
    if (TurnManager* turns = TurnManager::Peek()) {
        turns->active = false;
    }
}

void CinematicScript::StepWin(float dt)
{
    switch (stage) {
        case 7:
            *flashDone = false;
            // The fader gets the shared flag and sets it later, so stage 8 polls it. Without a
            // fader the flag is set at once, or stage 8 would wait for ever.
            if (GameEngine::GetInstance()->fader) {
                GameEngine::GetInstance()->fader->StartFade("", 0, 2.0f, flashDone);
            } else {
                *flashDone = true;
            }
            stage = 8;
            break;
        case 8:
            if (*flashDone) {
                Celebrate();
                stage = 9;
                *flashDone = false;
            }
            break;
        case 9:
            if (MoveCamera(treeShot, dt)) {
                ShowCursor(true);
                stage = 10;
            }
            break;
        case 10: {
            // Growth adds 0.5 per second up to 1, so leaves starting at 0 take two seconds. With
            // no model the loop is skipped, grown stays true and the win still completes.
            Model* model = leaves ? leaves->GetComponent<Model>() : nullptr;
            bool grown = true;
            for (int mesh = 0; mesh < 3 && model != nullptr; ++mesh) {
                const float growth = std::fmin(model->MeshGrowth(mesh) + leafGrowthSpeed * dt, 1.0f);
                model->SetMeshGrowth(mesh, growth);
                grown = grown && growth >= 1.0f;
            }
            if (grown && winPending) {
                SetRunning(false);
                winPending = false;
                if (GamePhase* phase = GameWorld::PlayedPhase()) {
                    phase->won = true;
                }
            }
            break;
        }
        default:
            break;
    }
}

// Without a camera it reports arrival, so that stage 9 can still move on to the leaves.
bool CinematicScript::MoveCamera(const CameraTarget& goal, float dt)
{
    Camera* camera = cameraEntity ? cameraEntity->GetComponent<Camera>() : nullptr;
    if (camera == nullptr) {
        return true;
    }
    glm::vec4& at = camera->position;
    const float planar = std::hypot(goal.position.x - at.x, goal.position.y - at.y);
    if (planar > arrivalDistance) {
        // Dividing by the distance turns a constant speed into a fraction of the way left: at
        // distance 2, speed 3 and dt 0.1 the fraction is 0.15, a move of 0.3. The cap at 1 stops
        // it from passing the goal.
        const float step = std::fmin(goal.speed * dt / planar, 1.0f);
        at.x += (goal.position.x - at.x) * step;
        at.y += (goal.position.y - at.y) * step;
    } else {
        at.x = goal.position.x;
        at.y = goal.position.y;
    }
    at.z = Towards(at.z, goal.position.z, goal.depthSpeed * dt);
    camera->mode = 1;
    // From stage 9 the camera keeps looking at the leaves while it travels; before that it looks
    // straight ahead along negative z from wherever it is.
    if (stage >= 9 && leaves) {
        const glm::vec3 canopy = leaves->GetComponent<Transform>()->position;
        camera->target = {canopy.x, canopy.y, canopy.z, 0.0f};
    } else {
        camera->target = {at.x, at.y, at.z - introLookDistance, 0.0f};
    }
    camera->UpdateVectors();
    // Measured after the move and including z, which has its own speed, so a camera that has
    // arrived in x and y alone is not reported as there.
    const glm::vec3 left = goal.position - glm::vec3(at);
    return std::sqrt(left.x * left.x + left.y * left.y + left.z * left.z) <= arrivalDistance;
}

}  // namespace Vantric
