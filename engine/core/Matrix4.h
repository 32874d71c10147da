#pragma once
// A 4x4 float matrix stored row-major: element (row r, column c) is at index
// 4r + c, so a translation sits in elements 3, 7 and 11. Products are the
// mathematical ones and apply to column vectors; shaders receive these
// matrices with the transpose flag.

#include <array>

#include <glm/vec3.hpp>

namespace Vantric {

struct Matrix4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4 Identity() { return {}; }

    float& operator()(int row, int column) { return m[4 * row + column]; }
    float operator()(int row, int column) const { return m[4 * row + column]; }
    const float* Data() const { return m.data(); }

    friend Matrix4 operator*(const Matrix4& a, const Matrix4& b)
    {
        Matrix4 product;
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) {
                float sum = 0.0f;
                for (int k = 0; k < 4; ++k) {
                    sum += a(r, k) * b(k, c);
                }
                product(r, c) = sum;
            }
        }
        return product;
    }

    // The point (x, y, z, 1) transformed, without the perspective divide.
    glm::vec3 TransformPoint(const glm::vec3& p) const
    {
        return {m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3], m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7],
                m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]};
    }

    bool operator==(const Matrix4&) const = default;
};

}  // namespace Vantric
