#pragma once
// The infection and the spawn meter: the infection changes every frame by
// the rate of its band minus the Frulets' cleaning; falling below the three
// thresholds opens the deeper floors; spawn points make new Frulets; zero
// infection wins.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "script/Script.h"
#include "utility/ScriptSingleton.h"

namespace Vantric {

class Entity;
class Model;
class ParticleSystem;

class TurnManager : public Script, public ScriptSingleton<TurnManager> {
public:
    // Reseeds the game's random source.
    TurnManager();

    void Init() override;
    void Update() override;
    void Exit() override;
    void OnKeyDown(unsigned keyInfo, unsigned virtualKey, bool firstPress) override;

    bool FloorOpen(int floor) const
    {
        return floor >= 0 && floor < static_cast<int>(floorOpen.size()) && floorOpen[floor];
    }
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
    float hysteresis = 0.2f;
    float maxInfection = 0.0f;
    float turnTime = 0.0f;
    float tickTimer = 0.0f;
    float spawnRate = 0.0f;
    float spawnBaseRate = 0.0f;
    float spawnProgress = 0.0f;
    int floorThreshold[3] = {};
    bool inBand[3] = {};
    bool musicAllowed = false;
    int musicLevel = 0;
    float deadFruletBonus = 0.0f;
    int infectionsThisTick = 0;
    std::vector<float> floorRate;
    std::vector<bool> floorOpen = std::vector<bool>(5, false);
    std::vector<float> deathTimer = std::vector<float>(5, 0.0f);
    std::vector<std::shared_ptr<Entity>> bigMushrooms;
    std::vector<Model*> infectedRoomModels;
    std::vector<ParticleSystem*> sporeParticles;
    std::vector<std::shared_ptr<Entity>> rateIcons;
    std::shared_ptr<Entity> infectionText, spawnText, meterBar, spawnBubble, spawnMeter;
    // Its own entity, not held: a handle would keep the entity alive.
    std::weak_ptr<Entity> gameManager;
    bool active = false;
    float netIncrease = 0.0f;
    float infectionRate = 0.0f;
    float infection = 0.0f;
    float nextThreshold = 0.0f;

private:
    void StepInfection(float dt);
    void StepBands();
    void OpenFloor(int floor);
    void StepTexts(float dt, float previousNet);
    void JumpToBand(int band);
    void StartWin();
    void PlaceMeterMarks();
    void SetMeter(const std::shared_ptr<Entity>& entity, float value);
    void SetText(const std::shared_ptr<Entity>& entity, const std::string& text);

    std::string infectionWords;
    std::string rateText;
    bool textsShown = false;
};

}  // namespace Vantric
