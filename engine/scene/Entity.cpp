/*
 * Builds and tears down a game object and keeps its place in the hierarchy. A parent holds shared
 * handles to its children while a child only watches its parent, so the tree itself forms no
 * ownership cycle. An entity registered with the editor answers the editor's lists through
 * callbacks that capture its address, so these have to be unsubscribed before it dies. Linking
 * takes two steps: SetParent leaves the old parent, and the caller adds the entity to the new
 * parent's children. Names are checked against the scene manager's used names, which hold no
 * prefab names.
 */
#include "scene/Entity.h"

#include <algorithm>

#include "scene/EditorLists.h"
#include "scene/PlayMode.h"
#include "scene/SceneManager.h"

namespace Vantric {

// The empty deleter means that dropping the last copy of this handle never destroys the entity;
// its lifetime hangs on the shared handle that SceneManager::CreateEntity makes.
Entity::Entity(std::string name, bool editorRegistered)
    : id(NextId()),
      selfHandle(std::make_unique<std::shared_ptr<Entity>>(this, [](Entity*) {})),
      editorRegistered(editorRegistered),
      name(std::move(name))
{
    if (editorRegistered) {
        SubscribeEditorHooks();
    }
}

Entity::~Entity()
{
    if (editorRegistered) {
        UnsubscribeEditorHooks();
    }
    // Runs while selfHandle still exists: a child whose parent was set from Self() locks that
    // handle to find and leave this entity.
    HandChildrenToParent();
    selfHandle.reset();
    for (Component* component : ownedComponents) {
        delete component;
    }
}

void Entity::SubscribeEditorHooks()
{
    EditorLists* lists = EditorLists::GetInstance();
    lists->HierarchyNodes.Subscribe(
        [this](int& selected) {
            if (Parent()) {
                return;  // drawn inside the parent's row
            }
            EnsureName();
            if (const auto& draw = EditorLists::GetInstance()->drawHierarchyRow) {
                draw(*this, selected);
            }
        },
        hierarchyHandle.first);
    // Unlike the other four subscriptions, this one passes the second half of its pair too, so it
    // is set before the call.
    inspectorHandle.second = 1;
    lists->InspectorEntries.Subscribe(
        [this](int selected) {
            if (selected != id) {
                return;
            }
            if (const auto& draw = EditorLists::GetInstance()->drawInspectorHeader) {
                draw(*this);
            }
        },
        inspectorHandle.first, inspectorHandle.second);
    lists->AddComponentRequests.Subscribe(
        [this](int target, const std::string& typeName) {
            if (target == id) {
                SceneManager::GetInstance()->AddComponent(typeName, Self());
            }
        },
        addComponentHandle.first);
    lists->RemoveComponentRequests.Subscribe(
        [this](int target, const std::string& typeName) {
            if (target != id) {
                return;
            }
            SceneManager* scenes = SceneManager::GetInstance();
            if (scenes->HasComponent(typeName, Self())) {
                scenes->RemoveComponent(typeName, Self());
            } else {
                EditorLists::GetInstance()->statusText = "Trying To Remove Component that does not exist!";
            }
        },
        removeComponentHandle.first);
    // Without a match `out` stays as the caller passed it. The handle given out does not keep the
    // entity alive.
    lists->EntityLookup.Subscribe(
        [this](std::shared_ptr<Entity>& out, int target) {
            if (target == id) {
                out = Self();
            }
        },
        lookupHandle.first);
}

void Entity::UnsubscribeEditorHooks()
{
    // Peek may return null; then there are no lists left to leave.
    EditorLists* lists = EditorLists::Peek();
    if (lists == nullptr) {
        return;
    }
    lists->HierarchyNodes.Unsubscribe(hierarchyHandle.first, hierarchyHandle.second);
    lists->InspectorEntries.Unsubscribe(inspectorHandle.first, inspectorHandle.second);
    lists->AddComponentRequests.Unsubscribe(addComponentHandle.first, addComponentHandle.second);
    lists->RemoveComponentRequests.Unsubscribe(removeComponentHandle.first, removeComponentHandle.second);
    lists->EntityLookup.Unsubscribe(lookupHandle.first, lookupHandle.second);
}

void Entity::Dismantle()
{
    if (editorRegistered) {
        UnsubscribeEditorHooks();
        // Keeps the destructor from unsubscribing a second time.
        editorRegistered = false;
    }
    // Unreachable before deleted: a dying component that looks up its
    // neighbours finds none.
    std::vector<Component*> doomed;
    doomed.swap(ownedComponents);
    components.fill(nullptr);
    componentMask.reset();
    for (Component* component : doomed) {
        delete component;
    }
    children.clear();
    // With no parent left, the destructor's HandChildrenToParent returns at once.
    parent.reset();
}

bool Entity::Hidden() const
{
    if (hidden) {
        return true;
    }
    const PlayMode* play = PlayMode::Peek();
    // The eye toggle counts only while a PlayMode exists and is in edit mode; without one it is
    // ignored.
    return editorHidden && play != nullptr && play->editMode;
}

void Entity::AddChild(const std::shared_ptr<Entity>& child) { children.push_back(child); }

void Entity::RemoveChild(const Entity* child)
{
    auto it = std::find_if(children.begin(), children.end(),
                           [child](const std::shared_ptr<Entity>& entry) { return entry.get() == child; });
    if (it == children.end()) {
        return;
    }
    // The child may die with this reference; let that happen after the
    // erase, since its destructor hands its own children to this entity.
    std::shared_ptr<Entity> keep = std::move(*it);
    children.erase(it);
}

// The caller has to hold a handle to this entity: the old parent's entry may be the last one, and
// `parent` is still written after it is gone.
void Entity::SetParent(const std::shared_ptr<Entity>& newParent)
{
    if (std::shared_ptr<Entity> current = parent.lock()) {
        current->RemoveChild(this);
    }
    parent = newParent;
}

bool Entity::IsDescendantOf(const std::shared_ptr<Entity>& other) const
{
    // Starts at the parent, so an entity is not its own descendant.
    for (std::shared_ptr<Entity> up = parent.lock(); up; up = up->parent.lock()) {
        if (up == other || up.get() == other.get()) {
            return true;
        }
    }
    return false;
}

// With a parent holding [A, this] and children [B, C] here, the parent's list grows to [A, this,
// B, C] and ends as [A, B, C].
void Entity::HandChildrenToParent()
{
    std::shared_ptr<Entity> living = parent.lock();
    if (!living) {
        return;
    }
    // Walks a copy because SetParent erases each child from `children` during the loop.
    const std::vector<std::shared_ptr<Entity>> walk = children;
    for (const std::shared_ptr<Entity>& child : walk) {
        living->AddChild(child);
        child->SetParent(living);
    }
    living->RemoveChild(this);
}

void Entity::EnsureName()
{
    if (name.empty()) {
        name = "Entity " + std::to_string(id);
    }
}

void Entity::AcceptDrop(const std::shared_ptr<Entity>& dropped)
{
    if (!dropped || dropped.get() == this) {
        return;
    }
    const bool alreadyChild = std::any_of(children.begin(), children.end(),
                                          [&](const std::shared_ptr<Entity>& c) { return c.get() == dropped.get(); });
    if (!alreadyChild) {
        // With B a child of A, dropping A onto B would close a loop in which IsDescendantOf never
        // ends.
        if (IsDescendantOf(dropped)) {
            return;
        }
        AddChild(dropped);
        dropped->SetParent(Self());
        return;
    }
    std::shared_ptr<Entity> grandparent = Parent();
    // `dropped` may refer to an element of `children`, which SetParent erases; `keep` stays valid
    // for the AddChild below. Without a grandparent the entity becomes a root.
    std::shared_ptr<Entity> keep = dropped;
    dropped->SetParent(grandparent);
    if (grandparent) {
        grandparent->AddChild(keep);
    }
}

bool Entity::Rename(const std::string& newName)
{
    if (isPrefab) {
        name = newName;
        return true;
    }
    SceneManager* scenes = SceneManager::GetInstance();
    // A name this entity has reserved itself is in the set too, so renaming it to its current name
    // returns false.
    if (scenes->usedNames.contains(newName)) {
        return false;
    }
    if (!name.empty()) {
        scenes->ReleaseName(name);
    }
    if (!newName.empty()) {
        scenes->usedNames.insert(newName);
    }
    name = newName;
    return true;
}

void Entity::SetPrefab(bool prefab)
{
    // Needed for more than speed: a non-prefab "Tree" unmarked again would find its own reserved
    // name taken and turn into "Tree_2".
    if (prefab == isPrefab) {
        return;
    }
    SceneManager* scenes = SceneManager::GetInstance();
    isPrefab = prefab;
    if (prefab) {
        scenes->ReleaseName(name);
    } else if (!scenes->usedNames.contains(name)) {
        scenes->usedNames.insert(name);
    } else {
        name = scenes->UniqueName(name);
    }
}

}  // namespace Vantric
