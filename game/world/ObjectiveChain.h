#pragma once
// Where the player stands in the chain of objectives: the step reached, the
// room types still locked, and the working-neighbour links counted for the
// adjacency objective (which waits for the ten-Frulet one when that is still
// open).

struct ObjectiveChain {
    int step = 0;
    bool lockFarm = true;
    bool lockHospital = true;
    bool lockJuicer = true;
    bool lockHammock = true;
    int adjacencyCount = 0;
    // The adjacency objective was met while the ten-Frulet one was open.
    bool adjacencyPending = false;

    // A new game: step 0, every type but the Spore Cleaning Room locked.
    void Begin() { *this = ObjectiveChain{}; }
    // Room type 0 to 4; the Spore Cleaning Room has no lock.
    bool IsLocked(int type) const;
    // Opens a type's lock; false for a type without one.
    bool Unlock(int type);

    bool TenFruletsOpen() const { return lockJuicer; }
    bool AdjacencyOpen() const { return lockHammock && !adjacencyPending; }

    friend bool operator==(const ObjectiveChain&, const ObjectiveChain&) = default;
};
