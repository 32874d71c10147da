/*
 * Spins its entity and routes first key presses to the shared sound keys, with 3D off, and then to
 * its own group controls.
 */
#include "demo/TestAudio2D_NonEvent.h"

#include "audio/AudioEngine.h"
#include "scene/Entity.h"
#include "scene/Transform.h"

using namespace Vantric;

void TestAudio2D_NonEvent::FixedUpdate(float dt)
{
    if (Transform* transform = owner ? owner->GetComponent<Transform>() : nullptr) {
        transform->rotation.y += spinRate * dt;
    }
}

void TestAudio2D_NonEvent::OnKeyDown(unsigned, unsigned virtualKey, bool firstPress)
{
    // The shared keys come first; when they use the press, the letters below are not looked at.
    if (!firstPress || owner == nullptr || keys.OnKey(virtualKey, *owner, false)) {
        return;
    }
    AudioEngine* audio = AudioEngine::GetInstance();
    if (virtualKey == 'E') {
        audio->PauseGameplay();
    } else if (virtualKey == 'Q') {
        audio->ResumeGameplay();
    } else if (virtualKey == 'W') {
        audio->StopGameplaySfx();
    }
}
