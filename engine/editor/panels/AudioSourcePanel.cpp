/*
 * Draws the audio source's inspector, which adds clips from a file dialog, picks the current clip
 * and empties the list.
 */
#include "audio/AudioSource.h"

#include <string>

#include "imgui.h"

#include "core/ResourceManager.h"

namespace Vantric {

void AudioSource::DrawInspector()
{
    ImGui::Text("AudioClip: ");
    if (ImGui::Button("Load New Audio Clip")) {
        std::string chosen;
        if (ResourceManager::GetInstance()->OpenFileDialog(chosen)) {
            AddClipFromFile(chosen);
        }
    }
    if (ImGui::BeginCombo("###listOfAudioClips", clipName.c_str())) {
        for (const auto& [clip, path] : clips) {
            if (ImGui::Selectable(clip.c_str(), clip == clipName)) {
                // Name and path change together, so both describe the same entry.
                clipName = clip;
                clipPath = path;
            }
        }
        ImGui::EndCombo();
    }
    if (ImGui::Button("Clear list")) {
        // The current choice is cleared as well, since its entry is gone.
        clips.clear();
        clipName.clear();
        clipPath.clear();
    }
}

}  // namespace Vantric
