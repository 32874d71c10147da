#include "editor/SceneSnapshot.h"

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
    std::string candidate = name;
    for (int n = 2; scenes.FindEntity(candidate) || scenes.usedNames.contains(candidate); ++n) {
        candidate = name + "_" + std::to_string(n);
    }
    return candidate;
}

}  // namespace

SceneSnapshot::Node SceneSnapshot::CaptureEntity(SceneManager& scenes, const std::shared_ptr<Entity>& entity)
{
    Node node{.name = entity->name, .prefab = entity->isPrefab, .components = scenes.SerializeEntity(entity)};
    if (const Transform* transform = entity->GetComponent<Transform>()) {
        node.position = transform->position;
        node.scale = transform->scale;
        node.rotation = transform->rotation;
    }
    for (const std::shared_ptr<Entity>& child : entity->children) {
        node.children.push_back(CaptureEntity(scenes, child));
    }
    return node;
}

void SceneSnapshot::Capture(SceneManager& scenes)
{
    roots.clear();
    for (const std::shared_ptr<Entity>& entity : scenes.entities) {
        if (!entity->Parent()) {
            roots.push_back(CaptureEntity(scenes, entity));
        }
    }
    scenePath = scenes.scenePath;
    sceneName = scenes.sceneName;
    captured = true;
}

std::shared_ptr<Entity> SceneSnapshot::Rebuild(SceneManager& scenes, const Node& node, bool asCopy)
{
    std::shared_ptr<Entity> entity =
        asCopy ? scenes.CreateEntity(FreeName(scenes, node.name), false) : scenes.CreateEntity(node.name, node.prefab);
    scenes.AddComponent("Transform", entity);
    Transform* transform = entity->GetComponent<Transform>();
    transform->position = node.position;
    transform->scale = node.scale;
    transform->rotation = node.rotation;
    auto file = ParseJSONString(node.components);
    const rapidjson::Value& components = Json::Member(file->Root(), "Components");
    if (components.IsArray()) {
        for (const rapidjson::Value& element : components.GetArray()) {
            const std::string name = Json::GetString(element, "Name");
            auto deserialize = scenes.deserializeByName.find(name);
            if (deserialize != scenes.deserializeByName.end()) {
                scenes.AddComponent(name, entity);
                deserialize->second(entity, element);
            }
        }
    }
    for (const Node& childNode : node.children) {
        std::shared_ptr<Entity> child = Rebuild(scenes, childNode, asCopy);
        child->SetParent(entity);
        entity->AddChild(child);
    }
    return entity;
}

void SceneSnapshot::Restore(SceneManager& scenes) const
{
    if (!captured) {
        return;
    }
    scenes.sceneUnloadCallbacks.Invoke();
    scenes.ClearScene();
    Light::ResetCounters();
    for (const Node& node : roots) {
        Rebuild(scenes, node, false);
    }
    scenes.scenePath = scenePath;
    scenes.sceneName = sceneName;
}

void SceneSnapshot::Clear()
{
    roots.clear();
    captured = false;
}

}  // namespace Vantric
