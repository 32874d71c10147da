#pragma once
// Draws the screen-space quads of one UI layer with as few calls as their
// order allows: each quad is placed in window units on the CPU and appended
// to one streamed buffer; neighbours that share a texture and a blend mode
// form one run, drawn with one call. Runs draw in the order their quads
// were added, so overlaps look as they would drawn one by one.

#include <vector>

#include "core/Matrix4.h"
#include "render/Mesh2D.h"

namespace Vantric {

class UIQuadBatch {
public:
    // One vertex: window position x, y; texture u, v; colour r, g, b, a.
    struct Vertex {
        float x, y;
        float u, v;
        float r, g, b, a;
    };

    // What a run shares.
    struct Look {
        unsigned texture = 0;
        unsigned blendSource = 0;
        unsigned blendDestination = 0;
        bool operator==(const Look&) const = default;
    };

    struct Run {
        Look look;
        int firstIndex = 0;
        int indexCount = 0;
    };

    UIQuadBatch() = default;
    ~UIQuadBatch();
    UIQuadBatch(const UIQuadBatch&) = delete;
    UIQuadBatch& operator=(const UIQuadBatch&) = delete;

    // Appends a quad's corners placed by `model`, all in the first
    // corner's colour, and its triangles.
    void Add(const std::vector<Mesh2D::Vertex>& corners, const std::vector<unsigned>& triangles, const Matrix4& model,
             const Look& look);
    // Draws every run with the bound program and blending, then forgets
    // them; nothing happens when none was added.
    void Flush();

    const std::vector<Run>& Runs() const { return runs; }
    const std::vector<Vertex>& Vertices() const { return vertices; }
    const std::vector<unsigned>& Indices() const { return indices; }
    // Forgets what was added without drawing.
    void Clear();

private:
    bool Ready();
    void Upload();

    std::vector<Vertex> vertices;
    std::vector<unsigned> indices;
    std::vector<Run> runs;
    unsigned vertexArray = 0, vertexBuffer = 0, indexBuffer = 0;
};

}  // namespace Vantric
