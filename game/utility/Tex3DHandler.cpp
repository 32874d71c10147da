#include "utility/Tex3DHandler.h"

#include "render/Mesh2D.h"
#include "scene/Entity.h"
#include "utility/GameTime.h"

void Tex3DHandler::Update()
{
    if (Vantric::Mesh2D* quad = owner->GetComponent<Vantric::Mesh2D>()) {
        quad->SetAlpha(alpha);
    }
    const float dt = GameTime::Step();
    if (rising) {
        alpha += dt * speed;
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
