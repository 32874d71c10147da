/*
 * Leads the player through a chain of objectives. Events of the played world arrive at handlers
 * that check the step or the locks and then call Advance, which moves the step on, opens room
 * types and, with the tutorial on, pauses play behind a card. The chain and the phase belong to
 * the played world; entities, pictures and animation state are kept here. Init must run first, as
 * it subscribes and records the rest positions that later moves start from. A cleared note shakes,
 * slides away and returns from below with the next picture, driven by Update.
 */
#include "progression/ProgressionManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "audio/AudioSource.h"
#include "core/DisplayOptions.h"
#include "core/GameEngine.h"
#include "core/ResourceManager.h"
#include "core/Texture.h"
#include "render/Mesh2D.h"
#include "scene/ScriptsHandler.h"
#include "scene/Transform.h"
#include "ui/Button.h"
#include "ui/PopSlider.h"
#include "utility/AudioGroups.h"
#include "utility/UiControls.h"
#include "world/GameData.h"
#include "world/GameWorld.h"
#include "world/RoomGrid.h"

using namespace UiControls;

namespace {

constexpr unsigned keyT = 84;
constexpr unsigned keySix = 54;
constexpr int tutorialPages = 8;
constexpr float shakeRadius = 0.025f;
constexpr float shakeSpeed = 4.0f;
// Two full turns: at 4 radians a second the shake lasts about 3.1 seconds.
constexpr float shakeEnd = 4.0f * std::numbers::pi_v<float>;
constexpr float slideSpeed = 0.7f;
// Seconds, not distance: at speed 0.7 the note moves 0.35 to the side before its picture is
// swapped.
constexpr float slideOutTime = 0.5f;
// Distance below the rest position: at speed 0.7 the way back up takes about 0.7 seconds.
constexpr float slideInDrop = 0.5f;

// Init loads just these 23 pictures, so a file name built elsewhere in this code has to be added
// here too.
std::vector<std::string> PictureNames()
{
    std::vector<std::string> names;
    for (int i = 0; i <= 6; ++i) {
        names.push_back("Objective" + std::to_string(i) + ".dds");
    }
    for (int i = 1; i <= 6; ++i) {
        names.push_back("Objective" + std::to_string(i) + "_Cleared.dds");
    }
    names.push_back("TutError.dds");
    for (int i = 1; i <= tutorialPages; ++i) {
        names.push_back("Tut" + std::to_string(i) + ".dds");
    }
    names.push_back("Tut6b.dds");
    return names;
}

Vantric::Transform* TransformOf(const std::shared_ptr<Vantric::Entity>& entity)
{
    return entity ? entity->GetComponent<Vantric::Transform>() : nullptr;
}

// The played world's chain; the game's state plays a world all its life.
ObjectiveChain& Chain() { return GameWorld::Played()->objectives; }

}  // namespace

// Copies hardMode to the phase at construction, so it is already set when Init runs.
ProgressionManager::ProgressionManager() : Script(false), ScriptSingleton(this)
{
    GameWorld* world = GameWorld::Played();
    if (world != nullptr) {
        world->phase.hardMode = world->settings.hardMode;
    }
}

