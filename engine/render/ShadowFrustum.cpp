/*
 * Tests a sphere against the light's clip box one axis at a time, using matrix rows taken from the
 * column-major array, and derives the map's texel density from the x and y rows.
 */
#include "render/ShadowFrustum.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace Vantric {

ShadowFrustum::ShadowFrustum(const std::array<float, 16>& lightSpace, int mapSize)
{
    for (int row = 0; row < 3; ++row) {
        // Column-major storage puts row 1 at entries 1, 5, 9 and 13.
        rows[row] = {lightSpace[row], lightSpace[4 + row], lightSpace[8 + row], lightSpace[12 + row]};
    }
    // The map spans two units of normalised x and y across `mapSize` texels.
    const float across = std::max(glm::length(glm::vec3(rows[0])), glm::length(glm::vec3(rows[1])));
    // A row of length 0.1 and a 2048 texel map give 0.1 * 2048 * 0.5 = 102.4 texels per unit.
    texelsPerUnit = across * static_cast<float>(mapSize) * 0.5f;
}

bool ShadowFrustum::MayCover(const glm::vec3& centre, float radius) const
{
    for (const glm::vec4& row : rows) {
        const float along = glm::dot(glm::vec3(row), centre) + row.w;
        // A row's length is the change in its normalised coordinate per world unit, so it scales
        // the radius: 2 units at length 0.1 reach 0.2.
        const float reach = radius * glm::length(glm::vec3(row));
        if (along - reach > 1.0f || along + reach < -1.0f) {
            return false;
        }
    }
    return true;
}

}  // namespace Vantric
