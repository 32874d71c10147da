#pragma once
// Where one game stands: a scripted sequence (the intro or the win) owning
// it, the player's pause, an open tutorial card, the end, and the difficulty
// and tutorial it is played with.

struct GamePhase {
    // The intro or the win sequence owns the game; the world's scripts hold
    // still.
    bool cinematic = false;
    // The sequence playing is the win's (the intro's otherwise).
    bool winning = false;
    // Paused by the player: the pause menu, Escape or a lost window focus.
    bool paused = false;
    // A tutorial card is open; it pauses the game with a screen of its own.
    bool tutorialCard = false;
    bool won = false;
    bool lost = false;
    bool hardMode = false;
    // Tutorial cards are shown; a key toggles it during the game.
    bool tutorial = true;
    // The debug readouts are shown (F1) and the cheat keys answer.
    bool cheats = false;

    bool Ended() const { return won || lost; }
    // A game scene starts or is left: no pause, card or end carries over.
    void ClearPlay() { paused = tutorialCard = won = lost = false; }
};
