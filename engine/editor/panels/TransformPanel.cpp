/*
 * Draws position, scale, rotation and velocity as four titled groups of three drag rows, using one
 * table and one loop.
 */
#include "scene/Transform.h"

#include "imgui.h"

#include "editor/EditorWidgets.h"

namespace Vantric {

void Transform::DrawInspector()
{
    struct Group {
        const char* title;
        // A reference to the live member, so dragging changes the transform itself and not a copy.
        glm::vec3& values;
        const char* ids[3];
    };
    const Group groups[4] = {
        {"Position", position, {"###posX: ", "###posY: ", "###posZ: "}},
        {"Scale", scale, {"###scaleX: ", "###scaleY: ", "###scaleZ: "}},
        {"Rotation", rotation, {"###rotX: ", "###rotY: ", "###rotZ: "}},
        {"Velocity", velocity, {"###velX: ", "###velY: ", "###velZ: "}},
    };
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            ImGui::NewLine();
        }
        ImGui::Text("%s", groups[i].title);
        // Passes the address of x with a count of 3, relying on glm::vec3 storing its components
        // in a row.
        Inspector::DragRows(*this, &groups[i].values.x, 3, groups[i].ids, 0.01f, "%.6f");
    }
}

}  // namespace Vantric
