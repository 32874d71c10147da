#include "render/ParticleBatch.h"
#include "render/DrawCounter.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include <glm/common.hpp>

namespace Vantric {

namespace {

// Mesh2D's default unit quad: position and texture coordinate.
constexpr float quadVertices[] = {
    -0.5f, -0.5f, 0.0f, 0.0f, 0.0f, 0.5f, -0.5f, 0.0f, 1.0f, 0.0f,
    -0.5f, 0.5f,  0.0f, 0.0f, 1.0f, 0.5f, 0.5f,  0.0f, 1.0f, 1.0f,
};
constexpr unsigned quadIndices[] = {0, 1, 2, 2, 1, 3};

// Attribute locations of the 2D particle program.
constexpr GLuint positionLocation = 0;
constexpr GLuint texCoordLocation = 2;
constexpr GLuint centreLocation = 3;
constexpr GLuint sizeLocation = 4;
constexpr GLuint colourLocation = 5;

}  // namespace

ParticleBatch::ParticleBatch(int capacity) : capacity(capacity) { instances.reserve(static_cast<std::size_t>(capacity)); }

ParticleBatch::~ParticleBatch()
{
    if (vertexArray != 0 && glDeleteVertexArrays != nullptr) {
        glDeleteVertexArrays(1, &vertexArray);
        const unsigned buffers[] = {quadBuffer, indexBuffer, instanceBuffer};
        glDeleteBuffers(3, buffers);
    }
}

bool ParticleBatch::Ready()
{
    if (vertexArray == 0 && glGenVertexArrays != nullptr) {
        Create();
    }
    return vertexArray != 0;
}

void ParticleBatch::Create()
{
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &quadBuffer);
    glGenBuffers(1, &indexBuffer);
    glGenBuffers(1, &instanceBuffer);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof quadIndices, quadIndices, GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof quadVertices, quadVertices, GL_STATIC_DRAW);
    glEnableVertexAttribArray(positionLocation);
    glVertexAttribPointer(positionLocation, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
    glEnableVertexAttribArray(texCoordLocation);
    glVertexAttribPointer(texCoordLocation, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));

    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity * sizeof(Instance)), nullptr, GL_STREAM_DRAW);
    const struct {
        GLuint location;
        GLint components;
        std::size_t offset;
    } perInstance[] = {
        {centreLocation, 3, offsetof(Instance, centre)},
        {sizeLocation, 2, offsetof(Instance, size)},
        {colourLocation, 4, offsetof(Instance, colour)},
    };
    for (const auto& attribute : perInstance) {
        glEnableVertexAttribArray(attribute.location);
        glVertexAttribPointer(attribute.location, attribute.components, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(attribute.offset));
        glVertexAttribDivisor(attribute.location, 1);
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void ParticleBatch::Clear()
{
    instances.clear();
    low = glm::vec3(std::numeric_limits<float>::max());
    high = glm::vec3(std::numeric_limits<float>::lowest());
}

void ParticleBatch::Add(const glm::vec3& centre, const glm::vec2& size, const glm::vec4& colour)
{
    if (Count() < capacity) {
        instances.push_back({centre, size, colour});
        const glm::vec3 reach(std::max(std::abs(size.x), std::abs(size.y)));
        low = glm::min(low, centre - reach);
        high = glm::max(high, centre + reach);
    }
}

void ParticleBatch::Draw()
{
    if (instances.empty() || !Ready()) {
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // A fresh store each frame, so the last frame's draw need not finish first.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity * sizeof(Instance)), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)),
                    instances.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(vertexArray);
    DrawCounter::ElementsInstanced(6, Count());
    glBindVertexArray(0);
}

}  // namespace Vantric
