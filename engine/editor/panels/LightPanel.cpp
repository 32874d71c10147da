/*
 * Draws a light's inspector. The three colours share one lambda with a slider from 0 to 1 for each
 * channel, while each single number input is followed at once by its recorder, which looks at the
 * item drawn last.
 */
#include "render/Light.h"

#include <string>

#include "imgui.h"

#include "editor/EditorWidgets.h"
#include "editor/UndoHistory.h"

namespace Vantric {

void Light::DrawInspector()
{
    auto colour = [this](const char* title, std::array<float, 3>& rgb) {
        ImGui::Text("%s", title);
        const char* labels[3] = {"R: ", "G: ", "B: "};
        for (int i = 0; i < 3; ++i) {
            ImGui::Text("%s", labels[i]);
            ImGui::SameLine();
            // The title keeps the IDs apart; from the channel label alone, the three red sliders
            // would share one.
            const std::string id = std::string("###") + title + labels[i];
            Inspector::Slider(*this, id.c_str(), rgb[i], 0.0f, 1.0f, "%.3f");
        }
    };
    colour("Ambient", ambient);
    colour("Diffuse", diffuse);
    colour("Specular", specular);
    UndoHistory* history = UndoHistory::GetInstance();
    ImGui::InputFloat("OverallLightIntensity", &overallIntensity);
    history->RecordFloatEdit(*this, overallIntensity);
    ImGui::InputFloat("Near Plane Distance", &nearPlane);
    history->RecordFloatEdit(*this, nearPlane);
    ImGui::InputFloat("Far Plane Distance", &farPlane);
    history->RecordFloatEdit(*this, farPlane);
    ImGui::InputFloat3("Directional Light Target", target.data());
    if (ImGui::Button("Update Shadows")) {
        // The panel recomputes the matrix on request, not after each edit above.
        UpdateLightSpaceMatrix();
    }
}

}  // namespace Vantric
