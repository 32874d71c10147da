#include "editor/UndoHistory.h"

#include "imgui.h"

#include "editor/ValueCommand.h"

namespace Vantric {

void UndoHistory::RecordCommand(std::shared_ptr<ICommand> command)
{
    redoStack.clear();
    undoStack.push_back(std::move(command));
    while (undoStack.size() > undoLimit) {
        undoStack.pop_front();
    }
}

void UndoHistory::RecordFloatEdit(const Component& owner, float& field)
{
    if (ImGui::IsItemActivated()) {
        floatAtActivation = field;
    }
    if (ImGui::IsItemDeactivatedAfterEdit()) {
        RecordCommand(std::make_shared<FloatCommand>(owner, field, floatAtActivation));
    }
}

void UndoHistory::RecordFloatChange(const Component& owner, float previous, float& field)
{
    // != is also true when either value is not a number.
    if (ImGui::IsItemActivated() && field != previous) {
        RecordCommand(std::make_shared<FloatCommand>(owner, field, previous));
    }
}

void UndoHistory::RecordIntChange(const Component& owner, int& field, int chosen)
{
    if (chosen == field) {
        return;
    }
    RecordCommand(std::make_shared<IntegerCommand>(owner, field, field));
    field = chosen;
}

void UndoHistory::RecordBoolEdit(const Component& owner, bool& field)
{
    if (ImGui::IsItemActivated()) {
        boolAtActivation = field;
    }
    if (ImGui::IsItemDeactivatedAfterEdit()) {
        RecordCommand(std::make_shared<BoolCommand>(owner, field, boolAtActivation));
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
    if (std::shared_ptr<ICommand> command = PopLive(undoStack)) {
        command->Undo();
        redoStack.push_back(std::move(command));
    }
}

void UndoHistory::RedoLast()
{
    if (std::shared_ptr<ICommand> command = PopLive(redoStack)) {
        command->Redo();
        undoStack.push_back(std::move(command));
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
