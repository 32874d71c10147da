#pragma once
// The keys shared by the sample scenes' sound test scripts: "1" plays the
// engine's gunshot, "2" plays the entity's AudioSource clip, "3" stops it,
// "4" pauses or resumes it, "5" stops every sound these keys started.

#include <vector>

namespace Vantric {
class Entity;
}

class AudioTestKeys {
public:
    static constexpr const char* gunshot = "gunshot.mp3";

    // True when the key was one of the five.
    bool OnKey(unsigned virtualKey, Vantric::Entity& entity, bool is3D);

    std::vector<int> engineChannels;
    bool paused = false;
};
