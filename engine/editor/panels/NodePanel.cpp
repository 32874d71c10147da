/*
 * Shows a node's id, position and edges, and lets the user add or remove an edge to another node
 * chosen by id. The chosen id is file-wide, so it stays the same when a different node is
 * inspected. Both buttons look the other node up in the Graph singleton at the moment of the
 * click.
 */
#include "nav/Node.h"

#include <iostream>

#include "imgui.h"

#include "nav/Graph.h"

namespace Vantric {

namespace {

// The other node named in the node inspectors; shared by all of them.
int otherEdgeId = 0;

}  // namespace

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
    // The && keeps the lookup and AddEdge from running except in the frame of the click; a false
    // result leads to the console message.
    if (ImGui::Button("Add Edge") && !AddEdge(graph->GetNode(otherEdgeId))) {
        std::cout << "Cannot add edge, an edge between the two already exists or adding edge to yourself"
                  << std::endl;
    }
    ImGui::SameLine();
    if (ImGui::Button("Remove Edge")) {
        // RemoveEdge is called only when the lookup yields a node.
        if (Node* other = graph->GetNode(otherEdgeId)) {
            RemoveEdge(other);
        } else {
            std::cout << "Cannot remove edge, an edge between the two already exists or removing edge to yourself"
                      << std::endl;
        }
    }

    // TreePop must be called only when TreeNode returned true, hence inside this block.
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

}  // namespace Vantric
