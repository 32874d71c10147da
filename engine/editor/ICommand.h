#pragma once
// A recorded inspector edit of one field of a component. Undo and redo both
// exchange the remembered value with the field's current one.

#include <utility>

namespace Vantric {

class Component;

class ICommand {
public:
    virtual ~ICommand() = default;
    virtual void Undo() = 0;
    virtual void Redo() = 0;
    // What the Edit menu calls the step.
    virtual const char* Name() const { return "Inspector Edit"; }

    // False once the component that holds the target has been destroyed; such
    // a command must never run.
    virtual bool TargetAlive() const;

protected:
    // The owner must be editor-visible: its inspector subscription, whose id
    // is never handed out again, identifies it for as long as it lives.
    explicit ICommand(const Component& owner);
    // For commands on entities, which keep their targets themselves.
    ICommand() = default;

private:
    std::pair<int, int> ownerHandle{-1, -1};
};

}  // namespace Vantric
