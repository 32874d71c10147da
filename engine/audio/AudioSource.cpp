/*
 * Keeps a table of clip names and full sound paths, turns play requests into calls on the audio
 * engine, and saves and loads the table. A new play first makes its clip current, which looks up
 * the path; only a looping play stores the returned channel id, the one Stop, Pause and Resume act
 * on. Paths are full in memory but relative in saved data: Serialize strips the sounds folder and
 * Deserialize puts it back.
 */
#include "audio/AudioSource.h"

#include <string_view>

#include "audio/AudioEngine.h"
#include "core/JSONFile.h"
#include "core/ResourceManager.h"

namespace Vantric {

namespace {

constexpr int loopGroup = 1;
// Written in single precision, as the files always held it.
constexpr float currentVersion = 1.1f;

// The resource manager fills the folder table when it is created.
std::string SoundsFolder()
{
    ResourceManager::GetInstance();
    return ResourceManager::GetFolder(ResourceFolder::Sounds);
}

}  // namespace

AudioSource::AudioSource() : Component(true) { name = "AudioSource"; }

void AudioSource::MakeCurrent(const std::string& clip)
{
    // The name must already be in `clips` for a usable path: indexing the map adds an unknown name
    // with an empty one.
    clipName = clip;
    clipPath = clips[clip];
}

void AudioSource::PlayLoop(const std::string& clip, bool is3D, const glm::vec3& position, float volume, float pitch)
{
    loop = true;
    AudioEngine* audio = AudioEngine::GetInstance();
    // Asked before MakeCurrent, which overwrites `clipName` and would make the comparisons below
    // see no change. The initial id -1 is never tracked, so a first call counts as not playing.
    const bool playing = audio->IsPlaying(channelId);
    if (playing && clip != clipName) {
        audio->StopChannel(channelId);
    }
    // With "a" playing, a request for "a" starts nothing, while a request for "b" stops "a" and
    // starts "b" on a new channel id.
    if (!playing || clip != clipName) {
        MakeCurrent(clip);
        channelId = audio->Play(clipPath, loopGroup, is3D, true, position, volume, pitch);
    }
    Resume();
}

void AudioSource::PlayOnce(const std::string& clip, int group, bool is3D, const glm::vec3& position, float volume,
                           float pitch)
{
    loop = false;
    MakeCurrent(clip);
    // The returned id is dropped, so `channelId` still names the last looping play.
    AudioEngine::GetInstance()->Play(clipPath, group, is3D, false, position, volume, pitch);
}

void AudioSource::Stop() { AudioEngine::GetInstance()->StopChannel(channelId); }

void AudioSource::Pause() { AudioEngine::GetInstance()->PauseChannel(channelId); }

void AudioSource::Resume() { AudioEngine::GetInstance()->ResumeChannel(channelId); }

std::string AudioSource::RelativeSoundPath(const std::string& path)
{
    // Under the data's own sound folder: the rest of the path, whatever
    // folder names the data folder's own path holds.
    if (const std::string folder = ResourceManager::GetFolder(ResourceFolder::Sounds);
        !folder.empty() && path.starts_with(folder)) {
        return path.substr(folder.size());
    }
    static constexpr std::string_view marker = "Sounds";
    const auto at = path.find(marker);
    if (at == std::string::npos) {
        return ResourceManager::FileName(path);
    }
    // Skips the marker and one separator: in "data/Sounds/ui/a.wav" the marker is at 5, so the
    // rest starts at 5 + 6 + 1 = 12, "ui/a.wav". A path ending in "Sounds" gives an empty string.
    const auto start = at + marker.size() + 1;
    return start < path.size() ? path.substr(start) : std::string();
}

void AudioSource::AddClipFromFile(const std::string& chosenPath)
{
    const std::string clip = ResourceManager::FileName(chosenPath);
    // The file name alone is the key, so a second file of the same name from another folder is
    // ignored and the current clip stays.
    if (clips.contains(clip)) {
        return;
    }
    // Stored before MakeCurrent, which reads the path back from the map. The path points into the
    // sounds folder even when the file was chosen elsewhere; nothing is copied here.
    clips[clip] = SoundsFolder() + RelativeSoundPath(chosenPath);
    MakeCurrent(clip);
}

void AudioSource::Serialize(JSONWriter::Writer& writer)
{
    writer.Key("Version");
    writer.Double(static_cast<double>(currentVersion));
    writer.Key("filename_short_path");
    writer.String(clipName.c_str());
    writer.Key("filename_full_path");
    writer.String(RelativeSoundPath(clipPath).c_str());
    writer.Key("listOfFilename_key");
    writer.StartArray();
    // Both lists walk the same map in key order, so entry i of the keys belongs to entry i of the
    // values, which Deserialize relies on.
    for (const auto& entry : clips) {
        writer.String(entry.first.c_str());
    }
    writer.EndArray();
    writer.Key("listOfFilename_value");
    writer.StartArray();
    for (const auto& entry : clips) {
        writer.String(RelativeSoundPath(entry.second).c_str());
    }
    writer.EndArray();
    writer.Key("bIs3D");
    writer.Bool(is3D);
    writer.Key("bPlayOnAwake");
    writer.Bool(playOnAwake);
    writer.Key("bLoop");
    writer.Bool(loop);
    writer.Key("bMute");
    writer.Bool(mute);
    writer.Key("pitch");
    writer.Double(static_cast<double>(pitch));
    writer.Key("volume");
    writer.Double(static_cast<double>(volume));
}

void AudioSource::Deserialize(const rapidjson::Value& value)
{
    // Compared in single precision: the version is widened to double when written and narrows back
    // to exactly the same float, so data of the current version passes. Older data leaves the
    // component untouched.
    if (Json::GetFloat(value, "Version") < currentVersion) {
        return;
    }
    const std::string folder = SoundsFolder();
    clipName = Json::GetString(value, "filename_short_path");
    if (const std::string relative = Json::GetString(value, "filename_full_path"); !relative.empty()) {
        clipPath = folder + relative;
    }
    const rapidjson::Value& keys = Json::Member(value, "listOfFilename_key");
    const rapidjson::Value& paths = Json::Member(value, "listOfFilename_value");
    if (keys.IsArray()) {
        // A key without a value (a shorter value list) counts as an empty path.
        const rapidjson::SizeType pathCount = paths.IsArray() ? paths.Size() : 0;
        for (rapidjson::SizeType i = 0; i < keys.Size(); ++i) {
            if (!keys[i].IsString() || i >= pathCount || !paths[i].IsString() || paths[i].GetStringLength() == 0) {
                continue;
            }
            // Loaded entries replace those of the same name and leave other clips in place, as the
            // map is not cleared first.
            clips[keys[i].GetString()] = folder + paths[i].GetString();
        }
    }
    is3D = Json::GetBool(value, "bIs3D");
    playOnAwake = Json::GetBool(value, "bPlayOnAwake");
    loop = Json::GetBool(value, "bLoop");
    mute = Json::GetBool(value, "bMute");
    pitch = static_cast<float>(Json::GetDouble(value, "pitch"));
    volume = static_cast<float>(Json::GetDouble(value, "volume"));
}

}  // namespace Vantric
