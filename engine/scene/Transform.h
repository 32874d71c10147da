#pragma once
// Position, rotation (Euler angles in radians about x, y, z), scale and a
// velocity value of an entity, and the row-major matrices derived from them.

#include <limits>

#include <glm/vec3.hpp>

#include "core/CallbackMap.h"
#include "core/Matrix4.h"
#include "platform/Quaternion.h"
#include "scene/Component.h"

namespace Vantric {

class Transform : public Component {
public:
    // Joins the per-frame matrix updates, which the geometry system runs.
    explicit Transform(bool editorVisible = true);
    ~Transform() override;

    // modelMatrix = T * R * S with R = Rz * Ry * Rx (x is applied first).
    // Only this transform's own fields count; the parent's do not.
    void RecomputeMatrices();

    // The physics layers use the same axis convention.
    static Quaternion EulerToQuaternion(float x, float y, float z);
    static glm::vec3 QuaternionToEuler(const Quaternion& q);

    Matrix4 translationMatrix;
    Matrix4 rotationMatrix;
    Matrix4 scaleMatrix;
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec3 scale{1.0f};
    glm::vec3 rotation{0.0f};
    float hitDistance = std::numeric_limits<float>::infinity();
    Matrix4 modelMatrix;
    std::pair<int, int> updateHandle{-1, -1};

    // Every live transform's RecomputeMatrices.
    static inline CallbackMap<void()> matrixUpdates;
};

}  // namespace Vantric
