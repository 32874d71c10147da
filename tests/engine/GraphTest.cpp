/*
 * Tests the navigation graph: linking nodes, finding shortest paths, losing nodes or a whole
 * scene, and saving and loading. Nodes are entity components that register with the Graph
 * singleton and get ids counting up from 0, so a test can name them by the order in which it made
 * them. An edge is a single record that both nodes hold, each under the other's id. FindPath
 * returns ids from the goal back to the start. GraphTest builds loose entities, while GraphFiles
 * goes through SceneManager so that scenes can be written and read.
 */
#include <gtest/gtest.h>

#include "scene/EditorLists.h"

#include <deque>
#include <memory>
#include <vector>

#include "ResourceSandbox.h"
#include "core/JSONFile.h"
#include "core/ResourceManager.h"
#include "nav/Graph.h"
#include "nav/Node.h"
#include "scene/Entity.h"
#include "scene/SceneManager.h"
#include "scene/Transform.h"

using namespace Vantric;
using Vantric::Testing::ResourceSandbox;

namespace {

using Path = std::deque<int>;

// Keeps the test's entities alive in creation order, so owned[i] holds the node with id i until a
// scene unload restarts the ids.
class GraphTest : public ::testing::Test {
protected:
    // A node entity at `position`, outside any scene.
    Node* Add(glm::vec3 position)
    {
        auto entity = std::make_shared<Entity>("node", false);
        Node* node = entity->AddComponent<Node>();
        // Set the position before linking, since AddEdge measures the length. A test that later
        // changes it by hand removes and adds the edges again.
        node->position = position;
        // After Add returns, this is the only owner, so resetting the element destroys the node.
        owned.push_back(entity);
        return node;
    }

    // A failed ASSERT here leaves only this helper; the test itself goes on.
    static void Link(Node* a, Node* b) { ASSERT_TRUE(a->AddEdge(b)); }

    std::vector<std::shared_ptr<Entity>> owned;
    Graph* graph = Graph::GetInstance();
};

}  // namespace

TEST_F(GraphTest, PathRunsFromTheGoalBackToTheStart)
{
    Node* a = Add({0, 0, 0});
    Node* b = Add({3, 4, 0});
    Node* c = Add({6, 8, 0});
    EXPECT_EQ(std::vector<int>({a->id, b->id, c->id}), std::vector<int>({0, 1, 2}));
    Link(a, b);
    Link(b, c);
    // The points are a 3-4-5 triangle apart, so the length is exactly 5.
    EXPECT_FLOAT_EQ(a->edges.at(1)->distance, 5.0f);
    EXPECT_EQ(graph->FindPath(0, 2), Path({2, 1, 0}));
    EXPECT_EQ(graph->FindPath(2, 0), Path({0, 1, 2}));
}

// Nodes 1 and 2 reach distance 1 together; 1 is settled first (smaller id)
// and the equal route to 3 through 2 does not replace the one through 1.
TEST_F(GraphTest, EqualDistancesFavourTheSmallerIdAndTheFirstRoute)
{
    Node* n0 = Add({0, 0, 0});
    Node* n1 = Add({1, 0, 0});
    Node* n2 = Add({0, 1, 0});
    Node* n3 = Add({1, 1, 0});
    // Edges added so that node 2's route is found first in creation order.
    Link(n0, n2);
    Link(n2, n3);
    Link(n0, n1);
    Link(n1, n3);
    // Both routes have length 1 + 1 = 2, so only the tie rule decides.
    EXPECT_EQ(graph->FindPath(0, 3), Path({3, 1, 0}));
    EXPECT_EQ(graph->FindPath(3, 0), Path({0, 1, 3}));
    // A strictly shorter route still wins.
    n2->position = {0, 0.5f, 0};
    // Relinking picks up the new lengths: 0.5 from node 0 to node 2 and about 1.118 on to node 3.
    // The total of 1.618 beats the 2 of the route through node 1.
    n2->RemoveEdge(n0);
    Link(n2, n0);
    n3->RemoveEdge(n2);
    Link(n3, n2);
    EXPECT_EQ(graph->FindPath(0, 3), Path({3, 2, 0}));
}

