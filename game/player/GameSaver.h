#pragma once
// Keeps the game being played saved: when the player quits from the pause
// menu or closes the window, every two minutes of real play, and at each
// objective reached. A game won or lost removes its save instead: it cannot
// be continued.

#include "save/AutosaveClock.h"
#include "save/SaveSlot.h"

class GameWorld;

class GameSaver {
public:
    GameSaver() = default;
    GameSaver(const GameSaver&) = delete;
    GameSaver& operator=(const GameSaver&) = delete;
    ~GameSaver() { Stop(); }

    // Starts keeping `world` saved; it must outlive Stop.
    void Start(GameWorld& world);
    void Stop();

    // Per pass, with the real seconds it took.
    void Update(float seconds);
    // Saves at once; an ended game has its save removed.
    void SaveNow();

private:
    GameWorld* world = nullptr;
    SaveSlot slot;
    AutosaveClock clock;
    bool removed = false;
    int objectiveId = -1;
    int closeId = -1;
};
