#pragma once
// A waypoint of the navigation graph placed on a scene entity. Its edges are
// keyed by the id of the node at the other end; every edge is saved on both
// of its nodes and made once when the second of them loads.

#include <memory>
#include <unordered_map>

#include <glm/vec3.hpp>

#include "nav/Edge.h"
#include "scene/Component.h"

namespace Vantric {

class Node : public Component {
public:
    // Takes the next node id and enters the graph under it.
    Node();
    // Leaves its neighbours' edge tables and the graph.
    ~Node() override;

    // Refused (false) for a null or same-id node and for an existing edge.
    bool AddEdge(Node* other);
    // False when there is no edge to `other`.
    bool RemoveEdge(Node* other);

    // Subscribed to the editor's per-frame selection tick: for the selected
    // entity, follows the entity's transform and keeps the edge distances true.
    void OnSelectedTick(int selectedId);

    void DrawInspector() override;
    void Deserialize(const rapidjson::Value& value) override;
    void Serialize(JSONWriter::Writer& writer) override;

    int id;
    glm::vec3 position{0.0f};
    std::unordered_map<int, std::shared_ptr<Edge>> edges;
    bool occupied = false;

private:
    int selectedTickId = -1;
};

}  // namespace Vantric
