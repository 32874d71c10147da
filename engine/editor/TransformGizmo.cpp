/*
 * Turns pointer movement into changes of a model matrix along one axis and draws the handles for
 * it. Manipulate takes in the camera, rebuilds the handles and picks the hovered axis; HitTest and
 * Draw work from that stored result, so Draw shows the state of the last Manipulate call. A press
 * on a handle saves the matrix, the axis and where the pointer met it. Later frames compute the
 * matrix from those saved values, not from the previous frame, so rounding errors do not add up.
 */
#include "editor/TransformGizmo.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include "imgui.h"

namespace Vantric {

namespace {

constexpr std::array<ImU32, 3> axisColours{IM_COL32(220, 50, 50, 255), IM_COL32(50, 190, 50, 255),
                                           IM_COL32(60, 90, 230, 255)};
constexpr ImU32 highlight = IM_COL32(255, 210, 0, 255);
// Scaling stops here, because a column of length zero has no direction left from which RotationOf
// could recover the axis.
constexpr float minimumScale = 0.001f;

float DistanceToSegment(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b)
{
    const glm::vec2 ab = b - a;
    const float lengthSquared = glm::dot(ab, ab);
    // Clamping keeps the nearest point between the ends; when both ends coincide, t is 0 and the
    // result is the distance to a.
    const float t = lengthSquared > 0.0f ? std::clamp(glm::dot(p - a, ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + t * ab));
}

ImVec2 Im(const glm::vec2& v) { return ImVec2(v.x, v.y); }

glm::mat4 RotationOf(const glm::mat4& model)
{
    glm::mat4 rotation(1.0f);
    for (int c = 0; c < 3; ++c) {
        const glm::vec3 column(model[c]);
        const float length = glm::length(column);
        // A column of length zero stays zero instead of being divided into NaN.
        rotation[c] = glm::vec4(length > 0.0f ? column / length : column, 0.0f);
    }
    return rotation;
}

glm::mat4 Compose(const glm::vec3& position, const glm::mat4& rotation, const glm::vec3& scale)
{
    glm::mat4 model = rotation * glm::scale(glm::mat4(1.0f), scale);
    // Written after the product, so neither rotation nor scale affects the position.
    model[3] = glm::vec4(position, 1.0f);
    return model;
}

}  // namespace

glm::vec3 TransformGizmo::EulerAngles(const glm::mat4& model)
{
    const glm::mat4 m = RotationOf(model);
    // For Rz * Ry * Rx, m[0][2] is minus the sine of the y angle. Rounding can push it slightly
    // past 1, where asin would return NaN, hence the clamp. The angles are in radians.
    return {std::atan2(m[1][2], m[2][2]), std::asin(std::clamp(-m[0][2], -1.0f, 1.0f)), std::atan2(m[0][1], m[0][0])};
}

glm::vec3 TransformGizmo::ColumnScale(const glm::mat4& model)
{
    return {glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])), glm::length(glm::vec3(model[2]))};
}

glm::vec2 TransformGizmo::ToScreen(const glm::vec3& world) const
{
    const glm::vec4 clip = camera.projection * camera.view * glm::vec4(world, 1.0f);
    // Keeps the division finite for a point in the plane of the camera itself.
    const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    const glm::vec2 ndc(clip.x / w, clip.y / w);
    // Screen y grows downwards while ndc y grows upwards, so ndc.y = 1 lands on the viewport's top
    // edge.
    return {camera.viewportOrigin.x + (ndc.x + 1.0f) * 0.5f * camera.viewportSize.x,
            camera.viewportOrigin.y + (1.0f - ndc.y) * 0.5f * camera.viewportSize.y};
}

std::pair<glm::vec3, glm::vec3> TransformGizmo::RayAt(const glm::vec2& screen) const
{
    const glm::vec2 ndc((screen.x - camera.viewportOrigin.x) / camera.viewportSize.x * 2.0f - 1.0f,
                        1.0f - (screen.y - camera.viewportOrigin.y) / camera.viewportSize.y * 2.0f);
    const glm::mat4 inverse = glm::inverse(camera.projection * camera.view);
    // Unprojects the pointer at both ends of the depth range, -1 and 1; dividing by w undoes the
    // perspective before the two points are subtracted.
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    return {glm::vec3(nearPoint), glm::normalize(glm::vec3(farPoint - nearPoint))};
}

