#pragma once
// The navigation graph of the current scene: its nodes by id, the mapping
// from the ids saved in the scene file to the runtime ids, and shortest
// paths between nodes.

#include <array>
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/Singleton.h"

namespace Vantric {

class Node;

class Graph : public Singleton<Graph> {
public:
    // Resets with every scene unload.
    Graph();
    ~Graph() override;

    // Node ids start again from 0; the node table and saved ids empty.
    void Reset();
    // Null when no node has that id.
    Node* GetNode(int id) const;
    // The runtime id of the node saved as `savedId` in this load, or -1.
    int LookupSavedId(int savedId) const;
    // Tints the marker model of the node with this id, when it has one.
    void SetNodeColour(const std::array<float, 4>& colour, int id) const;
    // The alpha of every node's marker model.
    void SetMarkerAlpha(float alpha) const;
    // False when the id was not in the table.
    bool RemoveNode(int id);
    // Nodes call this when an edge is added, removed or changes length, so
    // the next search rebuilds its neighbour lists.
    void EdgesChanged() { indexStale = true; }
    // The shortest path as node ids from the goal back to the start (goal
    // first, start last). Among equal distances the node with the smaller id
    // is settled first and an equal distance never replaces a route. An
    // unreachable goal, a goal equal to the start, or a start or goal that
    // names no node give the goal alone.
    std::deque<int> FindPath(int start, int goal) const;

    // The id the next node takes.
    int nextNodeId = 0;
    std::unordered_map<int, Node*> nodes;
    std::unordered_map<int, int> savedIds;

private:
    // Rebuilds `byId` and the neighbour lists when the node table or an
    // edge changed since the last search.
    void IndexNodes() const;

    // Search state kept between calls so a search allocates nothing once
    // warm. An entry of `distance`/`previous` is valid only when its
    // `reachedStamp` equals `stamp`.
    mutable std::vector<Node*> byId;
    // The neighbours of node id i, flat: entries firstNeighbour[i] up to
    // firstNeighbour[i + 1] of `neighbourIds` and `neighbourLengths`.
    mutable std::vector<std::size_t> firstNeighbour;
    mutable std::vector<int> neighbourIds;
    mutable std::vector<float> neighbourLengths;
    mutable bool indexStale = true;
    mutable std::size_t indexedCount = 0;
    mutable int indexedNextId = -1;
    mutable std::vector<float> distance;
    mutable std::vector<int> previous;
    mutable std::vector<unsigned> reachedStamp;
    mutable std::vector<unsigned> settledStamp;
    mutable unsigned stamp = 0;
    mutable std::vector<std::uint64_t> frontier;  // (distance bits << 32) | id

    int resetId = -1;
    int playStartedId = -1;
    int playStoppedId = -1;
};

}  // namespace Vantric
