#pragma once
// The drawing behind the entities' and components' editor hooks: hierarchy
// rows with drag-and-drop re-parenting, the inspector header (name, prefab
// box, prefab saving) and each component's collapsing section.

#include <functional>
#include <string>

namespace Vantric {

class Component;
class Entity;

class EditorRows {
public:
    static constexpr const char* payloadType = "Entity Attachment";

    // Assigns the drawing to the scene's editor lists; `prefabSaved` learns
    // where a prefab was written.
    static void Install(std::function<void(const Entity&, const std::string&)> prefabSaved);
    static void Uninstall();

    static void HierarchyRow(Entity& entity, int& selectedId);
    static void InspectorHeader(Entity& entity);
    static void ComponentEntry(Component& component);

    // A prefab instance's file follows its name, and a newly ticked prefab
    // gets its file: when the file cannot be written the name or the tick is
    // taken back, with the reason in the console and the Error pop-up.
    // True when the change was made.
    static bool RenameEntity(Entity& entity, const std::string& newName);
    static bool MakePrefab(Entity& entity, bool prefab);

private:
    static void DropTarget(Entity& entity);
    static void SavePrefabTo(Entity& entity, const std::string& path);
};

}  // namespace Vantric
