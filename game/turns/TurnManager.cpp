/*
 * Steps the pot's infection each frame and turns the results into what the player sees and hears.
 * Init binds to the played world and finds the scene's entities; Update then steps PotHealth in a
 * fixed order and hands the returned masks and flags to the methods that show mushrooms, spores,
 * music and texts. Floors count from 1 and own four entries in a row in the room and spore lists,
 * while bigMushrooms starts at floor 2. The simulation's state lives in the world; this class
 * keeps only what the display needs, such as the music level and the last words.
 */
#include "turns/TurnManager.h"

#include "audio/AudioManagerScript.h"
#include "audio/AudioSource.h"
#include "buildings/BuildingManager.h"
#include "core/GameEngine.h"
#include "core/ResourceManager.h"
#include "frulets/FruletManager.h"
#include "render/FtFont.h"
#include "render/Model.h"
#include "render/ParticleSystem.h"
#include "render/Texture2D.h"
#include "scene/Entity.h"
#include "scene/SceneManager.h"
#include "scene/ScriptsHandler.h"
#include "scene/Transform.h"
#include "ui/Meter.h"
#include "world/GameWorld.h"
#include "world/Tuning.h"

namespace Vantric {

namespace {

constexpr const char* poisonedFace = "Mushroom/Mushroomspoisonface.dds";
constexpr unsigned keyF1 = 112;
constexpr unsigned keyFive = 53;
constexpr unsigned keyO = 79;

// Writes the limit into the emitter itself, where it stays after the burst, and turns the
// emitter's display on.
void Burst(ParticleSystem* particles, int limit)
{
    if (particles == nullptr) {
        return;
    }
    particles->amount = limit;
    particles->Reload();
    particles->SetDisplayed(particles->particleKind, true);
}

}  // namespace

TurnManager::TurnManager() : Script(false), ScriptSingleton(this)
{
    // Done at construction so that it comes before Init draws the mushrooms' pitch from the same
    // random source.
    if (GameWorld* world = GameWorld::Played()) {
        world->ReseedForNewGame();
    }
}

// The pointer leads into the played world, so it is fetched at each use and not kept.
PotHealth* TurnManager::Health()
{
    GameWorld* world = GameWorld::Played();
    return world != nullptr ? &world->health : nullptr;
}

void TurnManager::Init()
{
    PotHealth* health = Health();
    // A continued game's infection waits for the intro it skips to hand over.
    active = health != nullptr && !GameWorld::Played()->settings.continuing;
    if (health == nullptr) {
        return;
    }
    // Drops an earlier subscription first: a second Init would otherwise leave two listeners
    // bursting the same floor.
    StopListening();
    GameWorld::Played()->fruletDied.Subscribe([this](int floor) { BurstFloorSpores(floor, 100); }, fruletDiedId);
    health->Tune(GameWorld::PlayedTuning());
    // Tuning applies to both kinds of game, but a continued one already carries its own health.
    if (!GameWorld::Played()->settings.continuing) {
        health->Begin();
    }
    SceneManager* scenes = SceneManager::GetInstance();
    meterBar = scenes->FindEntity("MeterBar");
    spawnMeter = scenes->FindEntity("SpawnMeter");
    spawnBubble = scenes->FindEntity("SpawnBubble");
    gameManager = scenes->FindEntity("Game Manager");
    if (Meter* meter = meterBar ? meterBar->GetComponent<Meter>() : nullptr) {
        meter->maxValue = health->maxInfection;
    }
    PlaceMeterMarks();
    // The bar shows how clean the pot is: with a maximum of 20 and an infection of 5 it stands at
    // 15.
    SetMeter(meterBar, health->maxInfection - health->infection);
    SetMeter(spawnMeter, health->spawnProgress);
    infectionText = scenes->FindEntity("Infection Text");
    spawnText = scenes->FindEntity("Spawn Text");
    if (GamePhase* phase = GameWorld::PlayedPhase()) {
        phase->cheats = false;
    }
    for (const auto& text : {infectionText, spawnText}) {
        if (FtFont* font = text ? text->GetComponent<FtFont>() : nullptr) {
            font->SetRender(false);
        }
    }
    // A draw of 0 gives a pitch of 0.85, one of 32767 gives 1.25. A continued game draws nothing
    // here, which leaves the world's random sequence alone.
    if (GameWorld* world = GameWorld::Played(); world != nullptr && !world->settings.continuing) {
        mushroomPitch = 0.85f + 0.39999998f * static_cast<float>(world->random.Next()) / 32767.0f;
    }
    healthShown = false;
}

void TurnManager::Exit()
{
    // Its own entity: held on, it would keep the old scene's managers alive
    // and bound after the game scene is loaded again.
    gameManager.reset();
    StopListening();
}

// The subscribed lambda holds this object's address, so Exit and the destructor both come here; a
// played world may be gone by then.
void TurnManager::StopListening()
{
    if (GameWorld* world = GameWorld::Played()) {
        ReleaseSubscription(world->fruletDied, fruletDiedId);
    }
}

void TurnManager::Update()
{
    GameWorld* world = GameWorld::Played();
    if (!active || world == nullptr) {
        return;
    }
    // Waits for the first active frame, which in a continued game comes later than Init. The flag
    // is spent in a new game too, where there is nothing to restore.
    if (!healthShown) {
        healthShown = true;
        if (world->settings.continuing) {
            ShowHealth();
        }
    }
    PotHealth& health = world->health;
    const float dt = Vantric::GameEngine::GetInstance()->CappedDeltaTime();
    // Bit n stands for floor n and bit 0 is not read: a mask of binary 110 bursts floors 1 and 2.
    const unsigned marksEnded = health.StepDeathMarks(dt);
    for (int floor = 1; floor <= 4; ++floor) {
        if (marksEnded & (1u << floor)) {
            BurstFloorSpores(floor, 25);
        }
    }
    // Taken before the step so that StepTexts can tell whether the rate changed in this frame.
    const float previousNet = health.netIncrease;
    // StepInfection stands on the left so that it runs in either case; a scene change already
    // under way only holds back the win.
    if (health.StepInfection(dt, world->economy.cleaningTotal) && ScriptsHandler::GetInstance()->pendingScene.empty()) {
        StartWin();
    }
    ShowBandChanges(health.StepBands());
    StepTexts(previousNet);
    StepSpawn(dt);
    if (health.StepTick(dt)) {
        world->ticked.Invoke(0.0f);
    }
}

void TurnManager::StartWin()
{
    if (GameWorld* world = GameWorld::Played()) {
        world->ReachClean();
    }
}

// In left and entered, bit k means floor k + 1; in floorsOpened the bit number is the floor
// itself.
void TurnManager::ShowBandChanges(const PotHealth::BandChanges& changes)
{
    static constexpr const char* tracks[3] = {"bgm_level_2.ogg", "bgm_level_3.ogg", "bgm_level_4.ogg"};
    for (int k = 0; k < 3; ++k) {
        if (changes.left & (1u << k)) {
            ShowInfectedFloor(k + 1, false);
            const std::shared_ptr<Entity> manager = gameManager.lock();
            const bool hasSource = manager && manager->GetComponent<AudioSource>() != nullptr;
            // Music climbs one level at a time and does not go back here: once level 1 is reached,
            // entering and leaving the first band again starts nothing. Two bands left in one
            // frame climb two levels, since the loop runs upwards.
            if (musicAllowed && musicLevel == k && hasSource) {
                musicLevel = k + 1;
                if (AudioManagerScript* audio = AudioManagerScript::Peek()) {
                    audio->CrossfadeTo(tracks[k], 0.18f);
                }
            }
        } else if (changes.entered & (1u << k)) {
            ShowInfectedFloor(k + 1, true);
        }
    }
    for (int floor = 2; floor <= 4; ++floor) {
        if (changes.floorsOpened & (1u << floor)) {
            OpenFloor(floor);
        }
    }
}

// Opening floor 3 removes mushrooms 4 to 7 and shows 8 to 11; for floor 4 the second range, 12 to
// 12, is empty. The skull tracks come after, because SetSkullTracks bursts spores only from
// emitters already displayed.
void TurnManager::ShowFloorOpen(int floor)
{
    const int removedFirst = 4 * (floor - 2);
    SetMushrooms(removedFirst, removedFirst + 4, false);
    SetMushrooms(removedFirst + 4, 12, true);
    if (floor == 2) {
        SetSkullTracks(4, 8, 2, 12, false, 50);
        SetSkullTracks(8, 12, 6, 10, false, 100);
    } else if (floor == 3) {
        SetSkullTracks(8, 12, 2, 12, false, 50);
    }
}

void TurnManager::ShowHealth()
{
    static constexpr const char* tracks[3] = {"bgm_level_2.ogg", "bgm_level_3.ogg", "bgm_level_4.ogg"};
    const PotHealth& health = GameWorld::Played()->health;
    for (int k = 0; k < 3; ++k) {
        ShowInfectedFloor(k + 1, health.inBand[k]);
        // Climbs through the bands already left and stops at the first one still held: with only
        // the third band held, the level goes from 0 to 2 and the single crossfade below starts
        // bgm_level_3.
        if (!health.inBand[k] && musicLevel == k) {
            musicLevel = k + 1;
        }
    }
    // The rising order matters: ShowFloorOpen(2) shows mushrooms 4 to 11 and would bring back
    // those that floor 3 removes.
    for (int floor = 2; floor <= 4; ++floor) {
        if (health.FloorOpen(floor)) {
            // Not OpenFloor, which would sound the collapse and raise floorOpened again for floors
            // opened before the save.
            ShowFloorOpen(floor);
        }
    }
    if (AudioManagerScript* audio = AudioManagerScript::Peek(); audio != nullptr && musicLevel > 0) {
        audio->CrossfadeTo(tracks[musicLevel - 1], 0.18f);
    }
}

void TurnManager::OpenFloor(int floor)
{
    ShowFloorOpen(floor);
    // The spores come from the floor before the opened one: opening floor 2 bursts entries 0 to 3.
    BurstFloorSpores(floor - 1, 25);
    if (AudioManagerScript* audio = AudioManagerScript::Peek()) {
        audio->PlaySfx("collapse.ogg", collapseVolume, 1.0f);
    }
    if (GameWorld* world = GameWorld::Played()) {
        // Raised last, so listeners find the floor's mushrooms already removed.
        world->floorOpened.Invoke(floor);
    }
}

void TurnManager::BurstFloorSpores(int floor, int limit)
{
    // Floor 3 covers entries 8 to 11. The bounds check makes floor 0 or a short list do nothing.
    for (int i = 4 * (floor - 1); i < 4 * floor; ++i) {
        if (i >= 0 && i < static_cast<int>(sporeParticles.size())) {
            Burst(sporeParticles[i], limit);
        }
    }
}

void TurnManager::ShowInfectedFloor(int floor, bool shown)
{
    for (int i = 4 * (floor - 1); i < 4 * floor; ++i) {
        if (i >= 0 && i < static_cast<int>(infectedRoomModels.size())) {
            infectedRoomModels[i]->SetDisplayed(shown);
        }
    }
}

void TurnManager::SetMushrooms(int first, int last, bool shown)
{
    const BuildingManager* buildings = BuildingManager::Peek();
    // Only the upper end is held to the list's size, so first must not be negative.
    for (int i = first; i < last && i < static_cast<int>(bigMushrooms.size()); ++i) {
        // Index 0 is room 5, the first room above the starting floor's four. A rock room is
        // skipped whole, whether showing or removing.
        if (buildings != nullptr && buildings->IsRockRoom(i + 5)) {
            continue;
        }
        const std::shared_ptr<Entity>& mushroom = bigMushrooms[i];
        if (ParticleSystem* particles = mushroom->GetComponent<ParticleSystem>()) {
            particles->SetDisplayed(particles->particleKind, shown);
        }
        if (Model* model = mushroom->GetComponent<Model>()) {
            model->SetDisplayed(shown);
            model->SetCustomTexture(ResourceManager::GetFolder(ResourceFolder::GameModels) + poisonedFace, 1, 0, true);
        }
        if (AudioSource* audio = mushroom->GetComponent<AudioSource>()) {
            if (shown) {
                audio->PlayLoop("mushmom.ogg", true, mushroom->GetComponent<Transform>()->position, mushroomVolume,
                                mushroomPitch);
            } else {
                audio->Stop();
            }
        }
    }
}

void TurnManager::SetSkullTracks(int first, int last, int fromTrack, int toTrack, bool on, int sporeLimit)
{
    for (int i = first; i < last && i < static_cast<int>(bigMushrooms.size()); ++i) {
        if (Model* model = bigMushrooms[i]->GetComponent<Model>()) {
            for (int track = fromTrack; track < toTrack; ++track) {
                model->SetMeshVisible("SM_SkullshroomMain.FBX", track, on);
            }
        }
        // Burst turns an emitter's display on, so without this check removed mushrooms and rock
        // rooms would start giving off spores again.
        if (ParticleSystem* particles = bigMushrooms[i]->GetComponent<ParticleSystem>();
            particles && particles->displayed) {
            Burst(particles, sporeLimit);
        }
    }
}

std::string TurnManager::InfectionWords(float value, float margin, const std::string& previous)
{
    if (value <= 5.0f) {
        return "Very Un-Shroomy, ";
    }
    if (value <= 10.0f) {
        return "Kinda Un-Shroomy, ";
    }
    if (value <= 15.0f) {
        return "Kinda Shroomy, ";
    }
    if (value > 15.0f + margin) {
        return "Very Shroomy, ";
    }
    // Keeps the words from flickering around 15: with a margin of 0.5, a value of 15.2 stays
    // "Kinda Shroomy" on the way up and "Very Shroomy" on the way down. An empty previous comes
    // back empty.
    return previous;
}

// A negative net means cleaning. Each limit belongs to the cleaner side: -2.5 is "somewhat
// cleaning" and 0 is "time to clean".
std::pair<std::string, int> TurnManager::RateWords(float net)
{
    if (net <= -5.0f) {
        return {"rapidly cleaning", 4};
    }
    if (net <= -2.5f) {
        return {"somewhat cleaning", 3};
    }
    if (net <= 0.0f) {
        return {"time to clean", 2};
    }
    if (net <= 2.5f) {
        return {"kinda infectious", 1};
    }
    return {"highly infectious", 0};
}

std::string TurnManager::SpawnWords(float rate, float progress)
{
    const std::string speed = rate <= 50.0f    ? "Spawning slowly, "
                              : rate <= 100.0f ? "Spawning steadily, "
                                               : "Spawning quickly, ";
    // The last stage has no upper end, so the progress above 100 that StepSpawn passes in still
    // reads as fruiting.
    const std::string stage = progress <= 25.0f   ? "Frulets budding"
                              : progress <= 50.0f ? "Frulets pollinating"
                              : progress <= 75.0f ? "Frulets flowering"
                                                  : "Frulets fruiting!";
    return speed + stage;
}

void TurnManager::StepTexts(float previousNet)
{
    // Needs a played world; Update has checked for one before calling.
    const PotHealth& health = *Health();
    infectionWords = InfectionWords(health.infection, PotHealth::hysteresis, infectionWords);
    // Words and icons are redone only on a change; the empty text forces the first round, which
    // leaves one icon of the set drawn.
    if (health.netIncrease != previousNet || rateText.empty()) {
        const auto [words, icon] = RateWords(health.netIncrease);
        rateText = words;
        for (std::size_t i = 0; i < rateIcons.size(); ++i) {
            if (Texture2D* picture = rateIcons[i]->GetComponent<Texture2D>()) {
                picture->SetRender(static_cast<int>(i) == icon);
            }
        }
    }
    SetText(infectionText, infectionWords + rateText);
    SetMeter(meterBar, health.maxInfection - health.infection);
    SetMeter(spawnMeter, health.spawnProgress);
}

void TurnManager::StepSpawn(float dt)
{
    GameWorld* world = GameWorld::Played();
    PotHealth& health = world->health;
    // When due, the progress is what remains after the overflow: 3 left over is told as 103, which
    // reads as fruiting and not as budding.
    const bool due = health.StepSpawn(dt, world->economy.spawnTotal);
    // The text tells the meter as it filled, before a spawn empties it.
    SetText(spawnText, SpawnWords(health.spawnRate, due ? health.spawnProgress + 100.0f : health.spawnProgress));
    if (due) {
        if (FruletManager* frulets = FruletManager::Peek()) {
            frulets->SpawnFrulet();
        }
    }
}

// The bar fills from the left as the infection is cleaned: a threshold T
// lies at (maximum - T) / maximum of its length.
void TurnManager::PlaceMeterMarks()
{
    const Meter* meter = meterBar ? meterBar->GetComponent<Meter>() : nullptr;
    const PotHealth* health = Health();
    // The maximum is the divisor below, so zero or less places no marks.
    if (meter == nullptr || health == nullptr || health->maxInfection <= 0.0f) {
        return;
    }
    SceneManager* scenes = SceneManager::GetInstance();
    for (int k = 0; k < 3; ++k) {
        const auto mark = scenes->FindEntity("Meter Mark " + std::to_string(k + 1));
        if (Transform* transform = mark ? mark->GetComponent<Transform>() : nullptr) {
            const float along =
                (health->maxInfection - static_cast<float>(health->floorThreshold[k])) / health->maxInfection;
            // meterPos is the bar's middle, hence the half taken off: with a maximum of 20 and a
            // threshold of 15, along is 0.25 and the mark sits a quarter of the width left of the
            // middle.
            transform->position.x = meter->meterPos.x + meter->meterScale.x * (along - 0.5f);
            transform->position.y = meter->meterPos.y;
        }
    }
}

void TurnManager::SetMeter(const std::shared_ptr<Entity>& entity, float value)
{
    // FindEntity's result is kept as it came, so a scene without this entity simply shows no
    // meter.
    if (Meter* meter = entity ? entity->GetComponent<Meter>() : nullptr) {
        meter->value = value;
    }
}

void TurnManager::SetText(const std::shared_ptr<Entity>& entity, const std::string& text)
{
    if (FtFont* font = entity ? entity->GetComponent<FtFont>() : nullptr) {
        font->text = text;
    }
}

void TurnManager::JumpToBand(int band)
{
    if (PotHealth* health = Health()) {
        health->JumpToBand(band);
    }
    // Band 3 removes mushrooms 0 to 7 and keeps 8 to 11; band 4 removes all twelve and needs no
    // skull tracks.
    const int removed = 4 * (band - 1);
    SetMushrooms(0, removed, false);
    SetMushrooms(removed, 12, true);
    // A jump can also go back, so band 1 turns on skull tracks that a later band had hidden.
    if (band == 1) {
        SetSkullTracks(4, 8, 2, 6, true, 50);
        SetSkullTracks(4, 8, 10, 12, true, 50);
        SetSkullTracks(8, 12, 2, 12, true, 100);
    } else if (band == 2) {
        SetSkullTracks(4, 8, 2, 12, false, 10);
        SetSkullTracks(8, 12, 6, 10, false, 50);
    } else if (band == 3) {
        SetSkullTracks(8, 12, 2, 12, false, 10);
    }
    if (const std::shared_ptr<Entity> manager = gameManager.lock(); manager && manager->GetComponent<AudioSource>()) {
        // Keeps the level in step with ShowBandChanges: after a jump to band 3 the level is 2, so
        // leaving the third band next starts bgm_level_4.
        musicLevel = band - 1;
        if (AudioManagerScript* audio = AudioManagerScript::Peek()) {
            audio->PlayMusic("bgm_level_" + std::to_string(band) + ".ogg", 0.18f);
        }
    }
}

void TurnManager::OnKeyDown(unsigned, unsigned virtualKey, bool firstPress)
{
    GamePhase* phase = GameWorld::PlayedPhase();
    if (!firstPress || phase == nullptr) {
        return;
    }
    // Handled ahead of the cheats check, since this key is what turns them on.
    if (virtualKey == keyF1) {
        phase->cheats = !phase->cheats;
        for (const auto& text : {infectionText, spawnText}) {
            if (FtFont* font = text ? text->GetComponent<FtFont>() : nullptr) {
                font->SetRender(phase->cheats);
            }
        }
        return;
    }
    if (!phase->cheats) {
        return;
    }
    // Virtual key codes of the digit row equal their characters, so the key gives the band by
    // subtraction.
    if (virtualKey >= '1' && virtualKey <= '4') {
        JumpToBand(static_cast<int>(virtualKey - '0'));
    } else if (virtualKey == keyFive) {
        // Wins directly, without bringing the infection down first.
        StartWin();
    } else if (virtualKey == keyO) {
        if (FruletManager* frulets = FruletManager::Peek()) {
            frulets->SpawnFrulet();
        }
    }
}

}  // namespace Vantric