void ProgressionManager::Init()
{
    GameWorld* world = GameWorld::Played();
    if (world != nullptr) {
        world->phase.tutorialCard = false;
        world->phase.tutorial = world->settings.tutorial;
        // Drops subscriptions left from an earlier Init, so that one event cannot advance the
        // chain twice.
        StopListening();
        world->winBegun.Subscribe([this] { CompleteCleaningObjective(); }, winBegunId);
        world->fruletSpawned.Subscribe([this](int living) { CountFrulets(living); }, fruletSpawnedId);
        world->adjacencyChanged.Subscribe([this](int links) { CountAdjacency(links); }, adjacencyChangedId);
        world->roomGrown.Subscribe([this](int type) { OnRoomGrown(type); }, roomGrownId);
        world->workBegun.Subscribe([this](int type) { OnWorkBegun(type); }, workBegunId);
        world->floorOpened.Subscribe([this](int floor) { OnFloorOpened(floor); }, floorOpenedId);
    }
    // A continued game keeps its step, locks and play time; just a new one starts from the
    // beginning.
    if (world != nullptr && !world->settings.continuing) {
        Chain().Begin();
        world->playSeconds = 0.0f;
    }
    popup = Find("Tutorial Popup");
    closePopup = Find("Close Popup");
    objectiveText = Find("ObjectiveText");
    notepad = Find("Objective Notepad");
    ShowPicture(popup, false);
    SetButtonActive(closePopup, false);
    if (const Vantric::Transform* transform = TransformOf(notepad)) {
        notepadHome = transform->position;
    }
    // Size and place are recorded unscaled; ShowPopup works from these, so showing the card
    // repeatedly does not compound the text scale.
    if (const Vantric::Transform* card = TransformOf(popup)) {
        popupHome = card->position;
        popupSize = card->scale;
    }
    if (const Vantric::Transform* close = TransformOf(closePopup)) {
        closeHome = close->position;
    }
    objectiveTexts = GameData::Strings(GameData::Read("Objective Info.json")->Root(), "Objective");
    shaking = slidingOut = slidingIn = false;
    shakeAngle = slideTimer = 0.0f;
    progressShown = false;
    // Textures are loaded once per object; a second Init reuses the map.
    if (!texturesLoaded) {
        Vantric::ResourceManager* resources = Vantric::ResourceManager::GetInstance();
        for (const std::string& name : PictureNames()) {
            auto texture = std::make_shared<Vantric::Texture>();
            resources->LoadGameTexture(texture, name);
            pictures[name] = texture;
        }
        texturesLoaded = true;
    }
}

void ProgressionManager::Update()
{
    // Runs on the first Update even during a cinematic, since it stands before the early return
    // below.
    if (!progressShown) {
        progressShown = true;
        if (const GameWorld* world = GameWorld::Played(); world != nullptr && world->settings.continuing) {
            ShowProgress();
        }
    }
    const GamePhase* phase = GameWorld::PlayedPhase();
    // A cinematic holds back the play clock, the first objective and the notepad's movement alike.
    if (phase != nullptr && phase->cinematic) {
        return;
    }
    const float dt = Vantric::GameEngine::GetInstance()->CappedDeltaTime();
    GameWorld* world = GameWorld::Played();
    if (world != nullptr && !phase->Ended()) {
        world->playSeconds += dt;
    }
    const Vantric::ScriptsHandler* handler = Vantric::ScriptsHandler::GetInstance();
    // The card's flag outlives the pause menu, so an open card with running scripts means play
    // must stop again. A pending scene change is left alone.
    if (CardOpen() && !handler->paused && handler->pendingScene.empty()) {
        // Back from the pause menu to a pop-up that is still open.
        RequestPause();
    }
    // True once in a new game, after the cinematic: Advance makes the step 1.
    if (Chain().step == 0) {
        ShowPicture(notepad, true);
        Advance();
    }
    MoveNotepad(dt);
}

// The three stages are separate ifs, so one stage can hand over to the next within the same frame.
// The shake sets the position from the rest position outright, while the slides add to it.
void ProgressionManager::MoveNotepad(float dt)
{
    Vantric::Transform* transform = TransformOf(notepad);
    if (transform == nullptr) {
        return;
    }
    if (shaking) {
        shakeAngle += shakeSpeed * dt;
        transform->position =
            notepadHome + glm::vec3(shakeRadius * std::sin(shakeAngle), shakeRadius * std::cos(shakeAngle), 0.0f);
        if (shakeAngle >= shakeEnd) {
            shaking = false;
            shakeAngle = 0.0f;
            slidingOut = true;
            slideTimer = slideOutTime;
        }
    }
    if (slidingOut) {
        transform->position.x += slideSpeed * dt;
        slideTimer -= dt;
        if (slideTimer <= 0.0f) {
            slidingOut = false;
            // The same choice as in NotepadPicture; keep the two alike, or a continued game shows
            // another note than the one left.
            if (Chain().step < 6 && Chain().lockJuicer) {
                ShowNotepad("Objective" + std::to_string(Chain().step - 1) + ".dds");
            } else {
                ShowNotepad(Chain().lockHammock ? "Objective5.dds" : "Objective6.dds");
            }
            transform->position = notepadHome - glm::vec3(0.0f, slideInDrop, 0.0f);
            slidingIn = true;
        }
    }
    if (slidingIn) {
        transform->position.y += slideSpeed * dt;
        // Snaps to the rest position, so overshoot from a long frame does not add up over several
        // notes.
        if (transform->position.y > notepadHome.y) {
            transform->position = notepadHome;
            slidingIn = false;
            // The adjacency objective was met while the Juicer was locked. It waits until the note
            // is back, and the flag is cleared first so that it runs once.
            if (Chain().adjacencyPending) {
                Chain().adjacencyPending = false;
                CompleteAdjacencyObjective();
            }
        }
    }
}

