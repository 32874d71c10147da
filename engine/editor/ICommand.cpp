/*
 * Ties a recorded edit to its target by values that outlast the object. The inspector handle tells
 * whether the owning component still lives, the entity id and component slot find its counterpart
 * after a rebuild, and a byte offset finds the edited field inside it.
 */
#include "editor/ICommand.h"

#include <cstdint>

#include "platform/HeapBlock.h"
#include "scene/Component.h"
#include "scene/EditorLists.h"
#include "scene/Entity.h"

namespace Vantric {

ICommand::ICommand(const Component& owner) : ownerHandle(owner.inspectorHandle)
{
    // An unattached owner leaves id and slot at -1.
    if (!owner.owner) {
        return;
    }
    ownerEntityId = owner.owner->id;
    for (int slot = 0; slot < maxComponentTypes; ++slot) {
        if (owner.owner->components[slot] == &owner) {
            ownerSlot = slot;
        }
    }
}

bool ICommand::TargetAlive() const
{
    const EditorLists* lists = EditorLists::Peek();
    return lists != nullptr && ownerHandle.first >= 0 &&
           lists->InspectorEntries.Contains(ownerHandle.first, ownerHandle.second);
}

bool ICommand::Relink(const RebuiltEntities& rebuilt)
{
    return !OwnerRebuilt(rebuilt) || RelinkOwner(rebuilt) != nullptr;
}

std::shared_ptr<Entity> ICommand::Follow(int& id, const RebuiltEntities& rebuilt)
{
    const auto found = rebuilt.find(id);
    if (found == rebuilt.end()) {
        return nullptr;
    }
    // The id moves on too, because the next rebuild is keyed by the ids of these new entities.
    id = found->second->id;
    return found->second;
}

void ICommand::HeldEntity::Hold(const std::shared_ptr<Entity>& held)
{
    entity = held ? std::weak_ptr<Entity>(held->Owning()) : std::weak_ptr<Entity>();
    id = held ? held->id : -1;
}

void ICommand::HeldEntity::Relink(const RebuiltEntities& rebuilt)
{
    if (std::shared_ptr<Entity> counterpart = Follow(id, rebuilt)) {
        Hold(counterpart);
    }
}

Component* ICommand::RelinkOwner(const RebuiltEntities& rebuilt)
{
    if (!OwnerRebuilt(rebuilt)) {
        return nullptr;
    }
    const std::shared_ptr<Entity> entity = Follow(ownerEntityId, rebuilt);
    Component* component = ownerSlot >= 0 ? entity->components[ownerSlot] : nullptr;
    if (component == nullptr || !component->editorVisible) {
        // An invalid handle makes TargetAlive answer false from here on, unless a later relink
        // finds the component.
        ownerHandle = {-1, -1};
        return nullptr;
    }
    ownerHandle = component->inspectorHandle;
    return component;
}

std::ptrdiff_t ICommand::FieldOffset(const Component& owner, const void* field, std::size_t size)
{
    // Entity::AddComponent makes every component with `new` of its own
    // class: the whole object is the start of its heap block.
    const void* object = dynamic_cast<const void*>(&owner);
    const auto start = reinterpret_cast<std::uintptr_t>(object);
    const auto at = reinterpret_cast<std::uintptr_t>(field);
    // The whole field must fit: in a 96-byte block at 1000, 8 bytes at 1040 give offset 40.
    if (at < start || at + size > start + Platform::HeapBlockSize(object)) {
        return -1;
    }
    return static_cast<std::ptrdiff_t>(at - start);
}

void* ICommand::FieldAt(Component& component, std::ptrdiff_t offset)
{
    // Counts from the start of the complete object, as FieldOffset does; the Component part may
    // lie elsewhere in it.
    return static_cast<char*>(dynamic_cast<void*>(&component)) + offset;
}

}  // namespace Vantric
