/*
 * Keeps two independent generators, a small linear one for Next and a Mersenne Twister for
 * shuffles, and saves or restores both together as text.
 */
#include "world/GameRandom.h"

#include <ctime>
#include <sstream>

int GameRandom::Next()
{
    // Unsigned arithmetic wraps at 32 bits by design, and bits 16 to 30 are returned: from state 1
    // the new state is 2745024, which gives 41.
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

std::string GameRandom::StateText() const
{
    std::ostringstream out;
    out << state << ' ' << (seeded ? 1 : 0) << ' ' << shuffler;
    return out.str();
}

bool GameRandom::SetStateText(const std::string& text)
{
    std::istringstream in(text);
    std::uint32_t readState = 0;
    int readSeeded = 0;
    std::mt19937 readShuffler;
    in >> readState >> readSeeded >> readShuffler;
    if (in.fail() || (readSeeded != 0 && readSeeded != 1)) {
        return false;
    }
    in >> std::ws;
    // Anything but white space after the third value rejects the text. The members are assigned
    // only after this, so a failed read changes nothing.
    if (!in.eof()) {
        return false;
    }
    state = readState;
    seeded = readSeeded == 1;
    shuffler = readShuffler;
    return true;
}
