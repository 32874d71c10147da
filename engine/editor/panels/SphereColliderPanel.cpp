/*
 * Draws the offset rows of RigidBody, then a radius input whose value is passed to the undo
 * history every frame.
 */
#include "physics/SphereCollider.h"

#include "imgui.h"

#include "editor/UndoHistory.h"

namespace Vantric {

void SphereCollider::DrawInspector()
{
    RigidBody::DrawInspector();
    ImGui::Text("Radius: ");
    ImGui::SameLine();
    ImGui::InputFloat("###sphereColRadius: ", &radius, 0.0f, 0.0f, "%.3f");
    UndoHistory::GetInstance()->RecordFloatEdit(*this, radius);
}

}  // namespace Vantric
