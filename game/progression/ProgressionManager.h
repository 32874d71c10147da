#pragma once
// Progression: which tuning file the difficulty chose, the locks of the room
// types, the objective step and the adjacency counter. The objective chain
// and the tutorial pop-ups build on these.

#include <array>
#include <string>

#include "script/Script.h"
#include "utility/ScriptSingleton.h"

class ProgressionManager : public Vantric::Script, public ScriptSingleton<ProgressionManager> {
public:
    // Copies the hard-mode run flag.
    ProgressionManager();

    static std::string TuningFileFor(bool hard);
    std::string TuningFileName() const { return TuningFileFor(hardMode); }

    // Room type 0 to 4; the Spore Cleaning Room has no lock.
    bool IsLocked(int type) const { return type > 0 && type < 5 && locks[type]; }
    void SetLocked(int type, bool locked) { locks[type] = locked; }
    // Moves to the next objective step.
    void Advance() { ++step; }

    bool hardMode = false;
    int step = 0;
    int adjacencyCount = 0;

private:
    std::array<bool, 5> locks{};
};
