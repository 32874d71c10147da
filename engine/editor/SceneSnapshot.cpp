/*
 * Copies a scene into a tree of plain nodes and builds new entities from it. Capture stores each
 * root with its descendants plus the flat order of the list; Restore empties the scene, rebuilds
 * the trees and sorts the list back into that order. The rebuilt entities are new objects with new
 * ids, so a map from captured id to new entity links the two. CaptureEntity and Rebuild also work
 * alone on one entity and its descendants.
 */
#include "editor/SceneSnapshot.h"

#include <algorithm>
#include <unordered_map>

#include "core/JSONFile.h"
#include "render/Light.h"
#include "scene/Entity.h"
#include "scene/SceneManager.h"
#include "scene/Transform.h"

namespace Vantric {

namespace {

// `name`, or its first form "_2", "_3", ... that no entity of the scene
// carries, prefab instances included.
std::string FreeName(const SceneManager& scenes, const std::string& name)
{
    // The bare name is tried first; if "Box" and "Box_2" are taken, the result is "Box_3".
    std::string candidate = name;
    for (int n = 2; scenes.FindEntity(candidate) || scenes.usedNames.contains(candidate); ++n) {
        candidate = name + "_" + std::to_string(n);
    }
    return candidate;
}

}  // namespace

SceneSnapshot::Node SceneSnapshot::CaptureEntity(SceneManager& scenes, const std::shared_ptr<Entity>& entity)
{
    Node node{.id = entity->id,
              .name = entity->name, .prefab = entity->isPrefab, .components = scenes.SerializeEntity(entity)};
    if (const Transform* transform = entity->GetComponent<Transform>()) {
        node.position = transform->position;
        node.scale = transform->scale;
        node.rotation = transform->rotation;
    }
    // Recursion carries the whole subtree by value, so the node stays usable after the entities
    // are gone.
    for (const std::shared_ptr<Entity>& child : entity->children) {
        node.children.push_back(CaptureEntity(scenes, child));
    }
    return node;
}

void SceneSnapshot::Capture(SceneManager& scenes)
{
    roots.clear();
    order.clear();
    for (const std::shared_ptr<Entity>& entity : scenes.entities) {
        order.push_back(entity->id);
        // Only roots start a tree, since CaptureEntity already reaches their children; capturing
        // those here too would rebuild them twice. `order` still lists every entity.
        if (!entity->Parent()) {
            roots.push_back(CaptureEntity(scenes, entity));
        }
    }
    scenePath = scenes.scenePath;
    sceneName = scenes.sceneName;
    nextFreeId = Entity::NextFreeId();
    captured = true;
}

std::shared_ptr<Entity> SceneSnapshot::Rebuild(SceneManager& scenes, const Node& node, bool asCopy,
                                               RebuiltEntities* rebuilt)
{
    std::shared_ptr<Entity> entity =
        asCopy ? scenes.CreateEntity(FreeName(scenes, node.name), false) : scenes.CreateEntity(node.name, node.prefab);
    // The transform is in place before the other components are read, so their deserializers find
    // the entity already positioned.
    scenes.AddComponent("Transform", entity);
    Transform* transform = entity->GetComponent<Transform>();
    transform->position = node.position;
    transform->scale = node.scale;
    transform->rotation = node.rotation;
    auto file = ParseJSONString(node.components);
    // A reference into the parsed document, so `file` has to live until the loop ends.
    const rapidjson::Value& components = Json::Member(file->Root(), "Components");
    if (components.IsArray()) {
        for (const rapidjson::Value& element : components.GetArray()) {
            const std::string name = Json::GetString(element, "Name");
            auto deserialize = scenes.deserializeByName.find(name);
            // A component whose name has no registered deserializer is skipped, and the rest are
            // still made.
            if (deserialize != scenes.deserializeByName.end()) {
                scenes.AddComponent(name, entity);
                deserialize->second(entity, element);
            }
        }
    }
    if (rebuilt != nullptr) {
        (*rebuilt)[node.id] = entity;
    }
    for (const Node& childNode : node.children) {
        std::shared_ptr<Entity> child = Rebuild(scenes, childNode, asCopy, rebuilt);
        child->SetParent(entity);
        entity->AddChild(child);
    }
    return entity;
}

void SceneSnapshot::Restore(SceneManager& scenes, RebuiltEntities* rebuilt) const
{
    if (!captured) {
        return;
    }
    // The callbacks run first, while the old entities are still there.
    scenes.sceneUnloadCallbacks.Invoke();
    scenes.ClearScene();
    Light::ResetCounters();
    // Has to come before the first Rebuild, because creating entities uses up ids.
    Entity::ContinueFrom(nextFreeId);
    RebuiltEntities made;
    for (const Node& node : roots) {
        Rebuild(scenes, node, false, &made);
    }
    // The list in its captured order: an entity that becomes a root later
    // is saved where it was.
    std::unordered_map<const Entity*, std::size_t> rank;
    // Rebuild works depth first, which can differ from the captured list. With ids 1, 3, 2
    // captured and 2 a child of 1, the entities are made as 1, 2, 3 and the ranks 0, 2, 1 put them
    // back.
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (const auto found = made.find(order[i]); found != made.end()) {
            rank[found->second.get()] = i;
        }
    }
    const auto rankOf = [&rank, this](const std::shared_ptr<Entity>& entity) {
        const auto found = rank.find(entity.get());
        // An entity that came from no captured node ranks after all the others, and the stable
        // sort keeps such entities in their present order.
        return found != rank.end() ? found->second : order.size();
    };
    std::stable_sort(scenes.entities.begin(), scenes.entities.end(),
                     [&rankOf](const auto& a, const auto& b) { return rankOf(a) < rankOf(b); });
    scenes.scenePath = scenePath;
    scenes.sceneName = sceneName;
    if (rebuilt != nullptr) {
        *rebuilt = std::move(made);
    }
}

// The path, name and next id stay behind, but Restore does nothing until the next Capture
// overwrites them.
void SceneSnapshot::Clear()
{
    roots.clear();
    order.clear();
    captured = false;
}

}  // namespace Vantric
