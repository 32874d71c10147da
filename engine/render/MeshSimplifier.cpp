/*
 * Finds the grid's corner, sums the positions in each cell, picks a representative per cell and
 * then rewrites the triangles. The representative needs the finished average, so it takes a second
 * pass over the vertices. The keys stored in the first of these passes link each vertex to its
 * cell from then on.
 */
#include "render/MeshSimplifier.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace Vantric {

namespace {

struct Cell {
    glm::vec3 sum{0.0f};
    int count = 0;
    unsigned representative = 0;
    float distance = std::numeric_limits<float>::max();
};

std::uint64_t CellKey(const glm::vec3& position, const glm::vec3& origin, float cellSize)
{
    // Measuring from the minimum corner keeps the cell numbers from going negative before the
    // unsigned cast. With x = 2.5, origin -1 and size 0.5, the cell is floor(3.5 / 0.5) = 7.
    const glm::vec3 cell = glm::floor((position - origin) / cellSize);
    // 21 bits per axis: more cells than any mesh is cut into.
    const auto axis = [](float value) { return static_cast<std::uint64_t>(value) & 0x1FFFFF; };
    return axis(cell.x) | (axis(cell.y) << 21) | (axis(cell.z) << 42);
}

}  // namespace

std::vector<unsigned> MeshSimplifier::Cluster(const std::vector<glm::vec3>& positions,
                                              const std::vector<unsigned>& indices, float cellSize)
{
    if (positions.empty() || cellSize <= 0.0f) {
        return indices;
    }
    glm::vec3 origin = positions.front();
    for (const glm::vec3& position : positions) {
        origin = glm::min(origin, position);
    }
    std::vector<std::uint64_t> keys(positions.size());
    std::unordered_map<std::uint64_t, Cell> cells;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        keys[i] = CellKey(positions[i], origin, cellSize);
        Cell& cell = cells[keys[i]];
        cell.sum += positions[i];
        ++cell.count;
    }
    for (std::size_t i = 0; i < positions.size(); ++i) {
        Cell& cell = cells[keys[i]];
        const float distance = glm::distance(positions[i], cell.sum / static_cast<float>(cell.count));
        // The strict comparison leaves a tie with the lower vertex index.
        if (distance < cell.distance) {
            cell.distance = distance;
            cell.representative = static_cast<unsigned>(i);
        }
    }
    std::vector<unsigned> result;
    result.reserve(indices.size());
    // An incomplete triple at the end of the indices is skipped.
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const unsigned a = cells[keys[indices[t]]].representative;
        const unsigned b = cells[keys[indices[t + 1]]].representative;
        const unsigned c = cells[keys[indices[t + 2]]].representative;
        if (a != b && b != c && a != c) {
            result.insert(result.end(), {a, b, c});
        }
    }
    return result;
}

}  // namespace Vantric
