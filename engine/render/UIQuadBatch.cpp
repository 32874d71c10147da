/*
 * Gathers quads as vertices and indices on the CPU and draws them together. Add places the corners
 * and either extends the last run or starts a new one. Flush creates the GL objects on first use,
 * uploads both lists, draws run by run and empties the batch. Runs hold ranges of the shared index
 * list, and indices point into the shared vertex list, so the three are cleared together. The
 * caller binds the program before Flush.
 */
#include "render/UIQuadBatch.h"

#include <GL/glew.h>

#include <cstddef>

#include "render/DrawCounter.h"

namespace Vantric {

namespace {

// Attribute locations of the UI program.
constexpr GLuint positionLocation = 0;
constexpr GLuint colourLocation = 1;
constexpr GLuint texCoordLocation = 2;

}  // namespace

UIQuadBatch::~UIQuadBatch()
{
    // Ready creates the array and both buffers together, so one nonzero id stands for all three.
    if (vertexArray != 0 && glDeleteVertexArrays != nullptr) {
        glDeleteVertexArrays(1, &vertexArray);
        const unsigned buffers[] = {vertexBuffer, indexBuffer};
        glDeleteBuffers(2, buffers);
    }
}

bool UIQuadBatch::Ready()
{
    // While GLEW has not loaded the function nothing is created, and Ready returns false.
    if (vertexArray == 0 && glGenVertexArrays != nullptr) {
        glGenVertexArrays(1, &vertexArray);
        glGenBuffers(1, &vertexBuffer);
        glGenBuffers(1, &indexBuffer);
        glBindVertexArray(vertexArray);
        // The vertex array records the element buffer binding, so it must be bound first. The
        // array buffer is instead captured by each glVertexAttribPointer call, which is why it can
        // be unbound at the end.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        const struct {
            GLuint location;
            GLint components;
            std::size_t offset;
        } attributes[] = {
            {positionLocation, 2, offsetof(Vertex, x)},
            {texCoordLocation, 2, offsetof(Vertex, u)},
            {colourLocation, 4, offsetof(Vertex, r)},
        };
        for (const auto& attribute : attributes) {
            glEnableVertexAttribArray(attribute.location);
            // With four-byte floats the stride is 32 and the offsets are 0, 8 and 16.
            glVertexAttribPointer(attribute.location, attribute.components, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                  reinterpret_cast<void*>(attribute.offset));
        }
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    return vertexArray != 0;
}

void UIQuadBatch::Add(const std::vector<Mesh2D::Vertex>& corners, const std::vector<unsigned>& triangles,
                      const Matrix4& model, const Look& look)
{
    if (corners.empty() || triangles.empty()) {
        return;
    }
    // Taken before the corners are appended: after one quad of 4 vertices, the next quad's
    // triangle 0, 1, 2 becomes 4, 5, 6.
    const auto base = static_cast<unsigned>(vertices.size());
    const Mesh2D::Vertex& first = corners.front();
    for (const Mesh2D::Vertex& corner : corners) {
        // Only x and y are kept; draw order, not depth, decides what lies on top.
        const glm::vec3 placed = model.TransformPoint({corner.x, corner.y, corner.z});
        vertices.push_back({placed.x, placed.y, corner.u, corner.v, first.r, first.g, first.b, first.a});
    }
    // Only the last run is compared. Looks A, A, B, A make three runs, since joining the last A to
    // the first would draw it beneath B.
    if (runs.empty() || !(runs.back().look == look)) {
        runs.push_back({look, static_cast<int>(indices.size()), 0});
    }
    for (const unsigned index : triangles) {
        indices.push_back(base + index);
    }
    runs.back().indexCount += static_cast<int>(triangles.size());
}

void UIQuadBatch::Clear()
{
    vertices.clear();
    indices.clear();
    runs.clear();
}

void UIQuadBatch::Upload()
{
    // Fresh stores each time, so no earlier draw from them need finish first.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Binding the vertex array brings its element buffer with it, so the next upload fills
    // indexBuffer. It stays bound for the draws in Flush.
    glBindVertexArray(vertexArray);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned)), indices.data(),
                 GL_STREAM_DRAW);
}

void UIQuadBatch::Flush()
{
    if (runs.empty() || !Ready()) {
        // Quads are dropped even when GL is not ready, so they do not pile up from one Flush to
        // the next.
        Clear();
        return;
    }
    Upload();
    glEnable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    for (const Run& run : runs) {
        glBindTexture(GL_TEXTURE_2D, run.look.texture);
        glBlendFunc(run.look.blendSource, run.look.blendDestination);
        DrawCounter::Elements(run.indexCount, run.firstIndex);
    }
    // Blending ends up off, whatever it was before the call.
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    Clear();
}

}  // namespace Vantric
