/*
 * Handles the test keys and the on-screen button of a running sample scene. OnKeyDown flips the
 * flags, and Update acts on them in each pass: it shows or hides the cursor from freeMouse and
 * decides from the same flag what a pressed button does. Init and Exit reset the flags at the two
 * ends of play.
 */
#include "demo/PlayerControllerScript.h"

#include "core/GameStateManager.h"
#include "demo/Object1Script.h"
#include "input/InputSystem.h"
#include "physics/PhysicsSystem.h"
#include "platform/PlatformWindow.h"
#include "render/GraphicsEngine.h"
#include "render/Mesh2D.h"
#include "scene/Entity.h"
#include "scene/PlayMode.h"
#include "scene/SceneManager.h"
#include "ui/Button.h"

using namespace Vantric;

void PlayerControllerScript::Init()
{
    PhysicsSystem::GetInstance()->simulating = true;
    freeMouse = false;
    testScriptEnabled = true;
}

void PlayerControllerScript::Update()
{
    InputSystem::GetInstance()->SetCursorVisible(freeMouse);
    auto entity = SceneManager::GetInstance()->FindEntity(testButtonName);
    Button* button = entity ? entity->GetComponent<Button>() : nullptr;
    if (button == nullptr || !button->pressed) {
        return;
    }
    // The press is cleared before play stops, so it is not acted on a second time.
    if (freeMouse) {
        button->pressed = false;
        PlayMode::GetInstance()->StopPlay(true);
    } else if (Mesh2D* quad = entity->GetComponent<Mesh2D>()) {
        quad->SetColor(1.0f, 0.9f, 0.3f, 1.0f);
    }
}

void PlayerControllerScript::Exit()
{
    freeMouse = false;
    InputSystem::GetInstance()->SetCursorVisible(false);
}

void PlayerControllerScript::OnKeyDown(unsigned, unsigned virtualKey, bool firstPress)
{
    if (!firstPress) {
        return;
    }
    switch (virtualKey) {
        case Platform::VK_CONTROL:
            freeMouse = !freeMouse;
            break;
        case Platform::VK_SPACE:
            testScriptEnabled = !testScriptEnabled;
            for (const auto& candidate : SceneManager::GetInstance()->entities) {
                if (Object1Script* script = candidate->GetComponent<Object1Script>()) {
                    // Only the first entity that carries an Object1Script is switched; the break
                    // ends the search there.
                    testScriptEnabled ? script->Bind() : script->Unbind();
                    break;
                }
            }
            break;
        case '1':
        case '2':
        case '3':
            // Digits have consecutive codes, so 1 to 3 become effect indexes 0 to 2.
            GraphicsEngine::GetInstance()->TogglePostEffect(static_cast<int>(virtualKey - '1'));
            break;
        case 'R':
            GameStateManager::GetInstance()->RestartState();
            break;
        default:
            break;
    }
}
