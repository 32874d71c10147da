/*
 * Finds the counterparts of a main entity's component on the other selected entities and paints
 * the marker for differing values. Begin sets the selection and End drops it; in between, a
 * component is located by its slot in the main entity's list, and the same slot on another entity
 * holds its counterpart or null. Fields are then matched by their offset within the component.
 */
#include "editor/SharedFields.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "imgui.h"

namespace Vantric {

void SharedFields::Begin(const Entity& mainEntity, std::vector<std::shared_ptr<Entity>> otherEntities)
{
    // Kept as a plain pointer, so the main entity has to outlive the span up to End; the others
    // are held by shared ownership.
    main = &mainEntity;
    others = std::move(otherEntities);
}

void SharedFields::End()
{
    main = nullptr;
    others.clear();
}

int SharedFields::MainSlotOf(const Component& component) const
{
    if (main == nullptr || component.owner.get() != main) {
        return -1;
    }
    // Compares addresses, so only the main entity's very own component matches, not an equal one
    // elsewhere.
    const auto at = std::find(main->components.begin(), main->components.end(), &component);
    return at == main->components.end() ? -1 : static_cast<int>(at - main->components.begin());
}

int SharedFields::SlotOf(const Component& component) const
{
    const int slot = MainSlotOf(component);
    if (slot < 0) {
        return -1;
    }
    // One entity lacking the component is enough to make it unshared. OthersOfType is looser and
    // just leaves such entities out.
    for (const std::shared_ptr<Entity>& other : others) {
        if (other->components[static_cast<std::size_t>(slot)] == nullptr) {
            return -1;
        }
    }
    return slot;
}

std::vector<Component*> SharedFields::OthersOfType(const Component& owner) const
{
    std::vector<Component*> copies;
    const int slot = MainSlotOf(owner);
    if (slot < 0) {
        return copies;
    }
    for (const std::shared_ptr<Entity>& other : others) {
        if (Component* copy = other->components[static_cast<std::size_t>(slot)]) {
            copies.push_back(copy);
        }
    }
    return copies;
}

bool SharedFields::ToggleMixed(const Component& owner, const bool& field) const
{
    // A negative offset means the field can't be located in the component, so there is nothing to
    // compare.
    const std::ptrdiff_t offset = ICommand::FieldOffset(owner, &field, sizeof(bool));
    if (offset < 0) {
        return false;
    }
    const std::vector<Component*> copies = OthersOfType(owner);
    return std::any_of(copies.begin(), copies.end(), [offset, &field](Component* copy) {
        return *static_cast<const bool*>(ICommand::FieldAt(*copy, offset)) != field;
    });
}

bool SharedFields::ImGuiItemEdited() { return ImGui::IsItemEdited(); }

void SharedFields::MarkLastItemMixed(bool checkBox)
{
    // While the user drags or types in the widget, its own value must stay visible.
    if (ImGui::IsItemActive()) {
        return;
    }
    const ImGuiStyle& style = ImGui::GetStyle();
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    // The frame alone: a widget's rectangle also holds its shown label.
    const float width = checkBox ? ImGui::GetFrameHeight() : std::min(max.x - min.x, ImGui::CalcItemWidth());
    const ImVec2 frameMax(min.x + width, checkBox ? min.y + width : max.y);
    ImDrawList* draw = ImGui::GetWindowDrawList();
    // The window colour is made opaque and laid down first, because a translucent frame colour
    // alone would let the covered value show through.
    ImVec4 under = style.Colors[ImGuiCol_WindowBg];
    under.w = 1.0f;
    draw->AddRectFilled(min, frameMax, ImGui::ColorConvertFloat4ToU32(under), style.FrameRounding);
    draw->AddRectFilled(min, frameMax, ImGui::GetColorU32(ImGuiCol_FrameBg), style.FrameRounding);
    if (checkBox) {
        // The bar ImGui draws in a check box of mixed values.
        const float pad = std::max(1.0f, std::floor(width / 3.6f));
        draw->AddRectFilled(ImVec2(min.x + pad, min.y + std::floor(width * 0.5f) - 1.0f),
                            ImVec2(frameMax.x - pad, min.y + std::floor(width * 0.5f) + 1.0f),
                            ImGui::GetColorU32(ImGuiCol_CheckMark), style.FrameRounding);
        return;
    }
    const ImVec2 text = ImGui::CalcTextSize(mixedMarker);
    draw->AddText(ImVec2(min.x + (width - text.x) * 0.5f, min.y + (frameMax.y - min.y - text.y) * 0.5f),
                  ImGui::GetColorU32(ImGuiCol_TextDisabled), mixedMarker);
}

}  // namespace Vantric
