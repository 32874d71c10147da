/*
 * Draws the offset rows of RigidBody, then a switch for showing the plane, applied through
 * SetShow.
 */
#include "physics/PlaneCollider.h"

#include "imgui.h"

#include "editor/EditorWidgets.h"

namespace Vantric {

void PlaneCollider::DrawInspector()
{
    RigidBody::DrawInspector();
    ImGui::Text("Show Plane: ");
    ImGui::SameLine();
    Inspector::Toggle(*this, "##planeShowFlag", show, Inspector::Applying(&PlaneCollider::SetShow));
}

}  // namespace Vantric
