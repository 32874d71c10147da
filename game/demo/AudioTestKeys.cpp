/*
 * Maps one key press to one action on either of two sound paths: engine channels, whose numbers
 * are kept in a list, or the looping clip on the entity's AudioSource. The result tells the
 * calling script whether the key was used up, so it can go on to its own keys after a false.
 */
#include "demo/AudioTestKeys.h"

#include "audio/AudioEngine.h"
#include "audio/AudioSource.h"
#include "core/ResourceManager.h"
#include "scene/Entity.h"
#include "scene/Transform.h"

using namespace Vantric;

bool AudioTestKeys::OnKey(unsigned virtualKey, Entity& entity, bool is3D)
{
    AudioEngine* audio = AudioEngine::GetInstance();
    AudioSource* source = entity.GetComponent<AudioSource>();
    const Transform* transform = entity.GetComponent<Transform>();
    const glm::vec3 position = transform != nullptr ? transform->position : glm::vec3(0.0f);
    switch (virtualKey) {
        case '1': {
            const std::string path = ResourceManager::GetFolder(ResourceFolder::EngineSounds) + gunshot;
            const int channel = audio->Play(path, 0, is3D, false, position, 1.0f, 1.0f);
            // A negative number is not kept, so key 5 later stops only channels that Play really
            // returned.
            if (channel >= 0) {
                engineChannels.push_back(channel);
            }
            return true;
        }
        case '2':
            if (source != nullptr && !source->clipName.empty()) {
                source->PlayLoop(source->clipName, is3D, position, source->volume, source->pitch);
                // A new loop starts unpaused, so the next press of 4 pauses it instead of resuming
                // it.
                paused = false;
            }
            return true;
        case '3':
            if (source != nullptr) {
                source->Stop();
            }
            return true;
        case '4':
            if (source != nullptr) {
                paused ? source->Resume() : source->Pause();
                paused = !paused;
            }
            return true;
        case '5':
            for (int channel : engineChannels) {
                audio->StopChannel(channel);
            }
            engineChannels.clear();
            if (source != nullptr) {
                source->Stop();
            }
            return true;
        default:
            return false;
    }
}
