#pragma once
// A named game object in a parent/child hierarchy that owns at most one
// component of each component type. Components are reached by type through
// an array index and a mask bit.

#include <array>
#include <bitset>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "scene/Component.h"

namespace Vantric {

// Supplies the running entity id. The counter restarts when a scene loads.
template <typename Tag>
class EntityID {
public:
    static void ResetCounter() { counter = 0; }
    // The id the next entity takes; a scene rebuilt in place goes on from
    // the one it had, so no id it had is handed out again.
    static int NextFreeId() { return counter; }
    static void ContinueFrom(int next) { counter = next; }

protected:
    static int NextId() { return counter++; }

private:
    static inline int counter = 0;
};

class Entity : public EntityID<void> {
public:
    using Handle = std::pair<int, int>;

    Entity(std::string name, bool editorRegistered);
    ~Entity();
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    // Returns the existing T, or attaches a new one built from `args`.
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args)
    {
        const int index = ComponentTypeIndex<T>();
        if (componentMask.test(index)) {
            return static_cast<T*>(components[index]);
        }
        T* component = new T(std::forward<Args>(args)...);
        component->owner = *selfHandle;
        ownedComponents.push_back(component);
        components[index] = component;
        componentMask.set(index);
        return component;
    }

    template <typename T>
    bool HasComponent() const
    {
        return componentMask.test(ComponentTypeIndex<T>());
    }

    template <typename T>
    T* GetComponent() const
    {
        return static_cast<T*>(components[ComponentTypeIndex<T>()]);
    }

    template <typename T>
    void RemoveComponent()
    {
        const int index = ComponentTypeIndex<T>();
        if (!componentMask.test(index)) {
            return;
        }
        Component* component = components[index];
        components[index] = nullptr;
        componentMask.reset(index);
        std::erase(ownedComponents, component);
        delete component;
    }

    // Appends a child (no duplicate check).
    void AddChild(const std::shared_ptr<Entity>& child);
    // Erases the first child that is `child`.
    void RemoveChild(const Entity* child);
    // Leaves the living parent's children and remembers `newParent`; the
    // caller adds this entity to the new parent's children.
    void SetParent(const std::shared_ptr<Entity>& newParent);
    bool IsDescendantOf(const std::shared_ptr<Entity>& other) const;
    // Gives every child to this entity's parent and leaves that parent.
    // Children of a root stay in place.
    void HandChildrenToParent();

    // The living parent, or null.
    std::shared_ptr<Entity> Parent() const { return parent.lock(); }
    // This entity's handle; it never deletes the entity.
    const std::shared_ptr<Entity>& Self() const { return *selfHandle; }
    // A handle that keeps the entity alive while held (the scene's own
    // handle); the plain handle for an entity the scene does not own.
    std::shared_ptr<Entity> Owning() const
    {
        std::shared_ptr<Entity> owning = sceneHandle.lock();
        return owning ? owning : Self();
    }

    // Gives an empty name the form "Entity <id>".
    void EnsureName();
    // Moves a dragged entity onto this one in the hierarchy: it becomes the
    // last child, or moves one level up when it is a child already. Dropping
    // an entity onto one of its own descendants does nothing.
    void AcceptDrop(const std::shared_ptr<Entity>& dropped);
    // Renames, keeping the scene's used names in step. A non-prefab entity
    // cannot take a name in use; returns whether the name changed.
    bool Rename(const std::string& newName);
    // Empties a dropped scene's entity: its components (scripts with the
    // handles they hold), children, parent and editor hooks go, so an entity
    // kept alive by a stray handle, or by a cycle of handles through its own
    // scripts, is an inert shell that nothing finds or draws.
    void Dismantle();
    // Hidden from the renderer and from picking: by the game, or in edit
    // mode by the editor's eye toggle (never saved).
    bool Hidden() const;
    // Marks or unmarks the entity as a prefab. Prefab names are not
    // reserved; an unmarked entity whose name is taken gets a unique one.
    void SetPrefab(bool prefab);

    std::array<Component*, maxComponentTypes> components{};
    std::bitset<maxComponentTypes> componentMask;
    int id;
    std::unique_ptr<std::shared_ptr<Entity>> selfHandle;
    // Set by the scene manager to the handle that owns the entity.
    std::weak_ptr<Entity> sceneHandle;
    Handle hierarchyHandle{-1, -1};
    Handle inspectorHandle{-1, -1};
    Handle addComponentHandle{-1, -1};
    Handle removeComponentHandle{-1, -1};
    Handle lookupHandle{-1, -1};
    bool editorRegistered;
    std::vector<std::shared_ptr<Entity>> children;
    std::weak_ptr<Entity> parent;
    std::vector<Component*> ownedComponents;
    bool hidden = false;
    // The editor's eye toggle: hidden in edit mode only.
    bool editorHidden = false;
    std::string name;
    bool isPrefab = false;

private:
    void SubscribeEditorHooks();
    void UnsubscribeEditorHooks();
};

}  // namespace Vantric
