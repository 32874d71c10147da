#include "hover/TrackMouseScript.h"

#include "core/GameEngine.h"
#include "input/InputSystem.h"
#include "scene/Entity.h"
#include "scene/SceneManager.h"
#include "scene/Transform.h"

namespace {

constexpr int farAway = -100000;

}  // namespace

void TrackMouseScript::Init()
{
    if (auto* transform = owner->GetComponent<Vantric::Transform>()) {
        transform->position.z = Vantric::SceneManager::uiDepth;
    }
    const Vantric::InputSystem* input = Vantric::InputSystem::GetInstance();
    pointerX = input->mouseX;
    pointerY = input->mouseY;
}

void TrackMouseScript::Update()
{
    auto* transform = owner->GetComponent<Vantric::Transform>();
    if (transform == nullptr) {
        return;
    }
    const int x = hidden ? farAway : pointerX;
    const int y = hidden ? farAway : pointerY;
    const Vantric::Platform::Rect client = Vantric::Platform::GetClientRect(Vantric::GameEngine::gameWindow);
    if (client.Width() <= 0 || client.Height() <= 0) {
        return;
    }
    // Interface units: -0.5 .. 0.5 across the window, y up.
    transform->position.x = static_cast<float>(x) / static_cast<float>(client.Width()) - 0.5f + offsetX;
    transform->position.y = 0.5f - static_cast<float>(y) / static_cast<float>(client.Height()) + offsetY;
}

void TrackMouseScript::OnMouseMove(unsigned, int, int, int x, int y)
{
    pointerX = x;
    pointerY = y;
}

// Pausing unbinds every script; the follower binds itself again so the
// pointer keeps its picture over the pause menu. Resuming binds afresh.
void TrackMouseScript::OnPause() { Bind(); }
