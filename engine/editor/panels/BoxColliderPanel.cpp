/*
 * Draws the rigid body's inspector first, then rows for the three half extents.
 */
#include "physics/BoxCollider.h"

#include "imgui.h"

namespace Vantric {

void BoxCollider::DrawInspector()
{
    RigidBody::DrawInspector();
    ImGui::Text("Box Collider Half Extents");
    DrawVectorRows(halfExtents, {"###halfEtX", "###halfEtY", "###halfEtZ"});
}

}  // namespace Vantric
