/*
 * Wraps the OpenGL triangle draws so that each also adds to static running totals, which EndFrame
 * publishes and resets.
 */
#include "render/DrawCounter.h"

#include <GL/glew.h>

#include <cstddef>

namespace Vantric {

DrawCounter::Totals DrawCounter::current;
DrawCounter::Totals DrawCounter::lastFrame;

void DrawCounter::Count(std::uint64_t vertices)
{
    ++current.calls;
    current.vertices += vertices;
}

void DrawCounter::Elements(int indexCount, int firstIndex)
{
    // The offset is in bytes: firstIndex 6 starts at byte 24.
    glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<std::size_t>(firstIndex) * sizeof(unsigned)));
    Count(static_cast<std::uint64_t>(indexCount));
}

void DrawCounter::ElementsInstanced(int indexCount, int instances)
{
    glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr, instances);
    // Widened before multiplying, so a large product does not overflow int; 36 indices in 10
    // instances count as 360.
    Count(static_cast<std::uint64_t>(indexCount) * static_cast<std::uint64_t>(instances));
}

void DrawCounter::Arrays(int vertexCount)
{
    glDrawArrays(GL_TRIANGLES, 0, vertexCount);
    Count(static_cast<std::uint64_t>(vertexCount));
}

void DrawCounter::EndFrame()
{
    lastFrame = current;
    current = {};
}

}  // namespace Vantric
