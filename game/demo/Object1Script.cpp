/*
 * Spins its entity on fixed steps and swaps the shown model file on a first press of Tab. Exit
 * turns the entity back to angle 0.
 */
#include "demo/Object1Script.h"

#include "platform/PlatformWindow.h"
#include "render/Model.h"
#include "scene/Entity.h"
#include "scene/Transform.h"

using namespace Vantric;

void Object1Script::FixedUpdate(float dt)
{
    if (Transform* transform = owner ? owner->GetComponent<Transform>() : nullptr) {
        transform->rotation.y += dt;
    }
}

void Object1Script::OnKeyDown(unsigned, unsigned virtualKey, bool firstPress)
{
    if (!firstPress || virtualKey != Platform::VK_TAB) {
        return;
    }
    // Wraps from 4 to 0. The counter moves even when the model has fewer files, and such a press
    // leaves the shown file as it is.
    variant = (variant + 1) % variantCount;
    Model* model = owner ? owner->GetComponent<Model>() : nullptr;
    if (model != nullptr && variant < static_cast<int>(model->typeOrder.size())) {
        model->SelectModelType(model->typeOrder[static_cast<std::size_t>(variant)]);
    }
}

void Object1Script::Exit()
{
    if (Transform* transform = owner ? owner->GetComponent<Transform>() : nullptr) {
        transform->rotation.y = 0.0f;
    }
}
