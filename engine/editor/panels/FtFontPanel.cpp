/*
 * Draws the inspector of a text component: its string, visibility, colour, offset and scale. The
 * entity's id is part of the text field's ID, which keeps its editing state apart from that of
 * other entities.
 */
#include "render/FtFont.h"

#include <string>

#include "imgui.h"

#include "editor/EditorWidgets.h"
#include "scene/Entity.h"

namespace Vantric {

void FtFont::DrawInspector()
{
    const std::string entityId = owner ? std::to_string(owner->id) : std::string();
    ImGui::Text("Text: ");
    ImGui::SameLine();
    Inspector::TextField("###FtFontText" + entityId, text);
    Inspector::Toggle(*this, "Font Render", render, Inspector::Applying(&FtFont::SetRender));
    Inspector::ColourRows(*this, "Font Color", color, 4, "###fontCol", Inspector::FloatWidget::Slider);
    ImGui::Text("Position Offset");
    const char* const offsetIds[2] = {"###posOffsetX: ", "###posOffsetY: "};
    Inspector::DragRows(*this, positionOffset, 2, offsetIds, 0.001f, "%.5f");
    ImGui::Text("Scale Ratio");
    const char* const scaleIds[2] = {"###scaleOffsetX", "###scaleOffsetY"};
    // Drawn as separate text, because a label that begins with ### shows nothing and serves only
    // as the ID.
    const char* const axes[2] = {"X: ", "Y: "};
    for (int i = 0; i < 2; ++i) {
        ImGui::Text("%s", axes[i]);
        ImGui::SameLine();
        Inspector::Slider(*this, scaleIds[i], scaleRatio[i], 0.0f, 10.0f, "%.3f");
    }
}

}  // namespace Vantric
