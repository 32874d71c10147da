/*
 * Turns seconds into clock text, dropping the fraction and taking negatives as zero: 3725.9 gives
 * 1:02:05.
 */
#include "save/PlayTime.h"

namespace PlayTime {

std::string Format(float seconds)
{
    int s = seconds > 0.0f ? static_cast<int>(seconds) : 0;
    std::string text;
    if (s >= 3600) {
        text += std::to_string(s / 3600) + ":";
        s %= 3600;
    }
    if (s >= 60) {
        text += (s / 60 < 10 ? "0" : "") + std::to_string(s / 60) + ":";
        s %= 60;
    } else {
        // After an hour this holds the minutes' place: 3605 gives 1:00:05.
        text += "00:";
    }
    return text + (s < 10 ? "0" : "") + std::to_string(s);
}

}  // namespace PlayTime
