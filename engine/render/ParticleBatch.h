#pragma once
// Draws the visible particles of one system with one instanced call: a unit
// quad shared by every instance and one streamed buffer holding each
// particle's centre, size and colour, refilled every frame in place.

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace Vantric {

class ParticleBatch {
public:
    // Room for `capacity` particles; nothing is allocated while drawing.
    explicit ParticleBatch(int capacity);
    ~ParticleBatch();
    ParticleBatch(const ParticleBatch&) = delete;
    ParticleBatch& operator=(const ParticleBatch&) = delete;

    // True once the GL objects exist (they need a current context).
    bool Ready();

    void Clear();
    // Ignored beyond the capacity.
    void Add(const glm::vec3& centre, const glm::vec2& size, const glm::vec4& colour);
    int Count() const { return static_cast<int>(instances.size()); }
    // A world box holding every quad added since the last Clear, whichever
    // way the quads face.
    const glm::vec3& Low() const { return low; }
    const glm::vec3& High() const { return high; }
    // Draws every added particle, in the order added, with the bound program,
    // texture and blending.
    void Draw();

private:
    struct Instance {
        glm::vec3 centre;
        glm::vec2 size;
        glm::vec4 colour;
    };

    void Create();

    std::vector<Instance> instances;
    glm::vec3 low{0.0f};
    glm::vec3 high{0.0f};
    int capacity = 0;
    unsigned vertexArray = 0, quadBuffer = 0, indexBuffer = 0, instanceBuffer = 0;
};

}  // namespace Vantric
