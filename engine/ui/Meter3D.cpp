/*
 * Builds a meter's two parts: Setup gives the internal bar, and the owner if there is one, a
 * transform, a picture and a quad.
 */
#include "ui/Meter3D.h"

#include "render/Mesh2D.h"
#include "render/Texture3D.h"
#include "scene/Entity.h"
#include "scene/Transform.h"

namespace Vantric {

Meter3D::Meter3D(bool editorVisible) : Component(editorVisible), bar(std::make_shared<Entity>("", false))
{
    name = "Meter3D";
}

void Meter3D::Setup()
{
    bar->AddComponent<Transform>(false)->scale = barScale;
    // A repeated Setup rescales the bar but does not add these again.
    if (!bar->HasComponent<Texture3D>()) {
        bar->AddComponent<Texture3D>(false);
        bar->AddComponent<Mesh2D>(false, true, false);
    }
    if (owner) {
        owner->AddComponent<Transform>();
        owner->AddComponent<Texture3D>();
        owner->AddComponent<Mesh2D>(false, true, false);
    }
}

}  // namespace Vantric
