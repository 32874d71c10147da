#pragma once
// The drawing behind the entities' and components' editor hooks: hierarchy
// rows with drag-and-drop re-parenting, the inspector header (name, prefab
// box, prefab saving) and each component's collapsing section.

#include <functional>
#include <string>
#include <vector>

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

    // One row per entity with its children below it (a tree); with a search
    // text, the matching entities with the rows above them (dimmed), opened. Each row has
    // an eye box: an unticked entity is hidden in the edit-mode viewport only.
    static void HierarchyRow(Entity& entity, int& selectedId);
    // The next drawing of the Hierarchy opens the entity's ancestors and
    // scrolls its row into view.
    static void RevealInHierarchy(int id);
    // The Hierarchy's search text (case-insensitive part of a name).
    static std::string& SearchText();
    // Entities selected besides the main one (Ctrl+click), by id.
    static std::vector<int>& MoreSelected();
    // Ctrl+click: adds the entity to the selection, or takes it out.
    static void ToggleSelected(int id, int& selectedId);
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
