/*
 * Draws the inspector's shared rows around ImGui fields and reports edits to UndoHistory. Float
 * widgets write straight into the field, and the value is handed over afterwards; a combo leaves
 * the assignment to UndoHistory; a check box goes through a setter, for the owner and for the
 * matching components that SharedFields lists, as one combined step. The text field, file button
 * and aspect helper at the end change or return values without recording anything.
 */
#include "editor/EditorWidgets.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "imgui.h"

#include "core/GameEngine.h"
#include "core/ResourceManager.h"
#include "editor/ICommand.h"
#include "editor/SharedFields.h"
#include "editor/UndoHistory.h"
#include "render/Mesh2D.h"
#include "scene/Component.h"
#include "scene/Entity.h"
#include "scene/Transform.h"

namespace Vantric::Inspector {

namespace {

// Indexed by channel in ColourRows, whose count must therefore not exceed 4.
const char* const channelLabels[4] = {"R: ", "G: ", "B: ", "A: "};
// Indexed by row in DragRows, whose count must therefore not exceed 3.
const char* const axisLabels[3] = {"X: ", "Y: ", "Z: "};

// A setting applied through a setter: undo and redo exchange the stored
// value with the current one and apply it.
class AppliedBoolCommand : public ICommand {
public:
    AppliedBoolCommand(Component& owner, bool current, bool stored, Inspector::Setter set)
        : ICommand(owner), owner(&owner), current(current), stored(stored), set(std::move(set))
    {
    }

    void Undo() override { Exchange(); }
    void Redo() override { Exchange(); }
    bool Relink(const RebuiltEntities& rebuilt) override
    {
        // A rebuild that does not concern this owner leaves the pointer valid, so the step stays
        // as it is.
        if (!OwnerRebuilt(rebuilt)) {
            return true;
        }
        owner = RelinkOwner(rebuilt);
        // False when the rebuilt entities offer no component to take the owner's place.
        return owner != nullptr;
    }

private:
    // Undo and Redo can share this because they alternate. After ticking a box, current is true
    // and stored is false; undo swaps them and applies false, and redo swaps back and applies
    // true.
    void Exchange()
    {
        std::swap(current, stored);
        set(*owner, current);
    }