bool TransformGizmo::AxisParameter(const glm::vec3& axis, const glm::vec2& screen, float& s) const
{
    const auto [rayOrigin, direction] = RayAt(screen);
    const glm::vec3 w0 = origin - rayOrigin;
    const float b = glm::dot(axis, direction);
    // The closest approach of two lines with unit directions, so axis must be normalised. The
    // denominator is the squared sine of the angle between them and nears zero when the ray runs
    // along the axis, where no single closest point exists. Example: origin at zero, axis (1,0,0)
    // and a ray from (3,0,5) along (0,0,-1) give b = 0 and s = 3.
    const float denominator = 1.0f - b * b;
    if (std::abs(denominator) < 1e-6f) {
        return false;
    }
    s = (b * glm::dot(direction, w0) - glm::dot(axis, w0)) / denominator;
    return true;
}

bool TransformGizmo::PlanePoint(const glm::vec3& normal, const glm::vec2& screen, glm::vec3& point) const
{
    const auto [rayOrigin, direction] = RayAt(screen);
    const float facing = glm::dot(direction, normal);
    // A ray parallel to the plane never meets it at a single point.
    if (std::abs(facing) < 1e-6f) {
        return false;
    }
    point = rayOrigin + direction * (glm::dot(origin - rayOrigin, normal) / facing);
    return true;
}

void TransformGizmo::BuildHandles(const glm::mat4& model, Space space)
{
    origin = glm::vec3(model[3]);
    const glm::mat4 rotation = RotationOf(model);
    // Scaling uses the model's own axes even in world space, since Compose scales before it
    // rotates; scaling a turned model along a world axis would need a shear.
    const bool local = space == Space::Local || operation == Operation::Scale;
    for (int i = 0; i < 3; ++i) {
        axes[i] = local ? glm::vec3(rotation[i]) : glm::vec3(i == 0, i == 1, i == 2);
    }
    // A constant size on screen: the pixels one unit along the camera's right
    // vector covers at the origin's depth.
    const glm::vec3 cameraRight(camera.view[0][0], camera.view[1][0], camera.view[2][0]);
    const float pixelsPerUnit = glm::length(ToScreen(origin + cameraRight) - ToScreen(origin));
    // If one unit covers 50 pixels, the handle becomes 100 / 50 = 2 units long.
    length = pixelsPerUnit > 1e-4f ? handlePixels / pixelsPerUnit : 1.0f;

    screenOrigin = ToScreen(origin);
    for (int i = 0; i < 3; ++i) {
        screenEnds[i] = ToScreen(origin + axes[i] * length);
        rings[i].clear();
        if (operation != Operation::Rotate) {
            continue;
        }
        // The other two axes span the ring's plane: for i = 1 they are axes 2 and 0.
        const glm::vec3 u = axes[(i + 1) % 3];
        const glm::vec3 v = axes[(i + 2) % 3];
        // The last step repeats the first point, which closes the ring, as Draw uses an open
        // polyline.
        for (int k = 0; k <= ringSegments; ++k) {
            const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(k) / ringSegments;
            rings[i].push_back(ToScreen(origin + length * (std::cos(a) * u + std::sin(a) * v)));
        }
    }
}

