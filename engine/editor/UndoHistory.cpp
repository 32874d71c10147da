/*
 * Turns widget events into commands and moves them between the undo and redo stacks. The float and
 * bool recorders ask ImGui about the item drawn last, so another item drawn in between would be
 * taken for the edited one. An edit saves the old value on activation and becomes a command on
 * deactivation; the other entities' commands join it in a group.
 */
#include "editor/UndoHistory.h"

#include "imgui.h"

#include "editor/SharedFields.h"
#include "editor/TransformCommand.h"
#include "editor/ValueCommand.h"

namespace Vantric {

void UndoHistory::RecordCommand(std::shared_ptr<ICommand> command)
{
    // Undone commands hold values from before this edit; redoing them on top of it would mix two
    // histories.
    redoStack.clear();
    undoStack.push_back(std::move(command));
    while (undoStack.size() > undoLimit) {
        undoStack.pop_front();
    }
}

void UndoHistory::RecordTogether(std::shared_ptr<ICommand> command, std::vector<std::shared_ptr<ICommand>> others)
{
    if (others.empty()) {
        RecordCommand(std::move(command));
        return;
    }
    // The edited field's command goes first, because the group takes its name from its first step.
    others.insert(others.begin(), std::move(command));
    RecordCommand(std::make_shared<CommandGroup>(std::move(others)));
}

void UndoHistory::RecordFloatEdit(const Component& owner, float& field)
{
    SharedFields* shared = SharedFields::GetInstance();
    if (ImGui::IsItemActivated()) {
        // One saved value is enough for all fields, as ImGui has one active item at a time.
        floatAtActivation = field;
        othersAtActivation = shared->Remember(owner, field);
    }
    shared->Follow(owner, field);
    if (ImGui::IsItemDeactivatedAfterEdit()) {
        RecordTogether(std::make_shared<FloatCommand>(owner, field, floatAtActivation), std::move(othersAtActivation));
    }
}

void UndoHistory::RecordFloatChange(const Component& owner, float previous, float& field)
{
    SharedFields* shared = SharedFields::GetInstance();
    // != is also true when either value is not a number.
    if (ImGui::IsItemActivated() && field != previous) {
        RecordTogether(std::make_shared<FloatCommand>(owner, field, previous), shared->Remember(owner, field));
    }
    shared->Follow(owner, field);
}

void UndoHistory::RecordIntChange(const Component& owner, int& field, int chosen)
{
    if (chosen == field) {
        return;
    }
    SharedFields* shared = SharedFields::GetInstance();
    // Built before the assignment, so that it stores the old value. With field 1 and chosen 3 it
    // stores 1; undo swaps, leaving 1 in the field and 3 stored for redo.
    RecordTogether(std::make_shared<IntegerCommand>(owner, field, field), shared->Remember(owner, field));
    field = chosen;
    shared->CopyToOthers(owner, field);
}

void UndoHistory::RecordBoolEdit(const Component& owner, bool& field)
{
    SharedFields* shared = SharedFields::GetInstance();
    if (ImGui::IsItemActivated()) {
        boolAtActivation = field;
        othersAtActivation = shared->Remember(owner, field);
    }
    shared->Follow(owner, field);
    if (ImGui::IsItemDeactivatedAfterEdit()) {
        RecordTogether(std::make_shared<BoolCommand>(owner, field, boolAtActivation), std::move(othersAtActivation));
    }
}

std::shared_ptr<ICommand> UndoHistory::PopLive(std::deque<std::shared_ptr<ICommand>>& stack)
{
    while (!stack.empty()) {
        std::shared_ptr<ICommand> command = std::move(stack.back());
        stack.pop_back();
        if (command->TargetAlive()) {
            return command;
        }
    }
    return nullptr;
}

void UndoHistory::UndoLast()
{
    // On its new stack before it runs: entities it makes anew relink it too.
    if (std::shared_ptr<ICommand> command = PopLive(undoStack)) {
        redoStack.push_back(command);
        command->Undo();
    }
}

void UndoHistory::RedoLast()
{
    if (std::shared_ptr<ICommand> command = PopLive(redoStack)) {
        // Pushed directly, since RecordCommand would empty the redo stack and end the chain of
        // redos after one step.
        undoStack.push_back(command);
        command->Redo();
    }
}

void UndoHistory::Relink(const RebuiltEntities& rebuilt)
{
    for (auto* stack : {&undoStack, &redoStack}) {
        std::erase_if(*stack, [&rebuilt](const std::shared_ptr<ICommand>& command) { return !command->Relink(rebuilt); });
    }
}

void UndoHistory::ClearHistory()
{
    redoStack.clear();
    undoStack.clear();
}

}  // namespace Vantric
