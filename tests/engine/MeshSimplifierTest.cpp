/*
 * Builds spheres as plain vertex and index lists and checks what the clustering simplifier makes
 * of them, first directly through Cluster and then through the coarser levels a Mesh stores for
 * itself. The simplified lists index the same positions as the input, so the box and vertex-count
 * helpers can measure the full and the coarse list alike. The last test skips the geometry and
 * checks only which stored level is chosen for a given projected size.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <vector>

#include <glm/common.hpp>
#include <glm/vec3.hpp>

#include "render/MeshSimplifier.h"
#include "render/ModelManager.h"

using namespace Vantric;

namespace {

constexpr float pi = 3.14159265f;

// A unit sphere of `rings` x `segments` quads, with a seam of doubled
// vertices where the segments close, as an importer delivers one.
struct Sphere {
    // The poles are doubled as well as the seam: each pole is a whole ring of vertices at
    // practically one point.
    std::vector<glm::vec3> positions;
    std::vector<unsigned> indices;
};

// Walks rings from pole to pole and emits (rings + 1) x (segments + 1) vertices, then two
// triangles per quad except at the poles. For 24 x 48 that is 1225 vertices and 48 x 46 = 2208
// triangles.
Sphere MakeSphere(int rings, int segments)
{
    Sphere sphere;
    for (int ring = 0; ring <= rings; ++ring) {
        const float polar = pi * static_cast<float>(ring) / static_cast<float>(rings);
        for (int segment = 0; segment <= segments; ++segment) {
            const float azimuth = 2.0f * pi * static_cast<float>(segment) / static_cast<float>(segments);
            sphere.positions.emplace_back(std::sin(polar) * std::cos(azimuth), std::cos(polar),
                                          std::sin(polar) * std::sin(azimuth));
        }
    }
    // The row stride is segments + 1 because the seam vertex is stored twice; with 12 segments,
    // at(1, 0) is 13.
    const auto at = [segments](int ring, int segment) { return static_cast<unsigned>(ring * (segments + 1) + segment); };
    for (int ring = 0; ring < rings; ++ring) {
        for (int segment = 0; segment < segments; ++segment) {
            // On ring 0 both upper corners are the pole, so this triangle would have no area; the
            // test below does the same for the last ring.
            if (ring > 0) {
                sphere.indices.insert(sphere.indices.end(),
                                      {at(ring, segment), at(ring + 1, segment), at(ring, segment + 1)});
            }
            if (ring + 1 < rings) {
                sphere.indices.insert(sphere.indices.end(),
                                      {at(ring, segment + 1), at(ring + 1, segment), at(ring + 1, segment + 1)});
            }
        }
    }
    return sphere;
}

// Starts inside out so that the first point sets both corners; with an empty index list it stays
// inverted.
struct Box {
    glm::vec3 low{std::numeric_limits<float>::max()};
    glm::vec3 high{std::numeric_limits<float>::lowest()};
};

// Goes through the indices, not the positions, so vertices that a coarse list no longer refers to
// do not widen the box.
Box UsedBox(const std::vector<glm::vec3>& positions, const std::vector<unsigned>& indices)
{
    Box box;
    for (const unsigned index : indices) {
        box.low = glm::min(box.low, positions[index]);
        box.high = glm::max(box.high, positions[index]);
    }
    return box;
}

// Counts distinct indices, so seam doubles at one position count separately until clustering
// merges them.
std::size_t UsedVertices(const std::vector<unsigned>& indices)
{
    return std::set<unsigned>(indices.begin(), indices.end()).size();
}

}  // namespace

TEST(MeshSimplifier, ClusteringKeepsTheShapeWithFewerVerticesAndNoCollapsedTriangles)
{
    const Sphere sphere = MakeSphere(24, 48);
    const Box full = UsedBox(sphere.positions, sphere.indices);
    // 1223 for this sphere: at(0, 0) and at(24, 48) of the 1225 vertices belong to no triangle.
    std::size_t previous = UsedVertices(sphere.indices);
    // The sizes must stay in rising order, since each pass expects fewer vertices than the one
    // before it.
    for (const float cellSize : {0.1f, 0.25f, 0.5f}) {
        const std::vector<unsigned> coarse = MeshSimplifier::Cluster(sphere.positions, sphere.indices, cellSize);
        ASSERT_EQ(coarse.size() % 3, 0u);
        ASSERT_FALSE(coarse.empty()) << "cell " << cellSize;
        const std::size_t used = UsedVertices(coarse);
        EXPECT_LT(used, previous) << "cell " << cellSize;
        previous = used;
        for (std::size_t t = 0; t < coarse.size(); t += 3) {
            EXPECT_TRUE(coarse[t] != coarse[t + 1] && coarse[t + 1] != coarse[t + 2] && coarse[t] != coarse[t + 2])
                << "cell " << cellSize << " triangle " << t / 3;
        }
        // Every corner is an original vertex, moved by less than a cell.
        const Box box = UsedBox(sphere.positions, coarse);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_LE(box.low[axis] - full.low[axis], cellSize) << "cell " << cellSize << " axis " << axis;
            EXPECT_LE(full.high[axis] - box.high[axis], cellSize) << "cell " << cellSize << " axis " << axis;
            // A list that picks among the original vertices can shrink the box but never push it
            // outwards.
            EXPECT_GE(box.low[axis], full.low[axis]);
            EXPECT_LE(box.high[axis], full.high[axis]);
        }
    }
}

TEST(MeshSimplifier, CellsFinerThanTheMeshChangeNothing)
{
    const Sphere sphere = MakeSphere(6, 12);
    // Only the seam's doubled vertices and the poles' rings share cells.
    const std::vector<unsigned> same = MeshSimplifier::Cluster(sphere.positions, sphere.indices, 1e-4f);
    // Only the length is compared, because merging doubled vertices may renumber corners. No
    // triangle is lost: each pole triangle has just one corner on the pole.
    EXPECT_EQ(same.size(), sphere.indices.size());
    // A cell size of zero must hand the list back index for index, unlike the tiny cell above.
    EXPECT_EQ(MeshSimplifier::Cluster(sphere.positions, sphere.indices, 0.0f), sphere.indices);
    EXPECT_TRUE(MeshSimplifier::Cluster({}, {}, 0.5f).empty());
}

TEST(MeshDetail, CoarserLevelsFollowTheFullListAndShrink)
{
    const Sphere sphere = MakeSphere(48, 96);
    Mesh mesh;
    auto vertices = std::make_shared<std::vector<Mesh::Vertex>>(sphere.positions.size());
    for (std::size_t i = 0; i < sphere.positions.size(); ++i) {
        (*vertices)[i] = {};
        for (int axis = 0; axis < 3; ++axis) {
            (*vertices)[i].position[axis] = sphere.positions[i][axis];
        }
    }
    mesh.vertices = vertices;
    mesh.indices = std::make_shared<std::vector<unsigned>>(sphere.indices);
    mesh.BuildCoarserLevels();

    ASSERT_GE(mesh.coarser.size(), 2u);
    ASSERT_TRUE(mesh.coarserIndices);
    // Levels are numbered as if coarserIndices were appended to the full list, so the first one
    // starts at IndexCount(), here 96 x 94 x 3 = 27072.
    int expectedFirst = static_cast<int>(mesh.IndexCount());
    int previousCount = static_cast<int>(mesh.IndexCount());
    float previousCell = 0.0f;
    for (const Mesh::Detail& detail : mesh.coarser) {
        EXPECT_EQ(detail.firstIndex, expectedFirst);
        EXPECT_LT(detail.indexCount, previousCount);
        EXPECT_GT(detail.cellSize, previousCell);
        expectedFirst += detail.indexCount;
        previousCount = detail.indexCount;
        previousCell = detail.cellSize;
    }
    // After the loop expectedFirst is the end of the last level, so this proves that the levels
    // fill coarserIndices without a gap or a leftover.
    EXPECT_EQ(static_cast<std::size_t>(expectedFirst), mesh.IndexCount() + mesh.coarserIndices->size());

    Mesh tiny;
    tiny.vertices = vertices;
    // Thirty indices make ten triangles; the vertex array is still the large sphere's, so the
    // triangle count must decide.
    tiny.indices = std::make_shared<std::vector<unsigned>>(sphere.indices.begin(), sphere.indices.begin() + 30);
    tiny.BuildCoarserLevels();
    EXPECT_TRUE(tiny.coarser.empty()) << "a mesh of a few triangles is always drawn whole";
}

// The coarsest level whose cells stay within the pixel budget.
TEST(MeshDetail, RangeFollowsTheProjectedCellSize)
{
    Mesh mesh;
    // The zeros are never looked up; only the count of 600 matters, and the first level begins
    // right behind it.
    mesh.indices = std::make_shared<std::vector<unsigned>>(600, 0u);
    mesh.coarser = {{600, 300, 0.01f}, {900, 120, 0.04f}};
    const float budget = Mesh::maxCellPixels;
    // A level fits when cellSize x pixelsPerUnit is at most the budget. At budget / 0.01 the 0.01
    // cells just fit while the 0.04 cells project to four times the budget; one percent more and
    // the full list is used.
    const struct {
        float pixelsPerUnit;
        int firstIndex;
        int indexCount;
    } cases[] = {
        {std::numeric_limits<float>::max(), 0, 600},  // at or behind the near plane
        {budget / 0.01f * 1.01f, 0, 600},             // close: whole
        {budget / 0.01f, 600, 300},                   // finest cells just within
        {budget / 0.04f * 1.01f, 600, 300},
        {budget / 0.04f, 900, 120},                   // far: coarsest
        {0.0f, 900, 120},
    };
    for (const auto& c : cases) {
        const Mesh::IndexRange range = mesh.RangeFor(c.pixelsPerUnit);
        EXPECT_EQ(range.firstIndex, c.firstIndex) << c.pixelsPerUnit;
        EXPECT_EQ(range.indexCount, c.indexCount) << c.pixelsPerUnit;
    }
    mesh.coarser.clear();
    EXPECT_EQ(mesh.RangeFor(0.0f).indexCount, 600);
}
