#pragma once
// A recorded edit that undo and redo take back and make again.
//
// Entities are made anew from a snapshot when play returns to the editor
// (the whole scene) and when a delete is undone (the deleted entity): every
// component of theirs is a new object then. A command follows its targets
// there through `Relink`, which finds them again by the ids they had (the
// component by its type's slot on the entity). Entity ids are never handed
// out twice while a history lasts, so an id that is not rebuilt still names
// its entity when a later undo makes it again.

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <utility>

namespace Vantric {

class Component;
class Entity;

// Entities made anew, by the ids their originals had.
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

    // Moves the command's targets that were made anew onto their
    // counterparts (the others stay as they are); false when the step cannot
    // be taken any more.
    virtual bool Relink(const RebuiltEntities& rebuilt);

    // The entity's counterpart among the rebuilt ones, whose id `id` becomes;
    // null, and `id` unchanged, when it was not rebuilt.
    static std::shared_ptr<Entity> Follow(int& id, const RebuiltEntities& rebuilt);

    // A target entity of a command, held weakly with its id.
    struct HeldEntity {
        std::weak_ptr<Entity> entity;
        int id = -1;
        HeldEntity() = default;
        explicit HeldEntity(const std::shared_ptr<Entity>& held) { Hold(held); }
        void Hold(const std::shared_ptr<Entity>& held);
        // Onto its counterpart when it was rebuilt.
        void Relink(const RebuiltEntities& rebuilt);
        std::shared_ptr<Entity> Lock() const { return entity.lock(); }
    };

    // Where `field` lies inside the owner's object, in bytes from its start;
    // -1 when it lies outside. The owner must have been attached with
    // Entity::AddComponent.
    static std::ptrdiff_t FieldOffset(const Component& owner, const void* field, std::size_t size);
    // The field at `offset` inside the component's object.
    static void* FieldAt(Component& component, std::ptrdiff_t offset);

protected:
    // The owner must be editor-visible: its inspector subscription, whose id
    // is never handed out again, identifies it for as long as it lives.
    explicit ICommand(const Component& owner);
    // For commands on entities, which keep their targets themselves.
    ICommand() = default;

    // Whether the owner's entity is among the rebuilt ones.
    bool OwnerRebuilt(const RebuiltEntities& rebuilt) const { return rebuilt.contains(ownerEntityId); }
    // The owner's counterpart on its rebuilt entity, which becomes the owner;
    // null when the entity was not rebuilt or has no such component.
    Component* RelinkOwner(const RebuiltEntities& rebuilt);

private:
    std::pair<int, int> ownerHandle{-1, -1};
    int ownerEntityId = -1;
    int ownerSlot = -1;
};

}  // namespace Vantric