// Finishes the current step and enters the next. Callers that need a certain step set it one lower
// beforehand: setting 6 ends at 7 and shows Tut7.dds.
void ProgressionManager::Advance()
{
    // The card is marked open before the pause is asked for, because OnPause tells a card's pause
    // from the menu's by that flag.
    if (Tutorial()) {
        SetCardOpen(true);
        RequestPause();
    }
    // Steps 0 and 1 put up a new note without a shake. From 2 to 4 the cleared note comes first:
    // step 3 shows Objective2_Cleared.dds, becomes 4, and the slide then brings Objective3.dds.
    // From 5 on the picture is left to the caller.
    if (Chain().step < 5) {
        if (Chain().step <= 1) {
            ShowNotepad("Objective" + std::to_string(Chain().step) + ".dds");
        } else {
            ShowNotepad("Objective" + std::to_string(Chain().step - 1) + "_Cleared.dds");
            StartShake();
        }
    }
    ++Chain().step;
    if (GameWorld* world = GameWorld::Played()) {
        // Listeners get the new step before the unlocks below have run.
        world->objectiveReached.Invoke(Chain().step);
    }
    // A floor opening may force the step past the Farm's own objective;
    // the Farm then opens with the Hospital rather than never.
    if (Chain().step >= 3 && Chain().lockFarm) {
        Unlock(1);
    }
    if (Chain().step >= 5 && Chain().lockHospital) {
        Unlock(2);
    }
    if (Tutorial()) {
        // There are pictures for the eight steps of the chain.
        SetPicture(popup, CardPicture(Chain().step, Chain().lockJuicer));
        ShowPicture(Find("DarkOverlay"), true);
        ShowPopup(true);
    }
}

// Step 4 with the Juicer locked gives Objective3.dds. Once the Juicer is open it is
// Objective5.dds, and Objective6.dds after the Hammock opens. The max keeps step 0 from asking for
// picture -1.
std::string ProgressionManager::NotepadPicture(const ObjectiveChain& chain)
{
    // Where the notepad rests once a step's cleared note has slid away.
    if (chain.step < 6 && chain.lockJuicer) {
        return "Objective" + std::to_string(std::max(chain.step - 1, 0)) + ".dds";
    }
    return chain.lockHammock ? "Objective5.dds" : "Objective6.dds";
}

// Rebuilds the notepad and button colours from the saved chain without calling Advance, so no step
// moves, no card opens and no listener is told. Step 0 is left to Update, which starts the chain.
void ProgressionManager::ShowProgress()
{
    const ObjectiveChain& chain = Chain();
    if (chain.step == 0) {
        return;
    }
    ShowPicture(notepad, true);
    ShowNotepad(NotepadPicture(chain));
    for (int type = RoomGrid::Farm; type <= RoomGrid::Hammock; ++type) {
        if (!chain.IsLocked(type)) {
            UnlockButton(type);
        }
    }
}

// Steps outside 1 to 8 are clamped, so step 9 still gets Tut8.dds.
std::string ProgressionManager::CardPicture(int step, bool juicerLocked)
{
    // A floor may open after the ten Frulets have unlocked the Juicer: its
    // card then does not announce the Juicer as still to come.
    if (step == 6 && !juicerLocked) {
        return "Tut6b.dds";
    }
    return "Tut" + std::to_string(std::clamp(step, 1, tutorialPages)) + ".dds";
}

// Changes the picture alone: the step and the locks stay as they are, and no shake is started.
void ProgressionManager::CompleteCleaningObjective() { ShowNotepad("Objective6_Cleared.dds"); }

// The Juicer's lock doubles as the done flag, so a second call does nothing. Unlocking comes
// before the slide ends, since the next note is chosen by that lock.
void ProgressionManager::CompleteTenFruletsObjective()
{
    if (!Chain().lockJuicer) {
        return;
    }
    ShowNotepad("Objective4_Cleared.dds");
    Unlock(3);
    StartShake();
    // With the step at 6, Advance leaves the cleared note in place and shows the seventh card.
    // Without the tutorial the step just moves on by one.
    if (Tutorial()) {
        Chain().step = 6;
    }
    Advance();
}

