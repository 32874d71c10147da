// Navigation and picking costs: FindPath corner to corner on a 100 x 100
// grid graph (10,000 nodes, 4-neighbour edges with slightly uneven lengths),
// and 1,000 ray casts against 500 bodies in the running engine (each cast
// reads one depth value back from the GPU). Needs a display (run under
// xvfb-run).

#include <GL/glew.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "EngineHarness.h"
#include "input/InputSystem.h"
#include "nav/Graph.h"
#include "nav/Node.h"
#include "physics/BoxCollider.h"
#include "physics/SphereCollider.h"
#include "render/Camera.h"
#include "render/GeometryArithmetic.h"
#include "scene/Entity.h"
#include "scene/SceneManager.h"
#include "scene/Transform.h"
#include "script/RayCast.h"

using namespace Vantric;

namespace {

using Clock = std::chrono::steady_clock;

// Converts to a floating-point count, so fractions of a millisecond survive the later division by
// the number of queries or casts.
double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Gives 0 to 0.0999 in steps of 0.0001; a draw of 12437 leaves 437 and yields 0.0437. This is far
// below the grid spacing of 1, so nodes keep their order while edge lengths differ slightly.
float Jitter() { return static_cast<float>(std::rand() % 1000) / 10000.0f; }

void BenchFindPath()
{
    constexpr int side = 100;
    // Owns the nodes: the raw pointers in nodes are valid only while this vector holds their
    // entities, so it must outlive the queries below.
    std::vector<std::shared_ptr<Entity>> entities;
    std::vector<Node*> nodes;
    const auto buildStart = Clock::now();
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            auto entity = std::make_shared<Entity>("node", false);
            Node* node = entity->AddComponent<Node>();
            node->position = {static_cast<float>(column) + Jitter(), static_cast<float>(row) + Jitter(), 0.0f};
            nodes.push_back(node);
            entities.push_back(std::move(entity));
        }
    }
    // Edges need a second pass because the neighbours to the right and below must exist first.
    // Looking only in those two directions links each neighbouring pair with one call, 2 * 100 *
    // 99 = 19,800 in all.
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            Node* node = nodes[static_cast<std::size_t>(row * side + column)];
            if (column + 1 < side) {
                node->AddEdge(nodes[static_cast<std::size_t>(row * side + column + 1)]);
            }
            if (row + 1 < side) {
                node->AddEdge(nodes[static_cast<std::size_t>((row + 1) * side + column)]);
            }
        }
    }
    std::printf("graph: %d nodes built in %.1f ms\n", side * side, MsSince(buildStart));

    Graph* graph = Graph::GetInstance();
    constexpr int queries = 20;
    std::size_t length = 0;
    const auto start = Clock::now();
    for (int i = 0; i < queries; ++i) {
        // FindPath takes numbers, not pointers. Nodes are counted row by row in order of creation,
        // so the corners are 0 and 100 * 100 - 1 = 9999; creating other nodes beforehand could
        // shift that numbering.
        length += graph->FindPath(0, side * side - 1).size();
    }
    // The average length is printed here because the near queries below add to the same sum.
    std::printf("FindPath corner to corner: %.3f ms per query (path of %zu nodes)\n", MsSince(start) / queries,
                length / queries);
    const auto nearStart = Clock::now();
    for (int i = 0; i < queries; ++i) {
        // Number 101 is row 1, column 1, the diagonal neighbour of node 0 and two edges away.
        length += graph->FindPath(0, side + 1).size();
    }
    std::printf("FindPath to a near node:   %.3f ms per query\n", MsSince(nearStart) / queries);
}

void BenchRayCasts(Testing::EngineHarness& harness)
{
    auto cameraEntity = std::make_shared<Entity>("camera", false);
    GeometryArithmetic::GetInstance()->activeCamera = cameraEntity->AddComponent<Camera>(false);
    SceneManager* scenes = SceneManager::GetInstance();
    for (int i = 0; i < 500; ++i) {
        auto entity = scenes->CreateEntity("body", false);
        scenes->AddComponent("Transform", entity);
        // The ranges are x from -5 to 4.95, y from -2.5 to 2.45 and z from -2 to -11.95. Braced
        // values are evaluated left to right, so the order of the random draws is fixed.
        entity->GetComponent<Transform>()->position = {static_cast<float>(std::rand() % 200) / 20.0f - 5.0f,
                                                       static_cast<float>(std::rand() % 100) / 20.0f - 2.5f,
                                                       -2.0f - static_cast<float>(std::rand() % 200) / 20.0f};
        scenes->AddComponent(i % 2 == 0 ? "SphereCollider" : "BoxCollider", entity);
    }
    // One engine pass runs with the new bodies before any cast, and glFinish then waits for the
    // GPU, so that leftover drawing is not charged to the first depth read.
    harness.Pass(16);
    glFinish();

    InputSystem* input = InputSystem::GetInstance();
    RayCast* rayCast = RayCast::GetInstance();
    constexpr int casts = 1000;
    int hits = 0;
    const auto start = Clock::now();
    for (int i = 0; i < casts; ++i) {
        // Spreads the casts over the window in a repeatable pattern: i = 50 gives x = 1850 % 1600
        // = 250 and y = 2650 % 900 = 850.
        input->mouseX = (i * 37) % 1600;
        input->mouseY = (i * 53) % 900;
        hits += rayCast->RayCastCall(nullptr) ? 1 : 0;
    }
    std::printf("RayCastCall against 500 bodies: %.4f ms per cast (%d of %d hit)\n", MsSince(start) / casts, hits,
                casts);
}

}  // namespace

int main()
{
    Testing::EngineHarness harness;
    if (!harness.initResult) {
        std::fprintf(stderr, "The engine did not start (is there a display?).\n");
        return 1;
    }
    // A fixed seed repeats the same layout on each run with the same C library. FindPath's setup
    // draws 20,000 numbers first, so swapping the two benches would move the bodies.
    std::srand(7);
    BenchFindPath();
    BenchRayCasts(harness);
    return 0;
}
