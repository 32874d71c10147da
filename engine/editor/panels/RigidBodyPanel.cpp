/*
 * Draws the collider offset as three labelled inputs; collider panels call this DrawInspector
 * before adding their own rows.
 */
#include "physics/RigidBody.h"

#include "imgui.h"

#include "editor/UndoHistory.h"

namespace Vantric {

// The ids must differ, because ImGui tells widgets apart by them.
void RigidBody::DrawVectorRows(glm::vec3& values, const char* const (&ids)[3])
{
    const char* const labels[3] = {"X: ", "Y: ", "Z: "};
    for (int i = 0; i < 3; ++i) {
        ImGui::Text("%s", labels[i]);
        ImGui::SameLine();
        ImGui::InputFloat(ids[i], &values[i], 0.0f, 0.0f, "%.3f");
        UndoHistory::GetInstance()->RecordFloatEdit(*this, values[i]);
    }
}

void RigidBody::DrawInspector()
{
    ImGui::Text("Collider offset");
    DrawVectorRows(colOffset, {"###colOffsetX", "###colOffsetY", "###colOffsetZ"});
}

}  // namespace Vantric
