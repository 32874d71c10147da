#pragma once
// An undirected edge of the navigation graph, shared by the edge tables of
// both its nodes. The node references do not own: a node leaving the graph
// removes its edges from its neighbours.

namespace Vantric {

class Node;

struct Edge {
    Node* nodeA = nullptr;  // the node on which the edge was added
    Node* nodeB = nullptr;
    float distance = 0.0f;

    // The node at the other end from `from`.
    Node* Other(const Node* from) const { return nodeA == from ? nodeB : nodeA; }
};

}  // namespace Vantric
