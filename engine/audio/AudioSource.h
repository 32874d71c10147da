#pragma once
// A list of named sound clips owned by an entity and played through the
// audio engine. Clips are asked for by short name (the file name); the list
// maps it to the clip's full path in the sounds folder. The component
// remembers the clip it played last and the channel of its current looping
// play, which Stop, Pause and Resume act on.

#include <map>
#include <string>

#include <glm/vec3.hpp>

#include "scene/Component.h"

namespace Vantric {

class AudioSource : public Component {
public:
    AudioSource();

    // Plays the clip looping in "GAMEPLAY_LOOP" unless it is already the
    // current, playing clip; either way a paused loop resumes.
    void PlayLoop(const std::string& clip, bool is3D, const glm::vec3& position, float volume, float pitch);
    // Makes the clip current and plays it once in `group`; the channel is
    // not kept.
    void PlayOnce(const std::string& clip, int group, bool is3D, const glm::vec3& position, float volume,
                  float pitch);
    void Stop();
    void Pause();
    void Resume();

    // Adds a file chosen in the editor: its file name becomes the clip name
    // and, when new, the current clip.
    void AddClipFromFile(const std::string& chosenPath);

    // What follows "Sounds" and one separator; a path without "Sounds" keeps
    // only its file name.
    static std::string RelativeSoundPath(const std::string& path);

    void DrawInspector() override;
    void Deserialize(const rapidjson::Value& value) override;
    void Serialize(JSONWriter::Writer& writer) override;

    int channelId = -1;
    std::string clipName;
    std::string clipPath;
    std::map<std::string, std::string> clips;
    bool is3D = false;
    bool playOnAwake = false;
    bool loop = false;
    bool mute = false;
    float pitch = 1.0f;
    float volume = 1.0f;

private:
    // Makes `clip` current, adding it with an empty path when unknown.
    void MakeCurrent(const std::string& clip);
};

}  // namespace Vantric
