/*
 * Adds an alpha slider from 0 to 1 for the quad's mesh, or nothing when there is no mesh.
 */
#include "render/Texture3D.h"

#include "imgui.h"

#include "render/Mesh2D.h"

namespace Vantric {

void Texture3D::DrawOwnRows()
{
    Mesh2D* mesh = Quad();
    if (mesh == nullptr) {
        return;
    }
    float alpha = mesh->Alpha();
    if (ImGui::SliderFloat("Alpha###tex3DAlpha", &alpha, 0.0f, 1.0f, "%.3f")) {
        mesh->SetAlpha(alpha);
    }
}

}  // namespace Vantric
