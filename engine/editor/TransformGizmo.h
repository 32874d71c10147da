#pragma once
// A transform gizmo drawn over the scene: arrows to translate, rings to
// rotate and box-ended handles to scale along one axis. Handles are
// hit-tested on screen with the camera's view and projection; dragging one
// changes the model matrix it is given.

#include <array>
#include <utility>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

struct ImDrawList;

namespace Vantric {

class TransformGizmo {
public:
    enum class Operation { Translate = 0, Rotate = 1, Scale = 2 };
    enum class Space { Local = 0, World = 1 };

    // Handle size on screen, pixels; pointer distance that still hits.
    static constexpr float handlePixels = 100.0f;
    static constexpr float hitPixels = 8.0f;
    static constexpr int ringSegments = 48;

    struct Camera {
        glm::mat4 view;
        glm::mat4 projection;
        glm::vec2 viewportOrigin;
        glm::vec2 viewportSize;
    };
    struct Pointer {
        glm::vec2 position;
        bool down = false;
        // False while something else has the pointer: no new drag starts.
        bool available = true;
    };

    // Updates hover and drag; true while a handle is dragged, during which
    // `model` follows the pointer.
    bool Manipulate(const Camera& camera, Operation operation, Space space, const Pointer& pointer, glm::mat4& model);
    void Draw(ImDrawList& drawList) const;
    // Drops a drag in progress (the manipulated entity went away).
    void Cancel();

    bool IsOver() const { return hoveredAxis >= 0; }
    bool IsUsing() const { return activeAxis >= 0; }
    int HoveredAxis() const { return hoveredAxis; }

    // Euler angles (x, y, z) of a matrix whose rotation is Rz * Ry * Rx,
    // read after normalising its columns.
    static glm::vec3 EulerAngles(const glm::mat4& model);
    // The length of each of the matrix's first three columns.
    static glm::vec3 ColumnScale(const glm::mat4& model);

private:
    glm::vec2 ToScreen(const glm::vec3& world) const;
    // Origin and direction of the ray under a screen point.
    std::pair<glm::vec3, glm::vec3> RayAt(const glm::vec2& screen) const;
    // Parameter along the axis line closest to the pointer's ray.
    bool AxisParameter(const glm::vec3& axis, const glm::vec2& screen, float& s) const;
    bool PlanePoint(const glm::vec3& normal, const glm::vec2& screen, glm::vec3& point) const;
    void BuildHandles(const glm::mat4& model, Space space);
    int HitTest(const glm::vec2& screen) const;
    void Drag(const glm::vec2& screen, glm::mat4& model) const;

    Camera camera{};
    Operation operation = Operation::Translate;
    glm::vec3 origin{0.0f};
    std::array<glm::vec3, 3> axes{};
    float length = 1.0f;
    glm::vec2 screenOrigin{0.0f};
    std::array<glm::vec2, 3> screenEnds{};
    std::array<std::vector<glm::vec2>, 3> rings;

    int hoveredAxis = -1;
    int activeAxis = -1;
    bool wasDown = false;
    glm::mat4 startModel{1.0f};
    glm::vec3 startAxis{0.0f};
    float startParameter = 0.0f;
    glm::vec3 startVector{0.0f};
};

}  // namespace Vantric
