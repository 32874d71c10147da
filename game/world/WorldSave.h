#pragma once
// A game written out and read back: the world's rule state as one JSON
// text. Reading checks every value before any of it reaches the world, so a
// damaged or hand-edited text leaves the world untouched.

#include <string>

class GameWorld;

namespace WorldSave {

// Bumped whenever the text's layout changes; other versions are refused.
constexpr int formatVersion = 1;

// What the menu shows of a saved game without loading it.
struct Summary {
    bool hardMode = false;
    double playSeconds = 0.0;
};

std::string Write(const GameWorld& world);

// Empty on success, else why the text was refused.
std::string Read(const std::string& text, GameWorld& world);
std::string ReadSummary(const std::string& text, Summary& summary);

}  // namespace WorldSave
