#pragma once
// A recorded edit that undo and redo take back and make again.
//
// Play rebuilds the edited scene from a snapshot when it returns to the
// editor: every entity and component is a new object then. A command follows
// its targets there through `Relink`, which finds them again by the entity
// ids the snapshot had (the component by its type's slot on the entity).

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <utility>

namespace Vantric {

class Component;
class Entity;

// The rebuilt entities by the ids their originals had.
using RebuiltEntities = std::unordered_map<int, std::shared_ptr<Entity>>;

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

    // Moves the command onto the rebuilt scene; false when a target it needs
    // has no counterpart there (the step cannot be taken any more).
    virtual bool Relink(const RebuiltEntities& rebuilt);

    // The entity's counterpart in the rebuilt scene, or null; `id` becomes
    // the counterpart's id, or -1.
    static std::shared_ptr<Entity> Follow(int& id, const RebuiltEntities& rebuilt);
    // The id of the entity, -1 for none.
    static int IdOf(const std::shared_ptr<Entity>& entity);

protected:
    // The owner must be editor-visible: its inspector subscription, whose id
    // is never handed out again, identifies it for as long as it lives.
    explicit ICommand(const Component& owner);
    // For commands on entities, which keep their targets themselves.
    ICommand() = default;

    // The owner's counterpart in the rebuilt scene, which becomes the owner;
    // null when it has none.
    Component* RelinkOwner(const RebuiltEntities& rebuilt);
    // Where `field` lies inside the owner's object, in bytes from its start;
    // -1 when it lies outside. The owner must have been attached with
    // Entity::AddComponent.
    static std::ptrdiff_t FieldOffset(const Component& owner, const void* field, std::size_t size);
    // The field at `offset` inside the component's object.
    static void* FieldAt(Component& component, std::ptrdiff_t offset);

private:
    std::pair<int, int> ownerHandle{-1, -1};
    int ownerEntityId = -1;
    int ownerSlot = -1;
};

}  // namespace Vantric