int TransformGizmo::HitTest(const glm::vec2& screen) const
{
    int best = -1;
    float bestDistance = hitPixels;
    for (int i = 0; i < 3; ++i) {
        // Starts out of reach, so an axis whose handle is not tested cannot win.
        float distance = bestDistance + 1.0f;
        if (operation == Operation::Rotate) {
            for (std::size_t k = 1; k < rings[i].size(); ++k) {
                distance = std::min(distance, DistanceToSegment(screen, rings[i][k - 1], rings[i][k]));
            }
        } else if (glm::length(screenEnds[i] - screenOrigin) > 2.0f) {
            // A handle of two pixels or less points almost at the camera and is not offered for
            // dragging.
            distance = DistanceToSegment(screen, screenOrigin, screenEnds[i]);
        }
        // A strict comparison: at equal distance the lower axis wins, and a pointer exactly
        // hitPixels away misses.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

// When the pointer's ray gives no usable answer, model stays as the caller passed it.
void TransformGizmo::Drag(const glm::vec2& screen, glm::mat4& model) const
{
    const glm::vec3 startPosition(startModel[3]);
    const glm::mat4 startRotation = RotationOf(startModel);
    const glm::vec3 startScale = ColumnScale(startModel);
    switch (operation) {
    case Operation::Translate: {
        float s = 0.0f;
        if (AxisParameter(startAxis, screen, s)) {
            // Only the difference counts, so the model does not jump to the pointer: grabbed at
            // 0.8 and now at 1.3, it moves by 0.5.
            model = Compose(startPosition + startAxis * (s - startParameter), startRotation, startScale);
        }
        break;
    }
    case Operation::Rotate: {
        glm::vec3 point;
        if (!PlanePoint(startAxis, screen, point) || glm::length(point - startPosition) < 1e-6f) {
            break;
        }
        const glm::vec3 now = glm::normalize(point - startPosition);
        // The cross product along the axis gives the sine and the dot product the cosine, so atan2
        // yields a signed angle between -pi and pi.
        const float angle =
            std::atan2(glm::dot(glm::cross(startVector, now), startAxis), glm::dot(startVector, now));
        // The turn is multiplied on the left because startAxis is in world coordinates, in local
        // space too.
        model = Compose(startPosition, glm::rotate(glm::mat4(1.0f), angle, startAxis) * startRotation, startScale);
        break;
    }
    case Operation::Scale: {
        float s = 0.0f;
        if (AxisParameter(startAxis, screen, s)) {
            glm::vec3 scale = startScale;
            // Relative to the handle's length: start scale 2, length 1.5 and a movement of 0.75
            // give 2 * (1 + 0.5) = 3.
            scale[activeAxis] = std::max(startScale[activeAxis] * (1.0f + (s - startParameter) / length), minimumScale);
            model = Compose(startPosition, startRotation, scale);
        }
        break;
    }
    }
}

bool TransformGizmo::Manipulate(const Camera& view, Operation op, Space space, const Pointer& pointer,
                                glm::mat4& model)
{
    camera = view;
    // The operation is fixed during a drag, because the saved start values have a meaning only for
    // the operation that took them.
    if (!IsUsing()) {
        operation = op;
    }
    // During a drag the handles stay at the starting pose. Built from the moving model, origin
    // would shift, and new parameters could not be compared with startParameter.
    BuildHandles(IsUsing() ? startModel : model, space);
    // True only on the frame the button goes down, so moving onto a handle with the button already
    // held starts nothing.
    const bool pressed = pointer.down && !wasDown;
    wasDown = pointer.down;

    if (IsUsing() && !pointer.down) {
        activeAxis = -1;
    }
    hoveredAxis = IsUsing() ? activeAxis : (pointer.available ? HitTest(pointer.position) : -1);
    if (!IsUsing() && pressed && hoveredAxis >= 0) {
        startModel = model;
        startAxis = axes[hoveredAxis];
        bool started = true;
        if (operation == Operation::Rotate) {
            glm::vec3 point;
            started = PlanePoint(startAxis, pointer.position, point) && glm::length(point - origin) > 1e-6f;
            if (started) {
                startVector = glm::normalize(point - origin);
            }
        } else {
            started = AxisParameter(startAxis, pointer.position, startParameter);
        }
        // Without a start point on the axis or plane there is nothing to measure from, and the
        // gizmo stays idle.
        activeAxis = started ? hoveredAxis : -1;
    }
    if (!IsUsing()) {
        return false;
    }
    Drag(pointer.position, model);
    return true;
}

// wasDown is kept, so a button still held cannot begin another drag until it is released and
// pressed again.
void TransformGizmo::Cancel()
{
    activeAxis = -1;
    hoveredAxis = -1;
}

void TransformGizmo::Draw(ImDrawList& drawList) const
{
    for (int i = 0; i < 3; ++i) {
        const ImU32 colour = i == hoveredAxis ? highlight : axisColours[i];
        switch (operation) {
        case Operation::Rotate:
            // The cast relies on both vector types being two floats, x then y.
            drawList.AddPolyline(reinterpret_cast<const ImVec2*>(rings[i].data()), static_cast<int>(rings[i].size()),
                                 colour, ImDrawFlags_None, 2.5f);
            break;
        case Operation::Translate: {
            drawList.AddLine(Im(screenOrigin), Im(screenEnds[i]), colour, 3.0f);
            const glm::vec2 along = screenEnds[i] - screenOrigin;
            // A direction cannot be taken reliably from an almost empty vector, so the arrow head
            // is left out.
            if (glm::length(along) > 2.0f) {
                const glm::vec2 dir = glm::normalize(along);
                const glm::vec2 side(-dir.y, dir.x);
                const glm::vec2 tip = screenEnds[i] + dir * 14.0f;
                drawList.AddTriangleFilled(Im(tip), Im(screenEnds[i] + side * 6.0f), Im(screenEnds[i] - side * 6.0f),
                                           colour);
            }
            break;
        }
        case Operation::Scale:
            drawList.AddLine(Im(screenOrigin), Im(screenEnds[i]), colour, 3.0f);
            drawList.AddRectFilled(Im(screenEnds[i] - glm::vec2(6.0f)), Im(screenEnds[i] + glm::vec2(6.0f)), colour);
            break;
        }
    }
    drawList.AddCircleFilled(Im(screenOrigin), 4.0f, IM_COL32(255, 255, 255, 255));
}

}  // namespace Vantric
