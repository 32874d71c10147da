/*
 * Moves its entity back and forth along x and offers key presses to the shared sound keys, with 3D
 * on, before its own key.
 */
#include "demo/TestAudio3D_NonEvent_Enemy.h"

#include "audio/AudioEngine.h"
#include "scene/Entity.h"
#include "scene/Transform.h"

using namespace Vantric;

void TestAudio3D_NonEvent_Enemy::FixedUpdate(float dt)
{
    Transform* transform = owner ? owner->GetComponent<Transform>() : nullptr;
    if (transform == nullptr) {
        return;
    }
    transform->position.x += direction * paceSpeed * dt;
    // The direction is set, not flipped, so an entity still beyond the edge on the next step keeps
    // heading back.
    if (transform->position.x > turnX) {
        direction = -1.0f;
    } else if (transform->position.x < -turnX) {
        direction = 1.0f;
    }
}

void TestAudio3D_NonEvent_Enemy::OnKeyDown(unsigned, unsigned virtualKey, bool firstPress)
{
    if (!firstPress || owner == nullptr || keys.OnKey(virtualKey, *owner, true)) {
        return;
    }
    if (virtualKey == '6') {
        AudioEngine::GetInstance()->StopAll();
    }
}
