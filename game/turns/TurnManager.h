#pragma once
// Drives and shows the pot's infection and spawn meter (PotHealth): the
// meters and their texts, the infected floors' mushrooms, spores and music,
// new Frulets when the meter overflows, and the win when the pot is clean.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "script/Script.h"
#include "utility/ScriptSingleton.h"
#include "world/PotHealth.h"

namespace Vantric {

class Entity;
class Model;
class ParticleSystem;

class TurnManager : public Script, public ScriptSingleton<TurnManager> {
public:
    // Reseeds the game's random source.
    TurnManager();
    ~TurnManager() override { StopListening(); }

    void Init() override;
    void Update() override;
    void Exit() override;
    void OnKeyDown(unsigned keyInfo, unsigned virtualKey, bool firstPress) override;

    // Every spore emitter of the floor bursts at most `limit` particles.
    void BurstFloorSpores(int floor, int limit);
    // Mushrooms first..last-1 shown (poisoned face, spores, voice) or removed;
    // rock rooms keep theirs hidden.
    void SetMushrooms(int first, int last, bool shown);
    // Skull tracks fromTrack..toTrack-1 of mushrooms first..last-1; shown
    // mushrooms burst at most `sporeLimit` spores.
    void SetSkullTracks(int first, int last, int fromTrack, int toTrack, bool on, int sporeLimit);
    void ShowInfectedFloor(int floor, bool shown);
    // The words shown for an infection, keeping `previous` in the dead band.
    static std::string InfectionWords(float infection, float hysteresis, const std::string& previous);
    // The words and icon (0 to 4) for a net change per turn.
    static std::pair<std::string, int> RateWords(float netIncrease);
    static std::string SpawnWords(float spawnRate, float spawnProgress);

    float mushroomVolume = 1.0f;
    float collapseVolume = 3.0f;
    float mushroomPitch = 1.0f;
    bool musicAllowed = false;
    int musicLevel = 0;
    std::vector<std::shared_ptr<Entity>> bigMushrooms;
    std::vector<Model*> infectedRoomModels;
    std::vector<ParticleSystem*> sporeParticles;
    std::vector<std::shared_ptr<Entity>> rateIcons;
    std::shared_ptr<Entity> infectionText, spawnText, meterBar, spawnBubble, spawnMeter;
    // Its own entity, not held: a handle would keep the entity alive.
    std::weak_ptr<Entity> gameManager;
    bool active = false;

private:
    void ShowBandChanges(const PotHealth::BandChanges& changes);
    void OpenFloor(int floor);
    // The mushrooms and skull tracks of a floor just opened.
    void ShowFloorOpen(int floor);
    // A continued game: infected floors, opened floors and the music as the
    // world's health holds them.
    void ShowHealth();
    void StepTexts(float previousNet);
    void StepSpawn(float dt);
    void JumpToBand(int band);
    void StartWin();
    // The played world's infection and spawn meter; null when none is played.
    static PotHealth* Health();
    void PlaceMeterMarks();
    void SetMeter(const std::shared_ptr<Entity>& entity, float value);
    void SetText(const std::shared_ptr<Entity>& entity, const std::string& text);

    void StopListening();

    int fruletDiedId = -1;
    std::string infectionWords;
    std::string rateText;
    bool healthShown = false;
};

}  // namespace Vantric
