#pragma once
// Issues the renderer's draw calls and counts them with the vertices they
// submit, so a frame's cost can be told apart from its content. The counts
// of the last finished frame stay readable while the next is drawn.

#include <cstdint>

namespace Vantric {

class DrawCounter {
public:
    struct Totals {
        std::uint64_t calls = 0;
        std::uint64_t vertices = 0;
    };

    // Triangles from the bound vertex array's unsigned int indices,
    // starting at index `firstIndex`.
    static void Elements(int indexCount, int firstIndex = 0);
    // Instanced triangles from the bound vertex array's unsigned int indices.
    static void ElementsInstanced(int indexCount, int instances);
    // Triangles from the bound vertex array's vertices, in order.
    static void Arrays(int vertexCount);

    // Closes the frame in progress: its totals become LastFrame().
    static void EndFrame();
    static Totals LastFrame() { return lastFrame; }

private:
    static void Count(std::uint64_t vertices);

    static Totals current;
    static Totals lastFrame;
};

}  // namespace Vantric
