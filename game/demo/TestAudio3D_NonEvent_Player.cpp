/*
 * Copies the entity's position to the audio listener on each update; without an owner or a
 * Transform the listener stays where it was.
 */
#include "demo/TestAudio3D_NonEvent_Player.h"

#include "audio/AudioEngine.h"
#include "scene/Entity.h"
#include "scene/Transform.h"

void TestAudio3D_NonEvent_Player::Update()
{
    if (const Vantric::Transform* transform = owner ? owner->GetComponent<Vantric::Transform>() : nullptr) {
        const glm::vec3& at = transform->position;
        Vantric::AudioEngine::GetInstance()->SetListenerPosition(at.x, at.y, at.z);
    }
}
