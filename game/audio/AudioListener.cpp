/*
 * Passes the active camera's position to the audio engine on each update, and leaves the listener
 * alone without one.
 */
#include "audio/AudioListener.h"

#include "audio/AudioEngine.h"
#include "render/Camera.h"
#include "render/GeometryArithmetic.h"

using namespace Vantric;

void AudioListener::Update()
{
    if (const Camera* camera = GeometryArithmetic::GetInstance()->activeCamera) {
        AudioEngine::GetInstance()->SetListenerPosition(camera->position.x, camera->position.y, camera->position.z);
    }
}
