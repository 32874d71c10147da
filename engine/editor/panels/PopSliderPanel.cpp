/*
 * Draws the inspector of a PopSlider: the display switch, then speed, sizes, spacing and layout,
 * then the inspectors of the objects it is built from. The value rows go through the Inspector
 * helpers, which receive the component along with the value to edit. The closing sections call
 * DrawInspector on the pop button, the panel and the text of the first panel button.
 */
#include "ui/PopSlider.h"

#include "imgui.h"

#include "editor/EditorWidgets.h"
#include "render/FtFont.h"
#include "scene/Entity.h"
#include "ui/Button.h"

namespace Vantric {

void PopSlider::DrawInspector()
{
    Inspector::Toggle(*this, "Display", display, Inspector::Applying(&PopSlider::SetDisplay));
    ImGui::Text("Pop up speed");
    Inspector::Drag(*this, "###PopSliderSpeed", popupSpeed, 0.01f, "%.3f");
    ImGui::Text("Panel ratio");
    Inspector::Slider(*this, "###PopSliderPanelRatio", panelRatio, 0.0f, 1.0f, "%.3f");
    ImGui::Text("Travel delta");
    const char* const deltaIds[2] = {"###travelDeltaX", "###travelDeltaY"};
    // The helper gets the address of x and a count of 2, so it relies on x and y being adjacent;
    // there must be one id per row.
    Inspector::DragRows(*this, &targetDelta.x, 2, deltaIds, 0.01f, "%.3f");
    ImGui::Text("Button ratio");
    Inspector::Slider(*this, "###PopSliderPanelButtonRatio", panelButtonRatio, 0.0f, 5.0f, "%.3f");
    ImGui::Text("Buttons area margin");
    Inspector::Drag(*this, "###PopSliderButtonsMargin", buttonsMargin, 0.001f, "%.3f");
    ImGui::Text("Buttons spacing");
    Inspector::Drag(*this, "###PopSliderButtonsSpacing", buttonsSpacing, 0.001f, "%.3f");
    ImGui::Text("Buttons size");
    Inspector::Drag(*this, "###PopSliderButtonsSize", buttonsSize, 0.01f, "%.3f");
    ImGui::Text("Buttons offset");
    ImGui::Text("X: ");
    ImGui::SameLine();
    Inspector::Drag(*this, "###PopSliderButtonsOffsetX", offsetX, 0.001f, "%.3f");
    ImGui::Text("Y: ");
    ImGui::SameLine();
    Inspector::Drag(*this, "###PopSliderButtonsOffsetY", offsetY, 0.001f, "%.3f");
    const char* const modes[4] = {"Bottom", "Left", "Top", "Right"};
    ImGui::Text("Pop up Slider Type");
    // The helper receives just the names and their count, so the order of the array decides what
    // each entry means.
    Inspector::Combo(*this, "###PopSliderMode", mode, modes, 4, "Bottom");
    const char* const layouts[2] = {"Top-Down", "Left-Right"};
    ImGui::Text("Pop up Panel Layout");
    Inspector::Combo(*this, "###PopPanelLayout", layout, layouts, 2, "Left-Right");
    if (ImGui::TreeNode("Pop button properties")) {
        // Needs popButton to be set and to carry a Button, as does the panel section below for
        // panel.
        popButton->GetComponent<Button>()->DrawInspector();
        ImGui::TreePop();
    }
    if (ImGui::TreeNode("Panel properties")) {
        panel->GetComponent<Button>()->DrawInspector();
        ImGui::TreePop();
    }
    // Only the first panel button's text can be edited here. With no buttons, or no FtFont on the
    // first, the pointer is null and the section header is not drawn.
    FtFont* text = panelButtons.empty() ? nullptr : panelButtons.front()->GetComponent<FtFont>();
    if (text != nullptr && ImGui::TreeNode("Panel buttons text properties")) {
        text->DrawInspector();
        ImGui::TreePop();
    }
}

}  // namespace Vantric