    Component* owner;
    bool current;
    bool stored;
    Inspector::Setter set;
};

}  // namespace

void ColourRows(const Component& owner, const char* title, float* channels, int count, const char* idPrefix,
                FloatWidget widget)
{
    ImGui::Text("%s", title);
    const std::string entityId = owner.owner ? std::to_string(owner.owner->id) : std::string();
    for (int i = 0; i < count; ++i) {
        ImGui::Text("%s", channelLabels[i]);
        ImGui::SameLine();
        // With the prefix "##", entity 12 and the title "Tint", the first row's id is "##R:
        // 12Tint". The title keeps two colours of one entity apart.
        const std::string id = idPrefix + std::string(channelLabels[i]) + entityId + title;
        if (widget == FloatWidget::Slider) {
            Slider(owner, id.c_str(), channels[i], 0.0f, 1.0f, "%.3f");
        } else {
            // A step of 0 hides ImGui's plus and minus buttons.
            ImGui::InputFloat(id.c_str(), &channels[i], 0.0f, 0.0f, "%.3f");
            UndoHistory::GetInstance()->RecordFloatEdit(owner, channels[i]);
        }
    }
}

bool Slider(const Component& owner, const char* id, float& field, float min, float max, const char* format)
{
    // Copied first because SliderFloat overwrites the field in place.
    const float previous = field;
    const bool changed = ImGui::SliderFloat(id, &field, min, max, format);
    UndoHistory::GetInstance()->RecordFloatChange(owner, previous, field);
    return changed;
}

bool Drag(const Component& owner, const char* id, float& field, float speed, const char* format)
{
    // Equal limits of 0 tell ImGui not to clamp the value.
    const bool changed = ImGui::DragFloat(id, &field, speed, 0.0f, 0.0f, format);
    // Called in each frame the field is drawn, changed or not, so UndoHistory has to tell when an
    // edit begins and ends.
    UndoHistory::GetInstance()->RecordFloatEdit(owner, field);
    return changed;
}

bool DragRows(const Component& owner, float* values, int count, const char* const* ids, float speed,
              const char* format)
{
    bool changed = false;
    for (int i = 0; i < count; ++i) {
        ImGui::Text("%s", axisLabels[i]);
        ImGui::SameLine();
        // With || in place of |=, the rows after a changed one would not be drawn in that frame.
        changed |= Drag(owner, ids[i], values[i], speed, format);
    }
    return changed;
}

bool Combo(const Component& owner, const char* id, int& field, const char* const* names, int count,
           const char* widest)
{
    const ImGuiStyle& style = ImGui::GetStyle();
    // Room for the widest name, the square arrow button and the padding on both sides: a text of
    // 80 with a frame height of 19 and a padding of 4 gives 80 + 19 + 8 = 107.
    ImGui::SetNextItemWidth(ImGui::CalcTextSize(widest).x + ImGui::GetFrameHeight() + style.FramePadding.x * 2.0f);
    // A field outside the names shows an empty preview instead of reading past the array.
    const char* preview = SharedFields::GetInstance()->Mixed(owner, field) ? SharedFields::mixedMarker
                          : field >= 0 && field < count                     ? names[field]
                                                                            : "";
    bool changed = false;
    if (ImGui::BeginCombo(id, preview)) {
        for (int i = 0; i < count; ++i) {
            // Picking the current entry again records nothing.
            if (ImGui::Selectable(names[i], i == field) && i != field) {
                UndoHistory::GetInstance()->RecordIntChange(owner, field, i);
                changed = true;
            }
        }
        ImGui::EndCombo();
    }
    return changed;
}

bool Toggle(Component& owner, const char* label, const bool& field, Setter set)
{
    const bool before = field;
    bool shown = before;
    if (!ImGui::Checkbox(label, &shown)) {
        if (SharedFields::GetInstance()->ToggleMixed(owner, field)) {
            SharedFields::MarkToggleMixed();
        }
        return false;
    }
    // The field's place inside the owner lets the same field be read in other components of that
    // type. When it is negative, the owner's old value stands in for theirs.
    const std::ptrdiff_t offset = ICommand::FieldOffset(owner, &field, sizeof(bool));
    std::vector<std::shared_ptr<ICommand>> others;
    for (Component* copy : SharedFields::GetInstance()->OthersOfType(owner)) {
        const bool copyBefore = offset >= 0 ? *static_cast<const bool*>(ICommand::FieldAt(*copy, offset)) : before;
        set(*copy, shown);
        // Each component keeps its own old value, read before the setter ran. If the owner was off
        // and another on, ticking turns both on, and undo gives back off and on.
        others.push_back(std::make_shared<AppliedBoolCommand>(*copy, shown, copyBefore, set));
    }
    set(owner, shown);
    UndoHistory::GetInstance()->RecordTogether(std::make_shared<AppliedBoolCommand>(owner, shown, before, set),
                                               std::move(others));
    return true;
}

void TextField(const std::string& id, std::string& text)
{
    std::array<char, 20> buffer{};
    // The zeroed last byte ends the text, as copy adds none. A longer text is shown cut but stays
    // whole until it is edited.
    text.copy(buffer.data(), buffer.size() - 1);
    if (ImGui::InputText(id.c_str(), buffer.data(), buffer.size())) {
        text = buffer.data();
    }
}

std::optional<std::string> ChooseFile(const char* buttonLabel)
{
    std::string chosen;
    // The dialog opens only in the frame the button is pressed.
    if (ImGui::Button(buttonLabel) && ResourceManager::GetInstance()->OpenFileDialog(chosen)) {
        return chosen;
    }
    return std::nullopt;
}

int FolderChoice(const std::string& path) { return path.find("_Engine") == std::string::npos ? 1 : 0; }

bool ScaleToAspect(Entity& entity, const Mesh2D& quad)
{
    Transform* transform = entity.GetComponent<Transform>();
    const Platform::Rect client = Platform::GetClientRect(GameEngine::gameWindow);
    // Written as !(aspect > 0) so that NaN is refused as well. The size tests prevent a division
    // by zero, as with a window that has no client area.
    if (transform == nullptr || !quad.texture || !(quad.texture->aspect > 0.0f) || client.Width() <= 0 ||
        client.Height() <= 0) {
        return false;
    }
    // Scale is relative to the window's size, so the window's own ratio is divided out: aspect 2,
    // scale y 0.5 and a client area of 1600 by 800 give 2 * 0.5 * 800 / 1600 = 0.5.
    transform->scale.x = quad.texture->aspect * transform->scale.y * static_cast<float>(client.Height()) /
                         static_cast<float>(client.Width());
    return true;
}

}  // namespace Vantric::Inspector
