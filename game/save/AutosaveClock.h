#pragma once
// When to save on its own: every two minutes of real play. Time in the
// pause menu, on a tutorial card, during the intro or the win, and after
// the end does not count, so a game left paused is not saved over and over.

struct GamePhase;

class AutosaveClock {
public:
    static constexpr float interval = 120.0f;

    // Counts `seconds` of real time passed in `phase`; true when a save is
    // due, and the count starts again.
    bool Tick(float seconds, const GamePhase& phase);
    // A save was made for another reason: the next one is a whole interval away.
    void Restart() { counted = 0.0f; }
    float Counted() const { return counted; }

    static bool Counts(const GamePhase& phase);

private:
    float counted = 0.0f;
};
