#pragma once
// Measuring a rendered stereo mix (interleaved left/right floats) and the
// engine's test sounds.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/Paths.h"

namespace Vantric::Testing {

inline const std::string soundDir = Paths::DataPath("Sounds/_Engine/");
inline const std::string toneMono = soundDir + "test_tone.ogg";      // 1 s, 440 Hz, amplitude 0.5
inline const std::string toneStereo = soundDir + "test_tone_stereo.ogg";  // 440 Hz left, 660 Hz right
inline const std::string toneShort = soundDir + "test_short.ogg";    // 0.3 s, 880 Hz, amplitude 0.5
inline const std::string toneWav = soundDir + "test_tone.wav";
inline const std::string gunshotMp3 = soundDir + "gunshot.mp3";      // 0.6 s

// RMS of a full-scale 0.5 sine.
inline const float toneRms = 0.5f / std::sqrt(2.0f);

constexpr int mixRate = 44100;

inline int Frames(double seconds) { return static_cast<int>(seconds * mixRate); }

// RMS of one side (0 left, 1 right).
inline float Rms(const std::vector<float>& mix, int side)
{
    double sum = 0.0;
    const std::size_t frames = mix.size() / 2;
    for (std::size_t i = 0; i < frames; ++i) {
        sum += static_cast<double>(mix[2 * i + side]) * mix[2 * i + side];
    }
    return frames == 0 ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(frames)));
}

// The louder side's RMS.
inline float Level(const std::vector<float>& mix) { return std::max(Rms(mix, 0), Rms(mix, 1)); }

// Frequency from the rising zero crossings of one side.
inline float Frequency(const std::vector<float>& mix, int side)
{
    int rising = 0;
    const std::size_t frames = mix.size() / 2;
    for (std::size_t i = 1; i < frames; ++i) {
        rising += mix[2 * (i - 1) + side] < 0.0f && mix[2 * i + side] >= 0.0f ? 1 : 0;
    }
    return static_cast<float>(rising) * mixRate / static_cast<float>(frames);
}

// Peak of |left| over consecutive windows of `windowFrames`.
inline std::vector<float> Envelope(const std::vector<float>& mix, int windowFrames)
{
    std::vector<float> peaks;
    const std::size_t frames = mix.size() / 2;
    for (std::size_t start = 0; start + windowFrames <= frames; start += windowFrames) {
        float peak = 0.0f;
        for (std::size_t i = start; i < start + windowFrames; ++i) {
            peak = std::max(peak, std::abs(mix[2 * i]));
        }
        peaks.push_back(peak);
    }
    return peaks;
}

}  // namespace Vantric::Testing
