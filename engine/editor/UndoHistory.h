#pragma once
// Undo and redo of the editor's edits: two stacks of commands, newest at
// the back. Inspectors record an edit right after drawing the widget that
// made it; a command whose component has been destroyed is discarded unrun.
// An edit of a field that the selected entities share (SharedFields) is one
// step for all of them.
// The history outlives play started from the editor.

#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

#include "core/Singleton.h"
#include "editor/ICommand.h"

namespace Vantric {

class UndoHistory : public Singleton<UndoHistory> {
public:
    static constexpr std::size_t undoLimit = 50;

    // Empties the redo stack, pushes the command and drops the oldest
    // commands beyond the limit.
    void RecordCommand(std::shared_ptr<ICommand> command);
    // `command` with the commands of the same edit on the other selected
    // entities, as one step.
    void RecordTogether(std::shared_ptr<ICommand> command, std::vector<std::shared_ptr<ICommand>> others);
    // For drag and input widgets: one command per activation, recorded when
    // the widget is deactivated after an edit.
    void RecordFloatEdit(const Component& owner, float& field);
    // For sliders: records `previous` when the widget was activated this
    // frame and the field changed on that frame.
    void RecordFloatChange(const Component& owner, float previous, float& field);
    // For combo boxes: when `chosen` differs from the field, records the
    // field's value and assigns `chosen`.
    void RecordIntChange(const Component& owner, int& field, int chosen);
    // For check boxes, as RecordFloatEdit.
    void RecordBoolEdit(const Component& owner, bool& field);

    // Runs the newest live command of one stack and moves it onto the other.
    void UndoLast();
    void RedoLast();
    void ClearHistory();
    // Entities were made anew (play returned to the editor, a delete was
    // undone): every command follows its targets onto them; those that can
    // never be taken again are dropped.
    void Relink(const RebuiltEntities& rebuilt);

    std::deque<std::shared_ptr<ICommand>> undoStack;
    std::deque<std::shared_ptr<ICommand>> redoStack;

private:
    // Pops the newest command whose target still lives, discarding dead
    // ones on the way; null when none is left.
    static std::shared_ptr<ICommand> PopLive(std::deque<std::shared_ptr<ICommand>>& stack);

    float floatAtActivation = 0.0f;
    bool boolAtActivation = false;
    // The other selected entities' copies of the active field, as they were.
    std::vector<std::shared_ptr<ICommand>> othersAtActivation;
};

}  // namespace Vantric
