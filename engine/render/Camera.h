#pragma once
// A viewpoint with its orientation vectors, a view matrix and two
// perspective projections. The active camera (held by GeometryArithmetic)
// is the one every draw reads. A camera does not follow its entity's
// transform: scripts move it by writing its fields and calling UpdateVectors.

#include <array>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "core/Matrix4.h"
#include "scene/Component.h"

namespace Vantric {

class Camera : public Component {
public:
    explicit Camera(bool editorVisible = true);
    ~Camera() override;

    // Recomputes front (free look), right and up.
    void UpdateVectors();

    int mode = 2;  // 0 free look, 1 target, 2 target on change
    float yaw = -90.0f;
    float pitch = 0.0f;
    float fieldOfView = 45.0f;
    float nearPlane = 0.1f;
    float farPlane = 100.0f;
    glm::vec4 target{0.0f};
    glm::vec4 lastTargetDirection{0.0f};
    glm::vec4 up{0.0f};
    glm::vec4 worldUp{0.0f, 1.0f, 0.0f, 0.0f};
    glm::vec4 right{0.0f};
    glm::vec4 position{0.0f, 0.0f, 1.5f, 0.0f};
    glm::vec4 front{0.0f, 0.0f, -1.0f, 0.0f};
    // Row-major.
    Matrix4 view;
    // Column-major, as the programs take them.
    std::array<float, 16> projection{};
    std::array<float, 16> squareProjection{};

    // False when a world-space sphere lies wholly outside the view volume.
    bool SphereInView(const glm::vec3& centre, float radius) const;
    // The screen rectangle (normalised device x, y: low corner, high corner)
    // a world box covers, clamped to the screen; false when part of the box
    // lies at or behind the near plane, where it may cover any pixel.
    bool ScreenBounds(const glm::vec3& low, const glm::vec3& high, glm::vec4& bounds) const;

    // The column-major perspective for a vertical field of view in degrees.
    static std::array<float, 16> Perspective(float fieldOfView, float aspect, float nearPlane, float farPlane);
};

}  // namespace Vantric
