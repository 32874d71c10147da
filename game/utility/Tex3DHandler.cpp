/*
 * Ramps an alpha value down and up at a steady speed and writes it to the owner's quad before each
 * step, so the quad shows the value of the previous update.
 */
#include "utility/Tex3DHandler.h"

#include "core/GameEngine.h"
#include "render/Mesh2D.h"
#include "scene/Entity.h"

void Tex3DHandler::Update()
{
    if (Vantric::Mesh2D* quad = owner->GetComponent<Vantric::Mesh2D>()) {
        quad->SetAlpha(alpha);
    }
    const float dt = Vantric::GameEngine::GetInstance()->CappedDeltaTime();
    if (rising) {
        alpha += dt * speed;
        // No clamp here: alpha may pass a limit by up to one step before the direction turns.
        if (alpha >= high) {
            rising = false;
        }
    } else {
        alpha -= dt * speed;
        if (alpha < low) {
            rising = true;
        }
    }
}