TEST_F(GraphTest, GoalAloneWhenThereIsNoPathToWalk)
{
    Node* n0 = Add({0, 0, 0});
    Node* n1 = Add({1, 0, 0});
    Add({5, 0, 0});
    Node* n3 = Add({6, 0, 0});
    Node* n4 = Add({7, 0, 0});
    Link(n0, n1);
    Link(n3, n4);
    // The groups are {0, 1}, {2} and {3, 4}. An unknown goal is returned just like a reachable
    // one, so a path of one id does not prove that the goal exists or can be reached.
    const struct {
        int start, goal;
    } cases[] = {
        {4, 4},   // start is the goal
        {0, 3},   // another component
        {0, 2},   // an isolated node
        {9, 1},   // unknown start
        {0, 9},   // unknown goal
        {-1, 0},  // unknown start
    };
    for (const auto& c : cases) {
        EXPECT_EQ(graph->FindPath(c.start, c.goal), Path({c.goal})) << c.start << " -> " << c.goal;
    }
}

TEST_F(GraphTest, AnEdgeExistsOnceWhicheverSideAddsIt)
{
    std::vector<Node*> nodes;
    for (int i = 0; i < 6; ++i) {
        nodes.push_back(Add({static_cast<float>(i), 0, 0}));
    }
    Node* two = nodes[2];
    Node* five = nodes[5];
    EXPECT_TRUE(two->AddEdge(five));
    EXPECT_FALSE(five->AddEdge(two));
    EXPECT_FALSE(two->AddEdge(five));
    EXPECT_FALSE(two->AddEdge(two));
    EXPECT_FALSE(two->AddEdge(nullptr));
    ASSERT_EQ(two->edges.size(), 1u);
    ASSERT_EQ(five->edges.size(), 1u);
    // Compares the record itself, not its contents, so a new length is seen from both ends.
    EXPECT_EQ(two->edges.at(5), five->edges.at(2)) << "one record shared by both tables";
    // nodeA is the node on which AddEdge was called; the refused calls afterwards have not changed
    // it.
    EXPECT_EQ(two->edges.at(5)->nodeA, two);
    EXPECT_FLOAT_EQ(two->edges.at(5)->distance, 3.0f);

    EXPECT_TRUE(five->RemoveEdge(two));
    EXPECT_TRUE(two->edges.empty());
    EXPECT_TRUE(five->edges.empty());
    EXPECT_FALSE(two->RemoveEdge(five));
    EXPECT_FALSE(two->RemoveEdge(nullptr));
}

TEST_F(GraphTest, DestroyedNodeLeavesItsNeighboursAndTheGraph)
{
    Node* n0 = Add({0, 0, 0});
    Node* n1 = Add({1, 0, 0});
    Node* n2 = Add({2, 0, 0});
    // The detour over this node takes two legs of about 5.1, against 2 in all through node 1, so
    // it is used only once node 1 is gone.
    Node* n3 = Add({1, 5, 0});
    Link(n0, n1);
    Link(n1, n2);
    Link(n0, n3);
    Link(n3, n2);
    EXPECT_EQ(graph->FindPath(0, 2), Path({2, 1, 0}));

    // Destroying the node must also take its edges out of the neighbours' tables. The other nodes
    // keep their ids; nothing moves up to fill the gap.
    owned[1].reset();
    EXPECT_EQ(graph->GetNode(1), nullptr);
    EXPECT_FALSE(n0->edges.contains(1));
    EXPECT_FALSE(n2->edges.contains(1));
    EXPECT_EQ(graph->FindPath(0, 2), Path({2, 3, 0}));
    // False, because the node already took itself out when it was destroyed.
    EXPECT_FALSE(graph->RemoveNode(1));
}

