/*
 * Edits the sprite's setup through a draft held in inspectorFields, so typing has no effect on the
 * animation until Update Sprite passes all four values to Setup.
 */
#include "render/SpriteAnim.h"

#include "imgui.h"


namespace Vantric {

void SpriteAnim::DrawInspector()
{
    // Fills the draft once and keeps it between frames, otherwise typed values would be
    // overwritten. Without variants, frame time starts at 0 and looping off.
    if (!inspectorFields) {
        const VariantInfo* first = variants.empty() ? nullptr : variants.front().get();
        inspectorFields = SetupFields{columns, rows, first ? first->frameTime : 0.0f, first ? first->loop : false};
    }
    SetupFields& fields = *inspectorFields;
    ImGui::Text("Frames: ");
    ImGui::SameLine();
    ImGui::InputInt("###frames: ", &fields.frames, 1, 100);
    ImGui::Text("Variants: ");
    ImGui::SameLine();
    ImGui::InputInt("###variants: ", &fields.variants, 1, 100);
    ImGui::Text("Animation Speed: ");
    ImGui::SameLine();
    ImGui::InputFloat("###animspeed: ", &fields.frameTime, 0.0f, 0.0f, "%.3f");
    ImGui::Text("Loop: ");
    ImGui::SameLine();
    ImGui::Checkbox("###loop", &fields.loop);
    if (ImGui::Button("Update Sprite")) {
        Setup(fields.frames, fields.variants, fields.frameTime, fields.loop);
    }
}

}  // namespace Vantric
