/*
 * Carries out the undo steps for creating, deleting, re-parenting and renaming entities and for
 * adding and removing components. Steps keep entities as HeldEntity and lock them at the moment of
 * use, because an undo may replace an object with a rebuilt one. Whatever is removed is captured
 * just before, so bringing it back restores its latest state. After a rebuild, UndoHistory::Relink
 * passes the new objects to the recorded steps, which would otherwise still point at the removed
 * ones.
 */
#include "editor/EntityCommand.h"

#include <algorithm>

#include "core/JSONFile.h"
#include "editor/EditorRows.h"
#include "editor/UndoHistory.h"
#include "scene/Entity.h"
#include "scene/SceneManager.h"

namespace Vantric {

namespace {

// Gives the list's size when the entity is not in it.
std::size_t IndexOf(const SceneManager& scenes, const Entity* entity)
{
    const auto& list = scenes.entities;
    const auto at = std::find_if(list.begin(), list.end(), [entity](const auto& e) { return e.get() == entity; });
    return static_cast<std::size_t>(at - list.begin());
}

// Removes the entity and its descendants from the scene.
void RemoveTree(SceneManager& scenes, const std::shared_ptr<Entity>& entity)
{
    // A copy, since removing a child may change the list being walked.
    const std::vector<std::shared_ptr<Entity>> children = entity->children;
    for (const auto& child : children) {
        RemoveTree(scenes, child);
    }
    scenes.RemoveEntity(entity);
}

}  // namespace

// Call this once the entity is in the scene with its parent set, as both its place in the list and
// its parent are read here. The captured node keeps the descendants, because undoing a creation
// removes the whole tree.
std::shared_ptr<EntityCommand> EntityCommand::Created(const std::shared_ptr<Entity>& entity, const char* name)
{
    auto command = std::shared_ptr<EntityCommand>(new EntityCommand());
    SceneManager& scenes = *SceneManager::GetInstance();
    command->createdFirst = true;
    command->name = name;
    command->node = SceneSnapshot::CaptureEntity(scenes, entity);
    command->entity.Hold(entity);
    command->parent.Hold(entity->Parent());
    command->listIndex = IndexOf(scenes, entity.get());
    return command;
}

// Call this before the entity is removed, while its parent, children and place in the list can
// still be read.
std::shared_ptr<EntityCommand> EntityCommand::Removing(const std::shared_ptr<Entity>& entity)
{
    auto command = std::shared_ptr<EntityCommand>(new EntityCommand());
    SceneManager& scenes = *SceneManager::GetInstance();
    command->createdFirst = false;
    command->name = "Delete";
    command->node = SceneSnapshot::CaptureEntity(scenes, entity);
    // Deleting takes out the entity alone. Its children live on and are held separately, so
    // leaving them in the node would build them a second time.
    command->node.children.clear();
    command->entity.Hold(entity);
    command->parent.Hold(entity->Parent());
    for (const auto& child : entity->children) {
        command->children.emplace_back().Hold(child);
    }
    command->listIndex = IndexOf(scenes, entity.get());
    return command;
}

void EntityCommand::Undo()
{
    if (createdFirst) {
        Remove();
    } else {
        Make();
    }
}

void EntityCommand::Redo()
{
    if (createdFirst) {
        Make();
    } else {
        Remove();
    }
}

void EntityCommand::Make()
{
    SceneManager& scenes = *SceneManager::GetInstance();
    // The size before rebuilding is also the index of the first rebuilt entity, as new ones are
    // added at the end.
    const std::size_t before = scenes.entities.size();
    RebuiltEntities rebuilt;
    std::shared_ptr<Entity> made = SceneSnapshot::Rebuild(scenes, node, false, &rebuilt);
    // Back to its place in the list, so the file lists it where it was.
    const std::size_t at = std::min(listIndex, before);
    // With A B C in the list, listIndex 1 and X Y rebuilt behind them, A B C X Y becomes A X Y B
    // C. The index is capped at the old size in case the list has become shorter since.
    std::rotate(scenes.entities.begin() + static_cast<std::ptrdiff_t>(at),
                scenes.entities.begin() + static_cast<std::ptrdiff_t>(before), scenes.entities.end());
    if (std::shared_ptr<Entity> living = parent.Lock()) {
        made->SetParent(living);
        living->AddChild(made);
    }
    // Empty for a creation step, whose descendants come back from the node. For a deletion, the
    // children still living are put back under the new entity, and those that are gone are
    // skipped.
    for (const HeldEntity& held : children) {
        if (std::shared_ptr<Entity> child = held.Lock()) {
            child->SetParent(made);
            made->AddChild(child);
        }
    }
    // The next Remove has to find the rebuilt entity, not the one it replaces.
    entity.Hold(made);
    // The steps recorded on the removed objects act on the new ones.
    UndoHistory::GetInstance()->Relink(rebuilt);
    scenes.entityListChanged.Invoke();
}

void EntityCommand::Remove()
{
    std::shared_ptr<Entity> target = entity.Lock();
    if (!target) {
        return;
    }
    SceneManager& scenes = *SceneManager::GetInstance();
    // Read anew, as other steps may have moved the entity in the list since the last time.
    listIndex = IndexOf(scenes, target.get());
    if (createdFirst) {
        // Captured before the removal, so that redoing the creation brings back the edits made
        // since.
        node = SceneSnapshot::CaptureEntity(scenes, target);
        RemoveTree(scenes, target);
        return;
    }
    node = SceneSnapshot::CaptureEntity(scenes, target);
    node.children.clear();
    children.clear();
    for (const auto& child : target->children) {
        children.emplace_back().Hold(child);
    }
    scenes.RemoveEntity(target);
}

bool EntityCommand::Relink(const RebuiltEntities& rebuilt)
{
    entity.Relink(rebuilt);
    parent.Relink(rebuilt);
    for (HeldEntity& child : children) {
        child.Relink(rebuilt);
    }
    // The step is kept even if its entity is gone; Lock then gives null and Remove does nothing.
    return true;
}

ParentCommand::ParentCommand(const std::shared_ptr<Entity>& entity, const std::shared_ptr<Entity>& before,
                             const std::shared_ptr<Entity>& after)
    : entity(entity), before(before), after(after)
{
}

bool ParentCommand::Relink(const RebuiltEntities& rebuilt)
{
    entity.Relink(rebuilt);
    before.Relink(rebuilt);
    after.Relink(rebuilt);
    return true;
}

void ParentCommand::Attach(const HeldEntity& parent)
{
    std::shared_ptr<Entity> moved = entity.Lock();
    std::shared_ptr<Entity> target = parent.Lock();
    // A negative id stands for the root. It separates a move to the top level from a parent that
    // no longer exists; in the second case nothing is moved.
    const bool toRoot = parent.id < 0;
    // Attaching an entity below its own descendant would close a loop in the tree, and walks up
    // the parents would not end.
    if (!moved || (!target && !toRoot) || (target && target->IsDescendantOf(moved))) {
        return;
    }
    moved->SetParent(target);
    if (target) {
        target->AddChild(moved);
    }
}

RenameCommand::RenameCommand(const std::shared_ptr<Entity>& entity, std::string before, std::string after)
    : entity(entity), before(std::move(before)), after(std::move(after))
{
}

bool RenameCommand::Relink(const RebuiltEntities& rebuilt)
{
    entity.Relink(rebuilt);
    return true;
}

void RenameCommand::Undo()
{
    if (std::shared_ptr<Entity> target = entity.Lock()) {
        // Going through RenameEntity makes a prefab's file follow the name here too. It records no
        // step itself, so undoing adds nothing to the history, and a name taken in the meantime
        // leaves the entity as it is.
        EditorRows::RenameEntity(*target, before);
    }
}

void RenameCommand::Redo()
{
    if (std::shared_ptr<Entity> target = entity.Lock()) {
        EditorRows::RenameEntity(*target, after);
    }
}

ComponentCommand::ComponentCommand(const std::shared_ptr<Entity>& entity, std::string typeName, bool added)
    : entity(entity), typeName(std::move(typeName)), added(added)
{
    // The whole entity is stored, so a step for a removal must be created while the component is
    // still there.
    values = SceneManager::GetInstance()->SerializeEntity(entity);
}

bool ComponentCommand::Relink(const RebuiltEntities& rebuilt)
{
    entity.Relink(rebuilt);
    return true;
}

void ComponentCommand::Put(bool present)
{
    std::shared_ptr<Entity> target = entity.Lock();
    if (!target) {
        return;
    }
    SceneManager* scenes = SceneManager::GetInstance();
    if (!present) {
        // Taken again right before removal, so edits made after the component was added survive
        // the next Put(true).
        values = scenes->SerializeEntity(target);
        scenes->RemoveComponent(typeName, target);
        return;
    }
    // Adding is skipped when the component is present, which also keeps its current values from
    // being overwritten.
    if (scenes->HasComponent(typeName, target)) {
        return;
    }
    scenes->AddComponent(typeName, target);
    auto file = ParseJSONString(values);
    // Refers into `file`, which must stay alive until the loop below has ended.
    const rapidjson::Value& components = Json::Member(file->Root(), "Components");
    auto deserialize = scenes->deserializeByName.find(typeName);
    if (!components.IsArray() || deserialize == scenes->deserializeByName.end()) {
        return;
    }
    for (const rapidjson::Value& element : components.GetArray()) {
        // Only the entry of this type is applied; the entity's other components keep their present
        // values, not the stored ones.
        if (Json::GetString(element, "Name") == typeName) {
            deserialize->second(target, element);
        }
    }
    // The edits recorded on the removed component act on this one.
    UndoHistory::GetInstance()->Relink({{target->id, target}});
}

}  // namespace Vantric