void ProgressionManager::CompleteAdjacencyObjective()
{
    if (!Chain().lockHammock) {
        return;
    }
    // Too early: remembered in the chain, and MoveNotepad calls this again after a note has slid
    // back in.
    if (Chain().lockJuicer) {
        Chain().adjacencyPending = true;
        return;
    }
    ShowNotepad("Objective5_Cleared.dds");
    Unlock(4);
    StartShake();
    if (Tutorial()) {
        Chain().step = 7;
    }
    Advance();
}

bool ProgressionManager::IsLocked(int type) const { return Chain().IsLocked(type); }

void ProgressionManager::Unlock(int type)
{
    if (Chain().Unlock(type)) {
        UnlockButton(type);
    }
}

// The row is the room type's number, used as an index into the bottom panel's buttons. A missing
// panel or a row out of range is passed over, with the chain's lock already changed.
void ProgressionManager::UnlockButton(int row)
{
    const EntityPtr panel = Find("PopSliderBottom");
    const auto* slider = panel ? panel->GetComponent<Vantric::PopSlider>() : nullptr;
    if (slider == nullptr || row < 0 || row >= static_cast<int>(slider->panelButtons.size())) {
        return;
    }
    const EntityPtr& entity = slider->panelButtons[row];
    auto* button = entity ? entity->GetComponent<Vantric::Button>() : nullptr;
    if (button == nullptr) {
        return;
    }
    // Just red, green and blue go to full; each state keeps its own alpha.
    for (auto* colour : {&button->defaultColour, &button->hoveredColour, &button->pressedColour}) {
        (*colour)[0] = (*colour)[1] = (*colour)[2] = 1.0f;
    }
    // The quad is coloured too, by the button's present state, so the change does not wait for the
    // next hover or press.
    if (auto* quad = entity->GetComponent<Vantric::Mesh2D>()) {
        const auto& tint = button->pressed   ? button->pressedColour
                           : button->hovered ? button->hoveredColour
                                             : button->defaultColour;
        quad->SetColor(tint[0], tint[1], tint[2], tint[3]);
    }
}

void ProgressionManager::ShowNotepad(const std::string& file) { SetPicture(notepad, file); }

// Cancels a slide in progress; the next shake frame puts the note back around its rest position.
void ProgressionManager::StartShake()
{
    shaking = true;
    shakeAngle = 0.0f;
    slidingOut = slidingIn = false;
}

void ProgressionManager::ShowPopup(bool shown)
{
    // The card's text is painted on it: the player's text size scales the
    // card about its centre, its close button moving with its corner.
    const float factor = Vantric::DisplayOptions::TextScaleFactor();
    if (Vantric::Transform* card = TransformOf(popup); card != nullptr && popupSize.x != 0.0f) {
        card->scale = {popupSize.x * factor, popupSize.y * factor, popupSize.z};
    }
    if (Vantric::Transform* close = TransformOf(closePopup); close != nullptr && popupSize.x != 0.0f) {
        // With a factor of 1.5, a close button 0.4 right of the card's centre moves to 0.6. Its
        // depth is restored afterwards, as scaling would shift that too.
        close->position = popupHome + (closeHome - popupHome) * factor;
        close->position.z = closeHome.z;
    }
    ShowPicture(popup, shown);
    SetButtonActive(closePopup, shown);
}

void ProgressionManager::RequestPause()
{
    Vantric::ScriptsHandler* handler = Vantric::ScriptsHandler::GetInstance();
    handler->paused = true;
    handler->pauseRequested = true;
}

// Tells the card's own pause from one by the pause menu, the end of the game or a cinematic.
bool ProgressionManager::PopupPause() const
{
    const GamePhase* phase = GameWorld::PlayedPhase();
    return phase != nullptr && phase->tutorialCard && !phase->paused && !phase->Ended() && !phase->cinematic;
}

// The handlers capture this object, so they must be released before it goes away.
void ProgressionManager::Exit() { StopListening(); }

