#pragma once
// The pot's infection and its spawn meter. The infection changes by its
// band's rate minus the Frulets' cleaning, one turn's worth per turn time;
// falling below a floor's threshold leaves its band (hysteresis above it
// brings the band back) and opens the floor beneath for good. Spawn points
// fill the meter; each full meter is a new Frulet. A Frulet's death raises
// the chance of infection on its floor for a while.

#include <array>

struct Tuning;

class PotHealth {
public:
    static constexpr int floors = 5;
    // Above a threshold by this much before its band comes back.
    static constexpr float hysteresis = 0.2f;
    // How long a death marks its floor, in seconds.
    static constexpr float deathMark = 30.0f;

    // What one step changed, one bit a band (0 to 2) or floor (1 to 4).
    struct BandChanges {
        unsigned left = 0;
        unsigned entered = 0;
        unsigned floorsOpened = 0;
    };

    // The tuning's numbers; the state is left as it is.
    void Tune(const Tuning& tuning);
    // A new game's state: the infection full, floor 1 open, the meter empty.
    void Begin();

    // Moves the infection by one frame; true when the pot is clean.
    bool StepInfection(float dt, float cleaning);
    BandChanges StepBands();
    // Fills the spawn meter; true when it overflowed (a Frulet is due).
    bool StepSpawn(float dt, float spawnPoints);
    // True once a second: the Frulets' infection rolls are due.
    bool StepTick(float dt);
    // Counts the death marks down; the floors whose mark ran out.
    unsigned StepDeathMarks(float dt);

    // A Frulet died on `floor` (1 to 4).
    void MarkDeath(int floor);
    bool DeathMarked(int floor) const { return Inside(floor) && deathTimer[floor] > 0.0f; }
    bool FloorOpen(int floor) const { return Inside(floor) && floorOpen[floor]; }
    // Debug: the infection at the top of band 1 to 4, floors above it open.
    void JumpToBand(int band);

    // The threshold that opens `floor` (2 to 4).
    float OpeningThreshold(int floor) const { return static_cast<float>(floorThreshold[floor - 2]); }

    float infection = 0.0f;
    float maxInfection = 0.0f;
    // The band's rate and that rate less the cleaning, per turn.
    float infectionRate = 0.0f;
    float netIncrease = 0.0f;
    // The threshold the next floor opens at; 0 when all are open.
    float nextThreshold = 0.0f;
    float spawnRate = 0.0f;
    float spawnProgress = 0.0f;
    float tickTimer = 1.0f;
    std::array<bool, floors> floorOpen{};
    std::array<bool, 3> inBand{};
    std::array<float, floors> deathTimer{};

    // From the tuning.
    float turnTime = 10.0f;
    float spawnBaseRate = 0.0f;
    std::array<int, 3> floorThreshold{};
    std::array<float, 4> floorRate{};
    float deadFruletBonus = 0.0f;

    friend bool operator==(const PotHealth&, const PotHealth&) = default;

private:
    static bool Inside(int floor) { return floor >= 0 && floor < floors; }
};
