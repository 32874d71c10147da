#pragma once
// The box a shadow map sees, from its light's orthographic light-space
// matrix: whether a caster's bounding sphere can reach the map at all, and
// how many map texels one world unit covers (which level of detail a caster
// needs for its silhouette). Default-constructed, it sees everything at
// full detail.

#include <array>
#include <limits>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace Vantric {

class ShadowFrustum {
public:
    ShadowFrustum() = default;
    // `lightSpace` column-major, as the light keeps it; the map is
    // `mapSize` texels square.
    ShadowFrustum(const std::array<float, 16>& lightSpace, int mapSize);

    // False when the sphere lies wholly outside the box, where the
    // rasterizer would clip away all of it.
    bool MayCover(const glm::vec3& centre, float radius) const;
    float TexelsPerUnit() const { return texelsPerUnit; }

private:
    // The matrix's x, y and z rows; zero rows put every point inside.
    std::array<glm::vec4, 3> rows{};
    float texelsPerUnit = std::numeric_limits<float>::max();
};

}  // namespace Vantric
