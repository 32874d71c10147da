#pragma once
// The game's rule state in one place: the run's settings, the phase of the
// game played and its random source. Its owner makes it the played world,
// which the scripts view and drive through Played(); it announces the
// changes others follow.

#include "core/CallbackMap.h"
#include "world/GamePhase.h"
#include "world/GameRandom.h"
#include "world/ObjectiveChain.h"
#include "world/PotEconomy.h"
#include "world/PotFrulets.h"
#include "world/PotHealth.h"
#include "world/PotRooms.h"
#include "world/RunSettings.h"
#include "world/Tuning.h"

class GameWorld {
public:
    GameWorld() = default;
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;
    ~GameWorld();

    // The world the scripts view; null while no owner plays one.
    static GameWorld* Played() { return played; }
    // The played world's phase; null while none is played.
    static GamePhase* PlayedPhase() { return played != nullptr ? &played->phase : nullptr; }
    // Makes this the world the scripts view.
    void Play() { played = this; }

    // The tuning file of the played game's difficulty; the easy one while
    // no world is played.
    static Tuning PlayedTuning();

    // A new game's random source starts from the clock (unless a test or a
    // replay seeded it); a continued game's goes on where it was saved.
    void ReseedForNewGame()
    {
        if (!settings.continuing) {
            random.ReseedFromTime();
        }
    }

    // A Frulet's orders. Sent to work in a built room, it takes a free work
    // place; sent to plant a building type in an empty room, it takes the
    // room's building site (not on a closed floor, a rock, a locked type or
    // a site already taken). Either way the place it was sent to before is
    // freed, and its record holds the room, the type planted (-1 for work)
    // and the place's node. False when refused; the record is then as it
    // was.
    bool SendToWork(FruletRecord& frulet, RoomId room);
    bool SendToPlant(FruletRecord& frulet, RoomId room, int type);
    // Frees the place the Frulet was sent to, if any.
    void ReleasePlace(const FruletRecord& frulet);

    // The pot is clean: the win may begin. Raised every frame it stays so.
    void ReachClean() { cleaned.Invoke(); }
    // The win sequence has begun: the last objective is done.
    void BeginWin() { winBegun.Invoke(); }

    // Once a second of play: each Frulet's infection roll.
    Vantric::CallbackMap<void(float)> ticked;
    Vantric::CallbackMap<void()> cleaned;
    Vantric::CallbackMap<void()> winBegun;
    // A Frulet came into play: how many are living now.
    Vantric::CallbackMap<void(int)> fruletSpawned;
    // Working neighbours were linked (a positive count) or unlinked.
    Vantric::CallbackMap<void(int)> adjacencyChanged;

    // A Frulet died of its infection on a floor (1 to 4).
    Vantric::CallbackMap<void(int)> fruletDied;
    // A planted room of a type finished growing.
    Vantric::CallbackMap<void(int)> roomGrown;
    // A Frulet began to work in a room of a type.
    Vantric::CallbackMap<void(int)> workBegun;
    // A floor (2 to 4) opened for good.
    Vantric::CallbackMap<void(int)> floorOpened;
    // The player deletes a room's building (its key): its Frulets leave it
    // before it goes.
    Vantric::CallbackMap<void(int)> roomDeleting;
    // An objective of the chain was reached: the step now open.
    Vantric::CallbackMap<void(int)> objectiveReached;

    RunSettings settings;
    GamePhase phase;
    GameRandom random;
    PotEconomy economy;
    PotHealth health;
    ObjectiveChain objectives;
    PotRooms rooms;
    PotFrulets frulets;
    // Seconds played: the clock stands during the intro, the win and after
    // the end, not during the player's pause.
    float playSeconds = 0.0f;

private:
    static inline GameWorld* played = nullptr;
};
