/*
 * Adds a button that scales the owner to the original aspect; it acts only with an owner and a
 * screen-space quad.
 */
#include "render/Texture2D.h"

#include "imgui.h"

#include "editor/EditorWidgets.h"
#include "render/Mesh2D.h"
#include "scene/Entity.h"

namespace Vantric {

void Texture2D::DrawOwnRows()
{
    const Mesh2D* mesh = Quad();
    if (ImGui::Button("Scale to original aspect") && owner && mesh != nullptr && mesh->screenSpace) {
        Inspector::ScaleToAspect(*owner, *mesh);
    }
}

}  // namespace Vantric
