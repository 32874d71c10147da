#pragma once
// The lists through which entities and components take part in the editor.
// Entities and components subscribe here; the editor windows run the lists
// and supply the drawing of rows and headers.

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "core/CallbackMap.h"
#include "core/Singleton.h"

namespace Vantric {

class Component;
class Entity;

class EditorLists : public Singleton<EditorLists> {
public:
    // Hierarchy rows; the argument is the selected entity id (in/out).
    CallbackMap<void(int&)> HierarchyNodes;
    // Inspector header of the selected entity and its components' entries.
    CallbackMap<void(int)> InspectorEntries;
    // (entity id, component type name)
    CallbackMap<void(int, const std::string&)> AddComponentRequests;
    CallbackMap<void(int, const std::string&)> RemoveComponentRequests;
    // (out entity, id)
    CallbackMap<void(std::shared_ptr<Entity>&, int)> EntityLookup;
    // Per-frame debug windows of scripts built as editor scripts.
    CallbackMap<void()> EditorDraw;
    // Every editor frame while an entity is selected, with its id.
    CallbackMap<void(int&)> SelectedEntityTick;
    // When the selection changed since the previous frame, with the id
    // selected before.
    CallbackMap<void(int&)> SelectionChanged;
    // After the gizmo moved the selection, with the entity id counter.
    CallbackMap<void(int&)> GizmoEdited;

    // The editor's status line.
    std::string statusText;

    // Drawing supplied by the editor windows; entities and components call
    // them after deciding that they are to be shown.
    std::function<void(Entity&, int& selectedId)> drawHierarchyRow;
    std::function<void(Entity&)> drawInspectorHeader;
    std::function<void(Component&)> drawComponentEntry;

    // Tinting of an entity's model, supplied by the layer that knows models;
    // navigation markers use them for their highlight and visibility.
    std::function<void(Entity&, const std::array<float, 4>&)> setModelColour;
    std::function<void(Entity&, float)> setModelAlpha;
};

}  // namespace Vantric
