#pragma once
// A random source of the game: integers from 0 to 32767 for chances and
// jitter, reseeded from the clock by the turn manager and every Frulet, and a
// second generator for shuffles. A test or a replay seeds both once; clock
// reseeds are then ignored, so the run is reproducible. A plain value: a copy
// reads its whole state and an assignment sets it.

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

class GameRandom {
public:
    static constexpr int max = 32767;

    // The next integer in 0..32767.
    int Next();
    // Reseeds with the current time in whole seconds, unless seeded.
    void ReseedFromTime();
    // Fixes both generators; later clock reseeds do nothing.
    void Seed(std::uint32_t seed);
    // Returns to clock seeding and a non-deterministic shuffle source.
    void Unseed();
    bool Seeded() const { return seeded; }

    // The whole state as text, and back; a text that does not read leaves
    // the source unchanged and returns false.
    std::string StateText() const;
    bool SetStateText(const std::string& text);

    template <typename It>
    void Shuffle(It first, It last)
    {
        std::shuffle(first, last, shuffler);
    }

    friend bool operator==(const GameRandom&, const GameRandom&) = default;

private:
    std::uint32_t state = 1;
    bool seeded = false;
    std::mt19937 shuffler{std::random_device{}()};
};
