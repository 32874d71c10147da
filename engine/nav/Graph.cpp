/*
 * Keeps the table of live nodes and finds shortest paths through it. Nodes enter and leave the
 * table themselves, and the graph holds plain pointers that it does not delete. FindPath first has
 * IndexNodes flatten the table and the edges into arrays, which are reused until something
 * changes, and then runs its search over those arrays. Unloading a scene empties the table, and
 * starting or stopping play changes how visible the markers are. The search buffers are shared by
 * all calls on the graph, so two searches must not run at the same time.
 */
#include "nav/Graph.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "scene/PlayMode.h"
#include "nav/Edge.h"
#include "nav/Node.h"
#include "scene/EditorLists.h"
#include "scene/Entity.h"
#include "scene/SceneManager.h"

namespace Vantric {

Graph::Graph()
{
    SceneManager::GetInstance()->sceneUnloadCallbacks.Subscribe([this] { Reset(); }, resetId);
    // Markers are hidden in play and show faintly in the editor.
    PlayMode* play = PlayMode::GetInstance();
    play->playStarted.Subscribe([this] { SetMarkerAlpha(0.0f); }, playStartedId);
    play->playStopped.Subscribe([this](bool) { SetMarkerAlpha(0.5f); }, playStoppedId);
}

Graph::~Graph()
{
    // The callbacks capture this, so they have to be removed before the graph is gone; a singleton
    // for which Peek gives null is skipped.
    if (SceneManager* scenes = SceneManager::Peek()) {
        scenes->sceneUnloadCallbacks.Unsubscribe(resetId);
    }
    if (PlayMode* play = PlayMode::Peek()) {
        play->playStarted.Unsubscribe(playStartedId);
        play->playStopped.Unsubscribe(playStoppedId);
    }
}

void Graph::SetNodeColour(const std::array<float, 4>& colour, int id) const
{
    Node* node = GetNode(id);
    const EditorLists* lists = EditorLists::Peek();
    // An unknown id, a node without an owner or an unset callback makes the call do nothing.
    if (node != nullptr && node->owner && lists != nullptr && lists->setModelColour) {
        lists->setModelColour(*node->owner, colour);
    }
}

void Graph::SetMarkerAlpha(float alpha) const
{
    for (const auto& [id, node] : nodes) {
        node->SetModelAlpha(alpha);
    }
}

void Graph::Reset()
{
    // The next scene can end with the same node count and next id as this one; without the flag
    // the index would then keep pointers to the old nodes.
    indexStale = true;
    nextNodeId = 0;
    savedIds.clear();
    nodes.clear();
}

Node* Graph::GetNode(int id) const
{
    auto it = nodes.find(id);
    return it == nodes.end() ? nullptr : it->second;
}

int Graph::LookupSavedId(int savedId) const
{
    auto it = savedIds.find(savedId);
    return it == savedIds.end() ? -1 : it->second;
}

bool Graph::RemoveNode(int id)
{
    indexStale = true;
    return nodes.erase(id) > 0;
}

void Graph::IndexNodes() const
{
    // A new node enters the table without setting indexStale, so the count and the next id are
    // compared as well to notice it.
    if (!indexStale && indexedCount == nodes.size() && indexedNextId == nextNodeId) {
        return;
    }
    // Starting at -1 gives an empty table a size of 0. Gaps between ids stay null in byId.
    int maxId = -1;
    for (const auto& [id, node] : nodes) {
        maxId = std::max(maxId, id);
    }
    byId.assign(static_cast<std::size_t>(maxId + 1), nullptr);
    for (const auto& [id, node] : nodes) {
        if (id >= 0) {
            byId[static_cast<std::size_t>(id)] = node;
        }
    }
    const std::size_t size = byId.size();
    firstNeighbour.assign(size + 1, 0);
    neighbourIds.clear();
    neighbourLengths.clear();
    for (std::size_t i = 0; i < size; ++i) {
        // For a chain 0-1-2, firstNeighbour becomes 0, 1, 3, 4: node 1 owns entries 1 and 2 of the
        // neighbour lists.
        firstNeighbour[i] = neighbourIds.size();
        if (const Node* node = byId[i]) {
            for (const auto& [otherId, edge] : node->edges) {
                const Node* other = edge->Other(node);
                const int m = other->id;
                // Ids restart after a reset, so a matching id is not enough; the slot must hold
                // this very node.
                if (m >= 0 && static_cast<std::size_t>(m) < size && byId[static_cast<std::size_t>(m)] == other) {
                    neighbourIds.push_back(m);
                    neighbourLengths.push_back(edge->distance);
                }  // else a node outside the current graph
            }
        }
    }
    // The extra last entry closes the range of the highest id, so the search can read i + 1 for
    // every node.
    firstNeighbour[size] = neighbourIds.size();
    distance.resize(size);
    previous.resize(size);
    reachedStamp.assign(size, 0);
    settledStamp.assign(size, 0);
    // The marks are 0 too, but a search raises the stamp before using it, so 0 never counts as
    // reached.
    stamp = 0;
    indexStale = false;
    indexedCount = nodes.size();
    indexedNextId = nextNodeId;
}

std::deque<int> Graph::FindPath(int start, int goal) const
{
    std::deque<int> path{goal};
    if (start == goal || start < 0 || goal < 0 || !nodes.contains(start) || !nodes.contains(goal)) {
        return path;
    }
    IndexNodes();
    // A new stamp makes all marks of the previous search out of date at once, without clearing the
    // arrays.
    if (++stamp == 0) {
        // The stamp wrapped: old marks could look current.
        std::fill(reachedStamp.begin(), reachedStamp.end(), 0u);
        std::fill(settledStamp.begin(), settledStamp.end(), 0u);
        stamp = 1;
    }
    // Records a better route to a node and queues it. An entry already queued for the same node
    // stays in the heap and is dropped when it comes up.
    const auto reach = [&](int id, float through, int from) {
        const auto i = static_cast<std::size_t>(id);
        reachedStamp[i] = stamp;
        distance[i] = through;
        previous[i] = from;
        // Lengths are never negative, so their bits order like the numbers:
        // one integer orders by (distance, id).
        frontier.push_back(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(through)) << 32 |
                           static_cast<std::uint32_t>(id));
        std::push_heap(frontier.begin(), frontier.end(), std::greater<>());
    };

