#include "nav/Graph.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <queue>
#include <utility>
#include <vector>

#include "scene/PlayMode.h"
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

bool Graph::RemoveNode(int id) { return nodes.erase(id) > 0; }

std::deque<int> Graph::FindPath(int start, int goal) const
{
    std::deque<int> path{goal};
    if (start == goal || !nodes.contains(start) || !nodes.contains(goal)) {
        return path;
    }
    // Ids are small counter values: the per-node state is indexed by id.
    int maxId = 0;
    for (const auto& [id, node] : nodes) {
        maxId = std::max(maxId, id);
    }
    const auto size = static_cast<std::size_t>(maxId) + 1;
    std::vector<float> dist(size, std::numeric_limits<float>::infinity());
    std::vector<int> prev(size, -1);
    std::vector<char> settled(size, 0);
    std::vector<char> known(size, 0);
    for (const auto& [id, node] : nodes) {
        known[static_cast<std::size_t>(id)] = 1;
    }

    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
    dist[static_cast<std::size_t>(start)] = 0.0f;
    queue.emplace(0.0f, start);
    while (!queue.empty()) {
        const int n = queue.top().second;
        queue.pop();
        const auto ni = static_cast<std::size_t>(n);
        if (settled[ni]) {
            continue;
        }
        for (const auto& [otherId, edge] : nodes.at(n)->edges) {
            const int m = edge->nodeA->id == n ? edge->nodeB->id : edge->nodeA->id;
            if (m < 0 || m > maxId || !known[static_cast<std::size_t>(m)]) {
                continue;  // a node outside the current graph
            }
            const auto mi = static_cast<std::size_t>(m);
            const float through = dist[ni] + edge->distance;
            if (dist[mi] > through) {
                dist[mi] = through;
                prev[mi] = n;
                queue.emplace(through, m);
            }
        }
        settled[ni] = 1;
        if (n == goal) {
            break;
        }
    }
    for (int c = goal; prev[static_cast<std::size_t>(c)] >= 0; c = prev[static_cast<std::size_t>(c)]) {
        path.push_back(prev[static_cast<std::size_t>(c)]);
    }
    return path;
}

}  // namespace Vantric
