#include "editor/EntityCommand.h"

#include <algorithm>

#include "core/JSONFile.h"
#include "editor/EditorRows.h"
#include "scene/Entity.h"
#include "scene/SceneManager.h"

namespace Vantric {

namespace {

std::weak_ptr<Entity> Hold(const std::shared_ptr<Entity>& entity)
{
    return entity ? std::weak_ptr<Entity>(entity->Owning()) : std::weak_ptr<Entity>();
}

std::size_t IndexOf(const SceneManager& scenes, const Entity* entity)
{
    const auto& list = scenes.entities;
    const auto at = std::find_if(list.begin(), list.end(), [entity](const auto& e) { return e.get() == entity; });
    return static_cast<std::size_t>(at - list.begin());
}

// Removes the entity and its descendants from the scene.
void RemoveTree(SceneManager& scenes, const std::shared_ptr<Entity>& entity)
{
    const std::vector<std::shared_ptr<Entity>> children = entity->children;
    for (const auto& child : children) {
        RemoveTree(scenes, child);
    }
    scenes.RemoveEntity(entity);
}

}  // namespace

void EntityCommand::Held::Hold(const std::shared_ptr<Entity>& held)
{
    entity = Vantric::Hold(held);
    id = IdOf(held);
}

void EntityCommand::Held::Relink(const RebuiltEntities& rebuilt) { Hold(Follow(id, rebuilt)); }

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

std::shared_ptr<EntityCommand> EntityCommand::Removing(const std::shared_ptr<Entity>& entity)
{
    auto command = std::shared_ptr<EntityCommand>(new EntityCommand());
    SceneManager& scenes = *SceneManager::GetInstance();
    command->createdFirst = false;
    command->name = "Delete";
    command->node = SceneSnapshot::CaptureEntity(scenes, entity);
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
    const std::size_t before = scenes.entities.size();
    std::shared_ptr<Entity> made = SceneSnapshot::Rebuild(scenes, node, false);
    // Back to its place in the list, so the file lists it where it was.
    const std::size_t at = std::min(listIndex, before);
    std::rotate(scenes.entities.begin() + static_cast<std::ptrdiff_t>(at),
                scenes.entities.begin() + static_cast<std::ptrdiff_t>(before), scenes.entities.end());
    if (std::shared_ptr<Entity> living = parent.entity.lock()) {
        made->SetParent(living);
        living->AddChild(made);
    }
    for (const Held& held : children) {
        if (std::shared_ptr<Entity> child = held.entity.lock()) {
            child->SetParent(made);
            made->AddChild(child);
        }
    }
    entity.Hold(made);
    scenes.entityListChanged.Invoke();
}

void EntityCommand::Remove()
{
    std::shared_ptr<Entity> target = entity.entity.lock();
    if (!target) {
        return;
    }
    SceneManager& scenes = *SceneManager::GetInstance();
    listIndex = IndexOf(scenes, target.get());
    if (createdFirst) {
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
    for (Held& child : children) {
        child.Relink(rebuilt);
    }
    return true;
}

ParentCommand::ParentCommand(const std::shared_ptr<Entity>& entity, const std::shared_ptr<Entity>& before,
                             const std::shared_ptr<Entity>& after)
    : entity(Hold(entity)),
      before(Hold(before)),
      after(Hold(after)),
      entityId(IdOf(entity)),
      beforeId(IdOf(before)),
      afterId(IdOf(after)),
      beforeIsRoot(!before),
      afterIsRoot(!after)
{
}

bool ParentCommand::Relink(const RebuiltEntities& rebuilt)
{
    entity = Hold(Follow(entityId, rebuilt));
    before = Hold(Follow(beforeId, rebuilt));
    after = Hold(Follow(afterId, rebuilt));
    return !entity.expired();
}

void ParentCommand::Attach(const std::weak_ptr<Entity>& parent)
{
    std::shared_ptr<Entity> moved = entity.lock();
    std::shared_ptr<Entity> target = parent.lock();
    const bool toRoot = &parent == &before ? beforeIsRoot : afterIsRoot;
    if (!moved || (!target && !toRoot) || (target && target->IsDescendantOf(moved))) {
        return;
    }
    moved->SetParent(target);
    if (target) {
        target->AddChild(moved);
    }
}

RenameCommand::RenameCommand(const std::shared_ptr<Entity>& entity, std::string before, std::string after)
    : entity(Hold(entity)), entityId(IdOf(entity)), before(std::move(before)), after(std::move(after))
{
}

bool RenameCommand::Relink(const RebuiltEntities& rebuilt)
{
    entity = Hold(Follow(entityId, rebuilt));
    return !entity.expired();
}

void RenameCommand::Undo()
{
    if (std::shared_ptr<Entity> target = entity.lock()) {
        EditorRows::RenameEntity(*target, before);
    }
}

void RenameCommand::Redo()
{
    if (std::shared_ptr<Entity> target = entity.lock()) {
        EditorRows::RenameEntity(*target, after);
    }
}

ComponentCommand::ComponentCommand(const std::shared_ptr<Entity>& entity, std::string typeName, bool added)
    : entity(Hold(entity)), entityId(IdOf(entity)), typeName(std::move(typeName)), added(added)
{
    values = SceneManager::GetInstance()->SerializeEntity(entity);
}

bool ComponentCommand::Relink(const RebuiltEntities& rebuilt)
{
    entity = Hold(Follow(entityId, rebuilt));
    return !entity.expired();
}

void ComponentCommand::Put(bool present)
{
    std::shared_ptr<Entity> target = entity.lock();
    if (!target) {
        return;
    }
    SceneManager* scenes = SceneManager::GetInstance();
    if (!present) {
        values = scenes->SerializeEntity(target);
        scenes->RemoveComponent(typeName, target);
        return;
    }
    if (scenes->HasComponent(typeName, target)) {
        return;
    }
    scenes->AddComponent(typeName, target);
    auto file = ParseJSONString(values);
    const rapidjson::Value& components = Json::Member(file->Root(), "Components");
    auto deserialize = scenes->deserializeByName.find(typeName);
    if (!components.IsArray() || deserialize == scenes->deserializeByName.end()) {
        return;
    }
    for (const rapidjson::Value& element : components.GetArray()) {
        if (Json::GetString(element, "Name") == typeName) {
            deserialize->second(target, element);
        }
    }
}

}  // namespace Vantric
