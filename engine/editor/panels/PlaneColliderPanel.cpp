#include "physics/PlaneCollider.h"

#include "imgui.h"

#include "editor/EditorWidgets.h"

namespace Vantric {

void PlaneCollider::DrawInspector()
{
    RigidBody::DrawInspector();
    ImGui::Text("Show Plane: ");
    ImGui::SameLine();
    bool visible = show;
    if (ImGui::Checkbox("##planeShowFlag", &visible)) {
        SetShow(visible);
        Inspector::RecordToggle(*this, !visible, Inspector::Applying(&PlaneCollider::SetShow));
    }
}

}  // namespace Vantric