    // Dijkstra; the heap orders by (distance, id), so among equal distances
    // the smaller id is settled first.
    frontier.clear();
    reach(start, 0.0f, -1);
    while (!frontier.empty()) {
        std::pop_heap(frontier.begin(), frontier.end(), std::greater<>());
        const int n = static_cast<int>(frontier.back() & 0xFFFFFFFFu);
        frontier.pop_back();
        const auto ni = static_cast<std::size_t>(n);
        // With lengths 0-1 = 1, 1-2 = 1 and 0-2 = 3, node 2 is queued at 3 and again at 2; the
        // entry at 3 is skipped here if the search gets that far.
        if (settledStamp[ni] == stamp) {
            continue;
        }
        for (std::size_t k = firstNeighbour[ni]; k < firstNeighbour[ni + 1]; ++k) {
            const int m = neighbourIds[k];
            const auto mi = static_cast<std::size_t>(m);
            const float through = distance[ni] + neighbourLengths[k];
            // Settled neighbours need no test of their own: lengths are not negative, so a route
            // through this later node cannot be shorter than theirs.
            if (reachedStamp[mi] != stamp || distance[mi] > through) {
                reach(m, through, n);
            }
        }
        settledStamp[ni] = stamp;
        // The goal's distance is final only once it is settled, not when it is first reached, so
        // the search stops here and no earlier.
        if (n == goal) {
            break;
        }
    }
    if (reachedStamp[static_cast<std::size_t>(goal)] != stamp) {
        return path;
    }
    // The start has -1 as its previous node, which ends the walk; for the chain 0-1-2 from 0 to 2
    // the path is 2, 1, 0.
    for (int c = goal; previous[static_cast<std::size_t>(c)] >= 0; c = previous[static_cast<std::size_t>(c)]) {
        path.push_back(previous[static_cast<std::size_t>(c)]);
    }
    return path;
}

}  // namespace Vantric
