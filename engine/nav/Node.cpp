/*
 * Ties a scene entity to the navigation graph and keeps both sides of every edge in step. The
 * constructor registers the node, and the destructor withdraws it from its neighbours and the
 * graph. Both ends of an edge share one Edge object, so a new distance is seen from either node.
 * Each change to the edges is reported to the graph, which otherwise would go on searching its old
 * neighbour lists. In the editor, selection events tint the node with its neighbours and carry a
 * moved transform over into position and distances.
 */
#include "nav/Node.h"

#include <algorithm>
#include <vector>

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "core/JSONFile.h"
#include "nav/Graph.h"
#include "scene/EditorLists.h"
#include "scene/Entity.h"
#include "scene/Transform.h"

namespace Vantric {

Node::Node() : Component(true)
{
    Graph* graph = Graph::GetInstance();
    id = graph->nextNodeId++;
    graph->nodes[id] = this;
    name = "Node";
    EditorLists* lists = EditorLists::GetInstance();
    lists->SelectedEntityTick.Subscribe([this](int& selected) { OnSelectedTick(selected); }, selectedTickId);
    lists->SelectionChanged.Subscribe([this](int& previous) { OnSelectionChanged(previous); }, selectionChangedId);
}

Node::~Node()
{
    if (EditorLists* lists = EditorLists::Peek()) {
        lists->SelectedEntityTick.Unsubscribe(selectedTickId);
        lists->SelectionChanged.Unsubscribe(selectionChangedId);
    }
    // Neighbours hold the shared edge with a plain pointer to this node, so their entries must go
    // before the node does.
    for (const auto& [otherId, edge] : edges) {
        edge->Other(this)->edges.erase(id);
    }
    Graph* graph = Graph::Peek();
    // Reported separately because RemoveNode below is skipped when another node has taken over the
    // id.
    if (graph != nullptr && !edges.empty()) {
        graph->EdgesChanged();
    }
    edges.clear();
    // After a scene load a newer node may hold this id.
    if (graph != nullptr && graph->GetNode(id) == this) {
        graph->RemoveNode(id);
    }
}

bool Node::AddEdge(Node* other)
{
    // The edge tables are keyed by id, so a second edge to the same id could not be stored beside
    // the first.
    if (other == nullptr || edges.contains(other->id) || other->id == id) {
        return false;
    }
    // The length is measured from the stored positions, not from the transforms, so both positions
    // must be set before this call.
    auto edge = std::make_shared<Edge>(Edge{this, other, glm::distance(position, other->position)});
    edges[other->id] = edge;
    other->edges[id] = std::move(edge);
    Graph::GetInstance()->EdgesChanged();
    return true;
}

bool Node::RemoveEdge(Node* other)
{
    if (other == nullptr || !edges.contains(other->id)) {
        return false;
    }
    edges.erase(other->id);
    other->edges.erase(id);
    Graph::GetInstance()->EdgesChanged();
    return true;
}

void Node::SetModelAlpha(float alpha)
{
    const EditorLists* lists = EditorLists::Peek();
    if (owner && lists != nullptr && lists->setModelAlpha) {
        lists->setModelAlpha(*owner, alpha);
    }
}

void Node::TintWithNeighbours(const std::array<float, 4>& own, const std::array<float, 4>& neighbours)
{
    Graph* graph = Graph::GetInstance();
    graph->SetNodeColour(own, id);
    for (const auto& [otherId, edge] : edges) {
        graph->SetNodeColour(neighbours, otherId);
    }
}

void Node::OnSelectionChanged(int previousId)
{
    // The event carries an entity id, not a node id; the two are numbered separately.
    if (!owner || owner->id != previousId) {
        return;
    }
    TintWithNeighbours(unselectedTint, unselectedTint);
    // Arms the highlight again, so the tint is applied once at the next selection instead of on
    // each tick.
    refreshHighlight = true;
}

void Node::OnSelectedTick(int selectedId)
{
    if (!owner || owner->id != selectedId) {
        return;
    }
    if (refreshHighlight) {
        TintWithNeighbours(selectedTint, neighbourTint);
        refreshHighlight = false;
    }
    const Transform* transform = owner->GetComponent<Transform>();
    if (transform == nullptr) {
        return;
    }
    const glm::vec3 moved = glm::abs(transform->position - position);
    // A shift of 1e-8 or more along a single axis is enough to count as a move.
    if (moved.x < 1e-8f && moved.y < 1e-8f && moved.z < 1e-8f) {
        return;
    }
    position = transform->position;
    for (const auto& [otherId, edge] : edges) {
        // Measured from the edge's own two ends, since this node may be either nodeA or nodeB.
        edge->distance = glm::distance(edge->nodeA->position, edge->nodeB->position);
    }
    Graph::GetInstance()->EdgesChanged();
}

void Node::Deserialize(const rapidjson::Value& value)
{
    Graph* graph = Graph::GetInstance();
    // Entered before the edges are read, so that nodes loaded later can find this one by its saved
    // id.
    graph->savedIds[Json::GetInt(value, "ID")] = id;
    Json::GetFloats(value, "Position", glm::value_ptr(position), 3);
    const rapidjson::Value& saved = Json::Member(value, "Edges");
    if (!saved.IsArray()) {
        return;
    }
    for (const rapidjson::Value& entry : saved.GetArray()) {
        const int other = graph->LookupSavedId(Json::GetInt(entry, "Other"));
        // A neighbour not loaded yet gives -1 and is passed over. If node 5 loads before node 7,
        // its entry for 7 is skipped, and the entry for 5 on node 7 makes the edge when both
        // positions are known.
        if (other >= 0) {
            AddEdge(graph->GetNode(other));
        }
    }
}

void Node::Serialize(JSONWriter::Writer& writer)
{
    writer.Key("ID");
    // The runtime id is written and serves as the saved id at the next load; lengths are not
    // written, because AddEdge measures them again.
    writer.Int(id);
    writer.Key("Position");
    writer.StartArray();
    for (int i = 0; i < 3; ++i) {
        writer.Double(static_cast<double>(position[i]));
    }
    writer.EndArray();
    writer.Key("Edges");
    writer.StartArray();
    // In id order, so saving the same graph always writes the same file.
    std::vector<int> others;
    for (const auto& entry : edges) {
        others.push_back(entry.first);
    }
    std::ranges::sort(others);
    for (int otherId : others) {
        writer.StartObject();
        writer.Key("Other");
        writer.Int(otherId);
        writer.EndObject();
    }
    writer.EndArray();
}

}  // namespace Vantric
