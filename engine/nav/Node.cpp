#include "nav/Node.h"

#include <algorithm>
#include <vector>

#include <cmath>
#include <iostream>

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <imgui.h>

#include "scene/Entity.h"
#include "nav/Graph.h"
#include "core/JSONFile.h"
#include "scene/Transform.h"

namespace Vantric {

namespace {

// The other node named in the node inspectors; shared by all of them.
int otherEdgeId = 0;

}  // namespace

Node::Node() : Component(true)
{
    Graph* graph = Graph::GetInstance();
    id = graph->nextNodeId++;
    graph->nodes[id] = this;
    name = "Node";
}

Node::~Node()
{
    for (const auto& [otherId, edge] : edges) {
        edge->Other(this)->edges.erase(id);
    }
    edges.clear();
    // After a scene load a newer node may hold this id.
    if (Graph* graph = Graph::Peek(); graph != nullptr && graph->GetNode(id) == this) {
        graph->RemoveNode(id);
    }
}

bool Node::AddEdge(Node* other)
{
    if (other == nullptr || edges.contains(other->id) || other->id == id) {
        return false;
    }
    auto edge = std::make_shared<Edge>(Edge{this, other, glm::distance(position, other->position)});
    edges[other->id] = edge;
    other->edges[id] = std::move(edge);
    return true;
}

bool Node::RemoveEdge(Node* other)
{
    if (other == nullptr || !edges.contains(other->id)) {
        return false;
    }
    edges.erase(other->id);
    other->edges.erase(id);
    return true;
}

void Node::OnSelectedTick(int selectedId)
{
    if (!owner || owner->id != selectedId) {
        return;
    }
    const Transform* transform = owner->GetComponent<Transform>();
    if (transform == nullptr) {
        return;
    }
    const glm::vec3 moved = glm::abs(transform->position - position);
    if (moved.x < 1e-8f && moved.y < 1e-8f && moved.z < 1e-8f) {
        return;
    }
    position = transform->position;
    for (const auto& [otherId, edge] : edges) {
        edge->distance = glm::distance(edge->nodeA->position, edge->nodeB->position);
    }
}

void Node::DrawInspector()
{
    ImGui::Text("Node ID");
    ImGui::SameLine();
    ImGui::Text("%d", id);
    ImGui::Text("Position");
    ImGui::Text("X:");
    ImGui::SameLine();
    ImGui::Text("%f", static_cast<double>(position.x));
    ImGui::Text("Y:");
    ImGui::SameLine();
    ImGui::Text("%f", static_cast<double>(position.y));
    ImGui::Text("Z:");
    ImGui::SameLine();
    ImGui::Text("%f", static_cast<double>(position.z));

    ImGui::InputInt("Other Edge", &otherEdgeId, 1, 100);
    Graph* graph = Graph::GetInstance();
    if (ImGui::Button("Add Edge") && !AddEdge(graph->GetNode(otherEdgeId))) {
        std::cout << "Cannot add edge, an edge between the two already exists or adding edge to yourself"
                  << std::endl;
    }
    ImGui::SameLine();
    if (ImGui::Button("Remove Edge")) {
        if (Node* other = graph->GetNode(otherEdgeId)) {
            RemoveEdge(other);
        } else {
            std::cout << "Cannot remove edge, an edge between the two already exists or removing edge to yourself"
                      << std::endl;
        }
    }

    if (ImGui::TreeNode("Edges")) {
        for (const auto& [otherId, edge] : edges) {
            ImGui::Text("Edge to Node");
            ImGui::SameLine();
            ImGui::Text("%d", otherId);
            ImGui::Text("Distance is");
            ImGui::SameLine();
            ImGui::Text("%f", static_cast<double>(edge->distance));
        }
        ImGui::TreePop();
    }
}

void Node::Deserialize(const rapidjson::Value& value)
{
    Graph* graph = Graph::GetInstance();
    graph->savedIds[Json::GetInt(value, "ID")] = id;
    Json::GetFloats(value, "Position", glm::value_ptr(position), 3);
    const rapidjson::Value& saved = Json::Member(value, "Edges");
    if (!saved.IsArray()) {
        return;
    }
    for (const rapidjson::Value& entry : saved.GetArray()) {
        const int other = graph->LookupSavedId(Json::GetInt(entry, "Other"));
        if (other >= 0) {
            AddEdge(graph->GetNode(other));
        }
    }
}

void Node::Serialize(JSONWriter::Writer& writer)
{
    writer.Key("ID");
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
