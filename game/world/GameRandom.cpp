#include "world/GameRandom.h"

#include <ctime>

int GameRandom::Next()
{
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFFu);
}

void GameRandom::ReseedFromTime()
{
    if (!seeded) {
        state = static_cast<std::uint32_t>(std::time(nullptr));
    }
}

void GameRandom::Seed(std::uint32_t seed)
{
    seeded = true;
    state = seed;
    shuffler.seed(seed);
}

void GameRandom::Unseed()
{
    seeded = false;
    shuffler.seed(std::random_device{}());
}