// Searches reuse their state between calls: each must see the graph as it is.
TEST_F(GraphTest, RepeatedSearchesFollowTheGraphAsItChanges)
{
    Node* n0 = Add({0, 0, 0});
    Node* n1 = Add({1, 0, 0});
    Node* n2 = Add({2, 0, 0});
    Link(n0, n1);
    Link(n1, n2);
    EXPECT_EQ(graph->FindPath(0, 2), Path({2, 1, 0}));
    EXPECT_EQ(graph->FindPath(2, 0), Path({0, 1, 2}));
    EXPECT_EQ(graph->FindPath(0, 1), Path({1, 0})) << "an early stop leaves nothing behind";

    // Slightly off the line, so this route is about 2.01 long and would lose to node 1 if that
    // were still found. With one node added and one removed the count is three again, so a change
    // in count alone cannot reveal the difference.
    Node* n3 = Add({1, 0.1f, 0});
    Link(n0, n3);
    Link(n3, n2);
    owned[1].reset();
    EXPECT_EQ(graph->FindPath(0, 2), Path({2, 3, 0})) << "a node added and one removed";

    // Edges alone change, the node table stays as it is.
    ASSERT_TRUE(n0->RemoveEdge(n3));
    EXPECT_EQ(graph->FindPath(0, 2), Path({2})) << "the only route is cut";
    ASSERT_TRUE(n0->AddEdge(n2));
    EXPECT_EQ(graph->FindPath(0, 2), Path({2, 0})) << "a direct edge is used at once";

    // A new scene with as many nodes as before, joined differently.
    SceneManager::GetInstance()->sceneUnloadCallbacks.Invoke();
    // The old nodes are destroyed after the graph has already forgotten them.
    owned.clear();
    Node* m0 = Add({0, 0, 0});
    Node* m1 = Add({0, 1, 0});
    Node* m2 = Add({0, 2, 0});
    Add({0, 3, 0});
    Link(m0, m2);
    Link(m2, m1);
    // Nodes 0 and 1 lie only 1 apart but are not linked, so the path has to go round through node
    // 2.
    EXPECT_EQ(graph->FindPath(0, 1), Path({1, 2, 0}));
    EXPECT_EQ(graph->FindPath(0, 3), Path({3}));
}

TEST_F(GraphTest, SceneUnloadRestartsIdsAndAStaleNodeKeepsNewOnesInPlace)
{
    Add({0, 0, 0});
    Node* old = Add({1, 0, 0});
    ASSERT_EQ(old->id, 1);
    // An entry from saved id 7 to runtime id 1; the unload must drop it, as node 1 of the next
    // scene is a different node.
    graph->savedIds[7] = 1;
    SceneManager::GetInstance()->sceneUnloadCallbacks.Invoke();
    EXPECT_TRUE(graph->nodes.empty());
    EXPECT_EQ(graph->LookupSavedId(7), -1);

    Node* first = Add({0, 0, 0});
    Node* second = Add({0, 0, 0});
    EXPECT_EQ(first->id, 0);
    EXPECT_EQ(second->id, 1);
    // The old node with id 1 goes after the new one took that id.
    owned[1].reset();
    // Removal has to check that the stored node is the one going away. Going by the id alone would
    // throw out the new node.
    EXPECT_EQ(graph->GetNode(1), second);
}

TEST_F(GraphTest, SelectedNodeFollowsItsTransformAndKeepsDistancesTrue)
{
    Node* a = Add({0, 0, 0});
    Node* b = Add({3, 0, 0});
    Link(a, b);
    Transform* transform = owned[1]->AddComponent<Transform>(false);
    transform->position = {0, 4, 0};
    CallbackMap<void(int&)>& selection = EditorLists::GetInstance()->SelectedEntityTick;
    // This is an entity id, not a node id. The callback takes a reference, so it needs a variable.
    int selected = owned[0]->id;
    selection.Invoke(selected);  // a's entity is selected, b's moved
    EXPECT_EQ(b->position, glm::vec3(3, 0, 0));
    selected = owned[1]->id;
    selection.Invoke(selected);
    EXPECT_EQ(b->position, glm::vec3(0, 4, 0));
    // The existing edge is measured again without relinking: from the origin to (0, 4, 0) is 4,
    // where it was 3 before.
    EXPECT_FLOAT_EQ(a->edges.at(1)->distance, 4.0f);
}

// Searches see an edge's new length as soon as a dragged node moves.
TEST_F(GraphTest, APathFollowsTheLengthsOfAMovedNode)
{
    Node* a = Add({0, 0, 0});
    Node* b = Add({4, 0, 0});
    Node* c = Add({2, 1, 0});
    Node* d = Add({2, -2, 0});
    Link(a, c);
    Link(c, b);
    Link(a, d);
    Link(d, b);
    // Through c the length is 2 x 2.24 = 4.47, through d it is 2 x 2.83 = 5.66. Moving c to (2, 3,
    // 0) raises its route to 2 x 3.61 = 7.21, so d wins below.
    EXPECT_EQ(graph->FindPath(0, 1), Path({1, 2, 0}));
    owned[2]->AddComponent<Transform>(false)->position = {2, 3, 0};
    int selected = owned[2]->id;
    EditorLists::GetInstance()->SelectedEntityTick.Invoke(selected);
    EXPECT_EQ(graph->FindPath(0, 1), Path({1, 3, 0})) << "the route over the moved node got longer";
}

