#pragma once
// Base class of everything attached to an entity. A component knows its
// entity through a non-owning shared handle and, when editor-visible, draws
// its inspector entry through the editor's inspector list.

#include <memory>
#include <string>
#include <utility>

#include <rapidjson/document.h>

#include "core/JSONWriter.h"

namespace Vantric {

class Entity;

// At most this many component types (engine components and game scripts
// together) can exist.
constexpr int maxComponentTypes = 128;

// Hands out the next component type index; stops the program when the index
// would not fit an entity's slots.
int NextComponentTypeIndex();

// The index of component class T: assigned the first time it is asked for.
template <typename T>
int ComponentTypeIndex()
{
    static const int index = NextComponentTypeIndex();
    return index;
}

class Component {
public:
    explicit Component(bool editorVisible);

    // Draws the component's inspector widgets.
    virtual void DrawInspector() {}
    virtual ~Component();
    // Reads the component's own keys from its object in an object or prefab file.
    virtual void Deserialize(const rapidjson::Value& value) { (void)value; }
    // Writes the component's own keys into the object the caller opened
    // (the caller has written "Name").
    virtual void Serialize(JSONWriter::Writer& writer) { (void)writer; }

    bool editorVisible;
    std::pair<int, int> inspectorHandle{-1, -1};
    std::shared_ptr<Entity> owner;
    std::string name;

private:
    void InspectorEntry(int selectedId);
};

}  // namespace Vantric
