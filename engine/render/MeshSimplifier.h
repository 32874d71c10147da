#pragma once
// Coarser versions of a triangle mesh for drawing it small, by vertex
// clustering: the mesh's box is cut into cubic cells, every vertex of a cell
// is replaced by the one of them nearest the cell's average, and triangles
// that collapse are dropped. The result indexes the original vertices, so
// a coarse level shares the vertex buffer (and bone weights) of the full one.

#include <vector>

#include <glm/vec3.hpp>

namespace Vantric {

class MeshSimplifier {
public:
    // Triangles of `indices` over `positions` clustered in cells of
    // `cellSize` (model units); no triangle of the result repeats a vertex.
    static std::vector<unsigned> Cluster(const std::vector<glm::vec3>& positions, const std::vector<unsigned>& indices,
                                         float cellSize);
};

}  // namespace Vantric