namespace {

class GraphFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResourceManager::GetInstance();
        scenes = SceneManager::GetInstance();
        scenes->Init();
    }

    // Makes an entity that belongs to the scene, so it is saved with it and can be found by name
    // after loading.
    SceneManager::EntityPtr Waypoint(const std::string& name, glm::vec3 position)
    {
        auto entity = scenes->CreateEntity(name, false);
        scenes->AddComponent("Transform", entity);
        scenes->AddComponent("Node", entity);
        entity->GetComponent<Node>()->position = position;
        return entity;
    }

    static Node* NodeOf(const SceneManager::EntityPtr& entity) { return entity->GetComponent<Node>(); }

    ResourceSandbox sandbox;
    SceneManager* scenes = nullptr;
};

}  // namespace

TEST_F(GraphFiles, NodeWritesIdPositionAndEveryEdge)
{
    auto a = Waypoint("A", {0, 0, 0});
    auto b = Waypoint("B", {1, 2, 3});
    ASSERT_TRUE(NodeOf(a)->AddEdge(NodeOf(b)));
    // B lists the edge although A added it, and names the other end by node id. The Transform does
    // not appear in the text.
    EXPECT_EQ(scenes->SerializeEntity(b),
              R"({"Components":[{"Name":"Node","ID":1,"Position":[1.0,2.0,3.0],"Edges":[{"Other":0}]}]})");
}

// Saved ids 0, 2, 3 (node 1 was deleted) load as runtime ids 0, 1, 2; each
// edge comes back once, made when its second node loads.
TEST_F(GraphFiles, SaveAndLoadRestoreEveryEdgeOnce)
{
    auto a = Waypoint("A", {0, 0, 0});
    auto gone = Waypoint("Gone", {9, 9, 9});
    auto c = Waypoint("C", {3, 4, 0});
    auto d = Waypoint("D", {3, 0, 0});
    ASSERT_TRUE(NodeOf(a)->AddEdge(NodeOf(c)));  // added on the first-loading node
    ASSERT_TRUE(NodeOf(d)->AddEdge(NodeOf(c)));  // added on the last-loading node
    ASSERT_TRUE(NodeOf(a)->AddEdge(NodeOf(gone)));
    scenes->RemoveEntity(gone);
    // The test holds a reference of its own, so removing the entity from the scene is not enough
    // to destroy the node.
    gone.reset();
    ASSERT_EQ(NodeOf(a)->edges.size(), 1u);

    const std::string path = ResourceManager::GetFolder(11) + "Paths.json";
    ASSERT_TRUE(scenes->SaveScene(path));
    // Dropping these references keeps the test from holding old nodes alive while the file is
    // loaded.
    a.reset();
    c.reset();
    d.reset();
    scenes->LoadScene(path);

    Graph* graph = Graph::GetInstance();
    ASSERT_EQ(graph->nodes.size(), 3u);
    Node* la = NodeOf(scenes->FindEntity("A"));
    Node* lc = NodeOf(scenes->FindEntity("C"));
    Node* ld = NodeOf(scenes->FindEntity("D"));
    EXPECT_EQ(std::vector<int>({la->id, lc->id, ld->id}), std::vector<int>({0, 1, 2}));
    // Saved ids are translated in loading order: 2 became 1 and 3 became 2, while the deleted 1
    // has no entry and gives -1.
    EXPECT_EQ(graph->LookupSavedId(2), 1);
    EXPECT_EQ(graph->LookupSavedId(3), 2);
    EXPECT_EQ(graph->LookupSavedId(1), -1);
    EXPECT_EQ(la->edges.size(), 1u);
    EXPECT_EQ(lc->edges.size(), 2u);
    EXPECT_EQ(ld->edges.size(), 1u);
    // Both ends wrote this edge to the file, yet after loading they share one record again.
    EXPECT_EQ(la->edges.at(1), lc->edges.at(0));
    EXPECT_EQ(ld->edges.at(1), lc->edges.at(2));
    EXPECT_FLOAT_EQ(la->edges.at(1)->distance, 5.0f);
    EXPECT_EQ(lc->position, glm::vec3(3, 4, 0));
    EXPECT_EQ(graph->FindPath(0, 2), Path({2, 1, 0}));
}