void ProgressionManager::StopListening()
{
    GameWorld* world = GameWorld::Played();
    if (world != nullptr) {
        Vantric::ReleaseSubscription(world->winBegun, winBegunId);
        Vantric::ReleaseSubscription(world->fruletSpawned, fruletSpawnedId);
        Vantric::ReleaseSubscription(world->adjacencyChanged, adjacencyChangedId);
        Vantric::ReleaseSubscription(world->roomGrown, roomGrownId);
        Vantric::ReleaseSubscription(world->workBegun, workBegunId);
        Vantric::ReleaseSubscription(world->floorOpened, floorOpenedId);
    }
}

// Takes the number living now, not an increase, so nothing is summed here.
void ProgressionManager::CountFrulets(int living)
{
    if (TenFruletsObjectiveOpen() && living >= 10) {
        CompleteTenFruletsObjective();
    }
}

void ProgressionManager::OnRoomGrown(int type)
{
    if (Chain().step == 1 && type == RoomGrid::Alcove) {
        Advance();
    }
}

// Work in the Alcove turns step 2 into 3, which opens the Farm; work in the Farm then turns 3 into
// 4.
void ProgressionManager::OnWorkBegun(int type)
{
    if ((Chain().step == 2 && type == RoomGrid::Alcove) || (Chain().step == 3 && type == RoomGrid::Farm)) {
        Advance();
    }
}

void ProgressionManager::OnFloorOpened(int floor)
{
    if (floor >= 4) {
        return;
    }
    // Floor 2 sets step 4 and Advance makes it 5, opening the Hospital, whatever step the player
    // was on.
    if (Tutorial()) {
        Chain().step = floor + 2;
    }
    Advance();
}

// Links are added up even while the objective is not open, so earlier ones count towards the four.
void ProgressionManager::CountAdjacency(int links)
{
    Chain().adjacencyCount += links;
    if (AdjacencyObjectiveOpen() && Chain().adjacencyCount >= 4) {
        CompleteAdjacencyObjective();
    }
}

void ProgressionManager::SetCardOpen(bool open)
{
    if (GamePhase* phase = GameWorld::PlayedPhase()) {
        phase->tutorialCard = open;
    }
}

void ProgressionManager::OnPause()
{
    if (PopupPause()) {
        ShowPicture(Find("DarkOverlay"), true);
        ShowPopup(true);
        // The card's pause ends through this button, so it has to take input while paused.
        if (auto* button = closePopup ? closePopup->GetComponent<Vantric::Button>() : nullptr) {
            button->SubscribeInput();
        }
        Bind();
    } else if (CardOpen()) {
        // The pause menu covers the pop-up; it comes back on resume.
        ShowPopup(false);
    }
}

void ProgressionManager::OnResume()
{
    if (!CardOpen()) {
        ShowPopup(false);
    }
}

void ProgressionManager::OnButton(std::shared_ptr<Vantric::Entity> button)
{
    const auto* pressed = button ? button->GetComponent<Vantric::Button>() : nullptr;
    if (pressed == nullptr || pressed->eventId != "Popup_Close" || !CardOpen()) {
        return;
    }
    ShowPopup(false);
    ShowPicture(Find("DarkOverlay"), false);
    // The flag must be down before the resume, or OnResume would keep the card and Update would
    // pause again.
    SetCardOpen(false);
    if (auto* source = owner ? owner->GetComponent<Vantric::AudioSource>() : nullptr) {
        source->PlayOnce("click_v1.ogg", AudioGroups::uiEffects, false, glm::vec3(0.0f), 0.3f, 1.0f);
    }
    Vantric::ScriptsHandler::GetInstance()->resumeRequested = true;
}

void ProgressionManager::OnKeyDown(unsigned, unsigned virtualKey, bool firstPress)
{
    GamePhase* phase = GameWorld::PlayedPhase();
    if (!firstPress || phase == nullptr) {
        return;
    }
    if (virtualKey == keyT) {
        phase->tutorial = !phase->tutorial;
    } else if (virtualKey == keySix && phase->cheats) {
        // Skips to the last two objectives; the adjacency one waits for the
        // ten-Frulet one.
        Unlock(1);
        // Called while the Juicer may still be locked, so it is just marked pending; in the
        // reverse order both objectives would complete at once and the second card would replace
        // the first.
        CompleteAdjacencyObjective();
        Unlock(2);
        CompleteTenFruletsObjective();
    }
}
