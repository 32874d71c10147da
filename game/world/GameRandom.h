#pragma once
// The game's one random source: integers from 0 to 32767 for chances and
// jitter, reseeded from the clock by the turn manager and every Frulet, and a
// second generator for shuffles. A test or a replay seeds both once; clock
// reseeds are then ignored, so the run is reproducible.

#include <algorithm>
#include <cstdint>
#include <random>

class GameRandom {
public:
    static constexpr int max = 32767;

    // The next integer in 0..32767.
    static int Next();
    // Reseeds with the current time in whole seconds, unless seeded.
    static void ReseedFromTime();
    // Fixes both generators; later clock reseeds do nothing.
    static void Seed(std::uint32_t seed);
    // Returns to clock seeding and a non-deterministic shuffle source.
    static void Unseed();
    static bool Seeded() { return seeded; }

    template <typename It>
    static void Shuffle(It first, It last)
    {
        std::shuffle(first, last, Shuffler());
    }

private:
    static std::mt19937& Shuffler();
    static void SetState(std::uint32_t value) { state = value; }

    static inline std::uint32_t state = 1;
    static inline bool seeded = false;
};
