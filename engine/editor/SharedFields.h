#pragma once
// The inspector of a multi-selection draws the main entity's components.
// A field edited there through the recorded widgets goes to the same field
// of the same component on every other selected entity, as one undo step,
// when all of them have that component; a field whose values differ among
// them shows a dimmed mixed marker ("--") until it is edited. A toggle that
// shows or hides (Inspector::Toggle) goes to every selected entity that has
// the component.

#include <cstddef>
#include <memory>
#include <vector>

#include "core/Singleton.h"
#include "editor/ValueCommand.h"
#include "scene/Entity.h"

namespace Vantric {

class SharedFields : public Singleton<SharedFields> {
public:
    static constexpr const char* mixedMarker = "--";

    // While the inspector draws `main`; `others` are the rest of the selection.
    void Begin(const Entity& main, std::vector<std::shared_ptr<Entity>> others);
    void End();
    // Whether a multi-selection is being drawn.
    bool Active() const { return !others.empty(); }
    // True when the component is the main entity's and every other selected
    // entity has one of its type.
    bool Shared(const Component& component) const { return SlotOf(component) >= 0; }

    // The other selected entities' components of the owner's type, on those
    // that have one; none when the owner is not the main entity's.
    std::vector<Component*> OthersOfType(const Component& owner) const;
    // Whether one of those holds another value in the toggle's field.
    bool ToggleMixed(const Component& owner, const bool& field) const;
    // Covers the check box just drawn with the mixed marker.
    static void MarkToggleMixed() { MarkLastItemMixed(true); }

    // Whether the others' copies of the field hold other values.
    template <typename T>
    bool Mixed(const Component& owner, const T& field) const
    {
        bool mixed = false;
        ForEachCopy(owner, field, [&field, &mixed](Component&, T& copy) { mixed = mixed || !(copy == field); });
        return mixed;
    }

    // Commands that give the others' copies of the field their present values
    // back; none when the field is not shared.
    template <typename T>
    std::vector<std::shared_ptr<ICommand>> Remember(const Component& owner, const T& field) const
    {
        std::vector<std::shared_ptr<ICommand>> steps;
        ForEachCopy(owner, field, [&steps](Component& copyOwner, T& copy) {
            steps.push_back(std::make_shared<ValueCommand<T>>(copyOwner, copy, copy));
        });
        return steps;
    }

    template <typename T>
    void CopyToOthers(const Component& owner, const T& field) const
    {
        ForEachCopy(owner, field, [&field](Component&, T& copy) { copy = field; });
    }

    // After the widget of the field: an edit goes to the others; a widget not
    // in use whose field is mixed gets the marker.
    template <typename T>
    void Follow(const Component& owner, const T& field) const
    {
        if (others.empty()) {
            return;
        }
        if (ImGuiItemEdited()) {
            CopyToOthers(owner, field);
        } else if (Mixed(owner, field)) {
            MarkLastItemMixed(sizeof(T) == sizeof(bool));
        }
    }

private:
    // The component's type slot when it is shared, else -1.
    int SlotOf(const Component& component) const;
    // The component's type slot on the main entity, else -1.
    int MainSlotOf(const Component& component) const;

    // Calls visit(copy's component, copy) for each other entity's copy of
    // the field; not at all when the field is not shared or lies outside
    // its component.
    template <typename T, typename Visit>
    void ForEachCopy(const Component& owner, const T& field, Visit&& visit) const
    {
        if (others.empty()) {
            return;
        }
        const int slot = SlotOf(owner);
        const std::ptrdiff_t offset = slot >= 0 ? ICommand::FieldOffset(owner, &field, sizeof(T)) : -1;
        if (offset < 0) {
            return;
        }
        for (const std::shared_ptr<Entity>& other : others) {
            Component& copyOwner = *other->components[slot];
            visit(copyOwner, *static_cast<T*>(ICommand::FieldAt(copyOwner, offset)));
        }
    }

    static bool ImGuiItemEdited();
    // Covers the value of the last widget (the box of a check box) with the
    // marker.
    static void MarkLastItemMixed(bool checkBox);

    const Entity* main = nullptr;
    std::vector<std::shared_ptr<Entity>> others;
};

}  // namespace Vantric
