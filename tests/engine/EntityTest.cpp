/*
 * Tests entities as owners of components and as nodes of a tree, then the scene manager and the
 * editor lists that work on them. A parent's children list holds shared references, so the tests
 * drop their own pointers where an entity's death matters. Scene entities also reserve their names
 * and answer the editor through callback lists, by entity id. The scene manager and the lists are
 * singletons, destroyed after each test so that no names or entities carry over.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/SingletonMem.h"
#include "scene/EditorLists.h"
#include "scene/Entity.h"
#include "scene/SceneManager.h"
#include "scene/Transform.h"

using namespace Vantric;

namespace {

// Counts its living instances, so a test can see that a component was really deleted and not just
// detached. The true passed to the base makes it visible in the editor.
struct Marker : Component {
    explicit Marker(int value = 0) : Component(true), value(value) { ++alive; }
    ~Marker() override { --alive; }
    int value;
    static inline int alive = 0;
};

// A second type, not visible in the editor, for telling lookups by type apart and for checking
// that the inspector leaves it out.
struct Other : Component {
    Other() : Component(false) {}
};

class Entities : public ::testing::Test {
protected:
    void TearDown() override { DestroySingletons(); }

    // Builds an entity directly, without the scene manager, for tests that need only the tree or
    // the components.
    static std::shared_ptr<Entity> Make(const std::string& name)
    {
        return std::make_shared<Entity>(name, false);
    }

    // The link has two sides and neither call is relied on to set the other: the parent's children
    // list and the child's parent are both set here.
    static void Attach(const std::shared_ptr<Entity>& parent, const std::shared_ptr<Entity>& child)
    {
        parent->AddChild(child);
        child->SetParent(parent);
    }

    static std::vector<std::string> Names(const std::vector<std::shared_ptr<Entity>>& list)
    {
        std::vector<std::string> names;
        for (const auto& entity : list) {
            names.push_back(entity->name);
        }
        return names;
    }
};

}  // namespace

TEST_F(Entities, ComponentsAreFoundByTypeAndAddedOnce)
{
    auto entity = Make("Box");
    Marker* first = entity->AddComponent<Marker>(5);
    // The type is already present, so the existing component comes back and the 9 is discarded.
    Marker* second = entity->AddComponent<Marker>(9);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->value, 5);
    EXPECT_EQ(entity->ownedComponents.size(), 1u);
    EXPECT_EQ(first->owner.get(), entity.get());
    EXPECT_TRUE(entity->HasComponent<Marker>());
    EXPECT_FALSE(entity->HasComponent<Other>());
    EXPECT_EQ(entity->GetComponent<Other>(), nullptr);

    entity->RemoveComponent<Other>();  // absent: nothing changes
    EXPECT_EQ(entity->ownedComponents.size(), 1u);
    EXPECT_EQ(entity->GetComponent<Marker>(), first);

    Other* other = entity->AddComponent<Other>();
    EXPECT_NE(ComponentTypeIndex<Marker>(), ComponentTypeIndex<Other>());
    entity->RemoveComponent<Marker>();
    EXPECT_FALSE(entity->HasComponent<Marker>());
    EXPECT_EQ(entity->GetComponent<Marker>(), nullptr);
    // The list closes up after a removal: only the other component is left, and it is still the
    // same object.
    EXPECT_EQ(entity->ownedComponents, std::vector<Component*>{other});
    EXPECT_EQ(Marker::alive, 0);

    entity->AddComponent<Marker>();
    entity.reset();
    EXPECT_EQ(Marker::alive, 0) << "the entity deletes its components";
}

TEST_F(Entities, DestroyedMiddleOfAChainHandsItsChildrenToItsParent)
{
    auto root = Make("Root");
    auto sibling = Make("Sibling");
    auto middle = Make("Middle");
    auto leafA = Make("LeafA");
    auto leafB = Make("LeafB");
    Attach(root, sibling);
    Attach(root, middle);
    Attach(middle, leafA);
    Attach(middle, leafB);
    std::weak_ptr<Entity> watch = middle;
    // After these resets the root alone holds the middle entity, and the middle alone holds the
    // leaves. The leaves have to be handed on while the middle is dying, or they would die with
    // it.
    middle.reset();
    leafA.reset();
    leafB.reset();

    // The temporary from lock() ends with this statement, so it does not keep the entity alive
    // through the removal.
    const Entity* raw = watch.lock().get();
    root->RemoveChild(raw);  // the parent held the last reference: it dies inside
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(Names(root->children), (std::vector<std::string>{"Sibling", "LeafA", "LeafB"}));
    for (const auto& child : root->children) {
        EXPECT_EQ(child->Parent(), root);
    }
}

TEST_F(Entities, ChildrenOfADestroyedRootBecomeRoots)
{
    auto root = Make("Root");
    auto child = Make("Child");
    Attach(root, child);
    // The child is still held here but must not keep its parent alive or point to a dead one.
    root.reset();
    EXPECT_EQ(child->Parent(), nullptr);
}

TEST_F(Entities, RemovingAnEntityMovesItsChildrenToTheEndOfItsParent)
{
    SceneManager* scenes = SceneManager::GetInstance();
    auto parent = scenes->CreateEntity("Parent", false);
    auto first = scenes->CreateEntity("First", false);
    auto removed = scenes->CreateEntity("Removed", false);
    auto a = scenes->CreateEntity("A", false);
    auto b = scenes->CreateEntity("B", false);
    Attach(parent, first);
    Attach(parent, removed);
    Attach(removed, a);
    Attach(removed, b);

    // The local pointer keeps the removed entity alive, so this covers removal from the scene
    // rather than destruction, and its emptied children list can still be inspected. Four of the
    // five entities stay in the scene.
    scenes->RemoveEntity(removed);
    EXPECT_EQ(Names(parent->children), (std::vector<std::string>{"First", "A", "B"}));
    EXPECT_EQ(a->Parent(), parent);
    EXPECT_TRUE(removed->children.empty());
    EXPECT_EQ(scenes->FindEntity("Removed"), nullptr);
    EXPECT_FALSE(scenes->usedNames.contains("Removed"));
    EXPECT_EQ(scenes->entities.size(), 4u);
}

TEST_F(Entities, DroppingInTheHierarchy)
{
    // The entity that AcceptDrop is called on is the target, and the argument is the one being
    // dragged. The steps build on each other, starting from the chain Top, Parent, Child,
    // Grandchild.
    auto top = Make("Top");
    auto parent = Make("Parent");
    auto child = Make("Child");
    auto grandchild = Make("Grandchild");
    Attach(top, parent);
    Attach(parent, child);
    Attach(child, grandchild);

    // Onto one of its own descendants: nothing happens.
    grandchild->AcceptDrop(parent);
    EXPECT_EQ(parent->Parent(), top);
    EXPECT_EQ(Names(child->children), std::vector<std::string>{"Grandchild"});

    // Onto its own parent: one level up, a sibling of that parent.
    parent->AcceptDrop(child);
    EXPECT_EQ(child->Parent(), top);
    EXPECT_EQ(Names(top->children), (std::vector<std::string>{"Parent", "Child"}));
    EXPECT_TRUE(parent->children.empty());

    // Onto a parent that is a root: it becomes a root.
    top->AcceptDrop(child);
    EXPECT_EQ(child->Parent(), nullptr);
    EXPECT_EQ(Names(top->children), std::vector<std::string>{"Parent"});

    // Onto an unrelated entity: it becomes its last child.
    parent->AcceptDrop(child);
    EXPECT_EQ(child->Parent(), parent);
    EXPECT_EQ(Names(parent->children), std::vector<std::string>{"Child"});
}

TEST_F(Entities, EditorHooks)
{
    EditorLists* lists = EditorLists::GetInstance();
    SceneManager* scenes = SceneManager::GetInstance();
    // Components can be added by name only for registered types; the calls below ask for
    // "Transform" by this string.
    scenes->RegisterComponentType<Transform>("Transform");

    std::vector<std::string> drawn;
    // These hooks stand in for the real drawing and record what would be drawn, and in which
    // order.
    lists->drawHierarchyRow = [&](Entity& entity, int&) { drawn.push_back("row " + entity.name); };
    lists->drawInspectorHeader = [&](Entity& entity) { drawn.push_back("header " + entity.name); };
    lists->drawComponentEntry = [&](Component& component) { drawn.push_back("entry " + component.name); };

    auto unnamed = scenes->CreateEntity("", false);
    auto box = scenes->CreateEntity("Box", false);
    auto child = scenes->CreateEntity("Child", false);
    box->AddChild(child);
    child->SetParent(box);
    box->AddComponent<Marker>()->name = "Marker";
    box->AddComponent<Other>()->name = "Other";  // not editor-visible
    scenes->AddComponent("Transform", box);

    int selected = -1;
    lists->HierarchyNodes.Invoke(selected);
    EXPECT_EQ(unnamed->name, "Entity " + std::to_string(unnamed->id));
    EXPECT_EQ(drawn, (std::vector<std::string>{"row " + unnamed->name, "row Box"})) << "children draw inside rows";

    // The header precedes the components, which follow in attach order.
    drawn.clear();
    // The id picks the entity: only Box answers, and its component Other is left out as not
    // visible in the editor.
    lists->InspectorEntries.Invoke(box->id);
    EXPECT_EQ(drawn, (std::vector<std::string>{"header Box", "entry Marker", "entry Transform"}));

    // The request goes out to the whole list with an id, so the test also checks that an entity
    // with another id did not react.
    lists->AddComponentRequests.Invoke(child->id, "Transform");
    EXPECT_TRUE(child->HasComponent<Transform>());
    EXPECT_FALSE(unnamed->HasComponent<Transform>());
    // A repeated request changes nothing and reports through the status text, as does removing an
    // absent component below.
    lists->AddComponentRequests.Invoke(child->id, "Transform");
    EXPECT_EQ(lists->statusText, "Trying To Add Component that already existed!");

    lists->RemoveComponentRequests.Invoke(unnamed->id, "Transform");
    EXPECT_EQ(lists->statusText, "Trying To Remove Component that does not exist!");
    lists->RemoveComponentRequests.Invoke(child->id, "Transform");
    EXPECT_FALSE(child->HasComponent<Transform>());

    // The answer comes back through the reference argument, filled in for the matching id.
    std::shared_ptr<Entity> found;
    lists->EntityLookup.Invoke(found, box->id);
    EXPECT_EQ(found.get(), box.get());

    // `found` still holds Box at this point, so the lists have to become empty while that entity
    // is alive.
    scenes->ClearScene();
    box.reset();
    child.reset();
    unnamed.reset();
    EXPECT_TRUE(lists->HierarchyNodes.Empty());
    EXPECT_TRUE(lists->InspectorEntries.Empty());
    EXPECT_TRUE(lists->EntityLookup.Empty());
}

TEST_F(Entities, RenamingKeepsTheUsedNamesInStep)
{
    SceneManager* scenes = SceneManager::GetInstance();
    auto door = scenes->CreateEntity("Door", false);
    auto gate = scenes->CreateEntity("Gate", false);

    // A refused rename must leave the old name in place; an accepted one reserves the new name and
    // frees the old.
    EXPECT_FALSE(gate->Rename("Door"));
    EXPECT_EQ(gate->name, "Gate");
    EXPECT_TRUE(gate->Rename("Arch"));
    EXPECT_TRUE(scenes->usedNames.contains("Arch"));
    EXPECT_FALSE(scenes->usedNames.contains("Gate"));

    door->SetPrefab(true);  // prefab names are not reserved
    EXPECT_FALSE(scenes->usedNames.contains("Door"));
    // Accepted although Gate now holds "Arch", because a prefab's name is not checked against the
    // reserved ones. The clash is settled only when the entity stops being a prefab.
    EXPECT_TRUE(door->Rename("Arch"));
    door->SetPrefab(false);  // its name is taken: it gets a unique one
    EXPECT_EQ(door->name, "Arch_2");
    EXPECT_TRUE(scenes->usedNames.contains("Arch_2"));
}
