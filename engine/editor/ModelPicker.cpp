/*
 * Finds the entity under the pointer in two independent ways. PickOnScreen compares a point with
 * flat rectangles and keeps the smallest one that holds it, while Pick carries a world ray into
 * each entity's model space, tests triangles there and keeps the nearest hit. Both walk the
 * scene's whole list on each call and keep no state between calls. The helpers for quads and texts
 * give nothing for what is not shown, so the loops only have to compare areas or distances.
 */
#include "editor/ModelPicker.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

#include "render/FtFont.h"
#include "render/GraphicsEngine.h"
#include "render/Mesh2D.h"
#include "render/Model.h"
#include "scene/Entity.h"
#include "scene/SceneManager.h"
#include "scene/Transform.h"

namespace Vantric {

namespace {

// Möller–Trumbore: the ray parameter of the hit, when there is one in front.
bool RayTriangle(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& a, const glm::vec3& b,
                 const glm::vec3& c, float& t)
{
    // Below this the ray runs parallel to the triangle's plane, or the triangle has no area, and
    // the division further down would blow up. Taking the absolute value lets triangles facing
    // either way be hit.
    constexpr float epsilon = 1e-9f;
    const glm::vec3 edge1 = b - a;
    const glm::vec3 edge2 = c - a;
    const glm::vec3 p = glm::cross(direction, edge2);
    const float determinant = glm::dot(edge1, p);
    if (std::abs(determinant) < epsilon) {
        return false;
    }
    const float inverse = 1.0f / determinant;
    const glm::vec3 s = origin - a;
    // u and v are the hit's weights towards b and c; u below 0, v below 0 or u + v above 1 puts it
    // outside one of the three edges. For a (0,0,0), b (1,0,0), c (0,1,0) and a ray from
    // (0.25,0.25,2) along (0,0,-1), the determinant is 1, u and v are 0.25 and t is 2.
    const float u = glm::dot(s, p) * inverse;
    if (u < 0.0f || u > 1.0f) {
        return false;
    }
    const glm::vec3 q = glm::cross(s, edge1);
    const float v = glm::dot(direction, q) * inverse;
    if (v < 0.0f || u + v > 1.0f) {
        return false;
    }
    // Measured in lengths of `direction`, which need not be a unit vector. It is written even when
    // the hit lies behind the origin, so callers pass a scratch variable and read it only on true.
    t = glm::dot(edge2, q) * inverse;
    return t > 0.0f;
}

// A cheap rejection test: it finds the ray's point closest to the centre and compares squared
// distances, which saves a square root. From the origin along (0,0,2) with the centre at (1,0,6),
// `along` is 12 / 4 = 3, the closest point is (0,0,6) and the squared distance is 1, so a radius
// of 1.5 passes.
bool RaySphere(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& centre, float radius)
{
    const glm::vec3 toCentre = centre - origin;
    const float along = glm::dot(toCentre, direction) / glm::dot(direction, direction);
    // The clamp keeps the point on the ray: a sphere behind the origin is measured from the origin
    // itself, and one that surrounds the origin still passes.
    const glm::vec3 closest = origin + std::max(along, 0.0f) * direction;
    return glm::dot(closest - centre, closest - centre) <= radius * radius;
}

// The nearest hit on one mesh, as a parameter of the model-space ray.
bool NearestOnMesh(const Mesh& mesh, const glm::vec3& origin, const glm::vec3& direction, float& nearest)
{
    if (!mesh.visible || !mesh.vertices || !mesh.indices) {
        return false;
    }
    // A radius of zero or less skips the sphere test rather than the mesh, so such a mesh goes
    // straight to its triangles.
    if (mesh.boundsRadius > 0.0f && !RaySphere(origin, direction, mesh.boundsCentre, mesh.boundsRadius)) {
        return false;
    }
    const auto& vertices = *mesh.vertices;
    const auto& indices = *mesh.indices;
    const auto at = [&vertices](unsigned index) {
        const float* p = vertices[index].position;
        return glm::vec3(p[0], p[1], p[2]);
    };
    bool found = false;
    // Three indices make a triangle, and one or two left over at the end are ignored.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        // A triangle naming a vertex past the end is passed over before `at` reads it; the others
        // still count.
        if (indices[i] >= vertices.size() || indices[i + 1] >= vertices.size() || indices[i + 2] >= vertices.size()) {
            continue;
        }
        float t = 0.0f;
        // `nearest` is read only once `found` is set, so the caller's starting value doesn't
        // matter.
        if (RayTriangle(origin, direction, at(indices[i]), at(indices[i + 1]), at(indices[i + 2]), t) &&
            (!found || t < nearest)) {
            nearest = t;
            found = true;
        }
    }
    return found;
}

// The nearest hit on a world quad's triangles, as a parameter of the
// model-space ray.
bool NearestOnQuad(const Mesh2D& quad, const glm::vec3& origin, const glm::vec3& direction, float& nearest)
{
    const auto at = [&quad](unsigned index) {
        const Mesh2D::Vertex& v = quad.vertices[index];
        return glm::vec3(v.x, v.y, v.z);
    };
    bool found = false;
    for (std::size_t i = 0; i + 2 < quad.indices.size(); i += 3) {
        const unsigned a = quad.indices[i], b = quad.indices[i + 1], c = quad.indices[i + 2];
        // Checking the largest of the three indices covers them all.
        if (std::max({a, b, c}) >= quad.vertices.size()) {
            continue;
        }
        float t = 0.0f;
        if (RayTriangle(origin, direction, at(a), at(b), at(c), t) && (!found || t < nearest)) {
            nearest = t;
            found = true;
        }
    }
    return found;
}

// A quad the renderer draws: subscribed to its layer, not hidden, not fully
// transparent.
const Mesh2D* ShownQuad(const Entity& entity)
{
    const Mesh2D* quad = entity.GetComponent<Mesh2D>();
    // Null stands both for an entity with no quad and for one whose quad isn't drawn, so callers
    // need a single check.
    if (quad == nullptr || !quad->subscribed || quad->vertices.empty() || entity.Hidden() ||
        quad->Alpha() <= GraphicsEngine::invisibleAlpha) {
        return nullptr;
    }
    return quad;
}

// An axis-aligned box in the same units as the picked point. `low` must not exceed `high` on
// either axis, or Holds fails for every point; the edges themselves count as inside.
struct Rectangle {
    glm::vec2 low, high;
    bool Holds(const glm::vec2& point) const
    {
        return low.x <= point.x && point.x <= high.x && low.y <= point.y && point.y <= high.y;
    }
    float Area() const { return (high.x - low.x) * (high.y - low.y); }
};

// A screen quad covers its position plus or minus half its scale, as the
// buttons take the pointer.
std::optional<Rectangle> ScreenQuadRectangle(const Entity& entity)
{
    const Mesh2D* quad = ShownQuad(entity);
    const Transform* transform = entity.GetComponent<Transform>();
    if (quad == nullptr || !quad->screenSpace || transform == nullptr) {
        return std::nullopt;
    }
    const glm::vec2 centre(transform->position);
    // A negative scale mirrors the quad but covers the same area, hence the absolute value, which
    // also keeps `low` below `high`.
    const glm::vec2 half = glm::abs(glm::vec2(transform->scale)) * 0.5f;
    // A quad of no width or height shows nothing (a hover box before its
    // first text).
    if (half.x <= 0.0f || half.y <= 0.0f) {
        return std::nullopt;
    }
    return Rectangle{centre - half, centre + half};
}

// A text runs from its pen position (the first line's baseline) to the right
// by its widest line, up by most of a line and down over its other lines.
std::optional<Rectangle> TextRectangle(const Entity& entity)
{
    const FtFont* font = entity.GetComponent<FtFont>();
    if (font == nullptr || !font->render || font->text.empty() || entity.Hidden()) {
        return std::nullopt;
    }
    // The pen is the font's own offset, moved by the entity's transform if it has one; a text
    // without a transform can still be picked.
    glm::vec2 pen(font->positionOffset[0], font->positionOffset[1]);
    if (const Transform* transform = entity.GetComponent<Transform>()) {
        pen += glm::vec2(transform->position);
    }
    const float width = font->TextWidth(font->text);
    const float step = font->LineStep();
    // Counts line breaks, so a single line gives 0 and only the descent reaches below the
    // baseline.
    const auto lines = static_cast<float>(std::count(font->text.begin(), font->text.end(), '\n'));
    if (width <= 0.0f || step <= 0.0f) {
        return std::nullopt;
    }
    // Shares of a line step above and below the baseline. With a step of 0.1, the pen at height 0
    // and two line breaks, the box runs from -(2 + 0.25) * 0.1 = -0.225 up to 0.08.
    constexpr float ascent = 0.8f, descent = 0.25f;
    return Rectangle{{pen.x, pen.y - (lines + descent) * step}, {pen.x + width, pen.y + ascent * step}};
}

}  // namespace

std::shared_ptr<Entity> ModelPicker::PickOnScreen(const SceneManager& scenes, const glm::vec2& point)
{
    std::shared_ptr<Entity> best;
    float bestArea = 0.0f;
    for (const std::shared_ptr<Entity>& entity : scenes.entities) {
        // An entity may carry both a quad and a text, and each competes with its own area. The
        // strict comparison leaves the earlier entity in place when areas are equal.
        for (const std::optional<Rectangle>& shape : {ScreenQuadRectangle(*entity), TextRectangle(*entity)}) {
            if (shape && shape->Holds(point) && (!best || shape->Area() < bestArea)) {
                best = entity;
                bestArea = shape->Area();
            }
        }
    }
    return best;
}

ModelPicker::Hit ModelPicker::Pick(const SceneManager& scenes, const glm::vec3& origin, const glm::vec3& direction)
{
    Hit best;
    const float length = glm::length(direction);
    // A ray without direction hits nothing, and RaySphere would divide by its squared length.
    if (length <= 0.0f) {
        return best;
    }
    for (const std::shared_ptr<Entity>& entity : scenes.entities) {
        const Transform* transform = entity->GetComponent<Transform>();
        const Mesh2D* quad = ShownQuad(*entity);
        if (quad != nullptr && !quad->screenSpace && transform != nullptr) {
            // make_mat4 reads the sixteen numbers column by column, so the transpose turns a
            // matrix stored by rows into glm's layout. The origin goes through with w = 1 and
            // takes the translation; the direction has w = 0 and takes only rotation and scale.
            const glm::mat4 toModel = glm::inverse(glm::transpose(glm::make_mat4(transform->modelMatrix.Data())));
            float t = 0.0f;
            if (NearestOnQuad(*quad, glm::vec3(toModel * glm::vec4(origin, 1.0f)),
                              glm::vec3(toModel * glm::vec4(direction, 0.0f)), t) &&
                (!best.entity || t * length < best.distance)) {
                best.entity = entity;
                // t counts lengths of the world direction, so the product is a world distance: t =
                // 3 with a direction of length 2 is 6 units.
                best.distance = t * length;
            }
        }
        // Not an alternative to the quad above: an entity with both has each tested.
        const Model* model = entity->GetComponent<Model>();
        if (model == nullptr || transform == nullptr || !model->loaded || entity->Hidden() ||
            model->ShownColor()[3] <= GraphicsEngine::invisibleAlpha) {
            continue;
        }
        // The meshes are looked up by the file the model currently shows; without an entry there
        // is nothing to test.
        auto type = model->modelTypes.find(model->currentFileName);
        if (type == model->modelTypes.end()) {
            continue;
        }
        // The ray in model space keeps its parameter: distances compare.
        const glm::mat4 toWorld = glm::transpose(glm::make_mat4(transform->modelMatrix.Data()));
        const glm::mat4 toModel = glm::inverse(toWorld);
        // The direction is deliberately not normalised after the transform. Doing so would change
        // t by the entity's scale, and hits on differently scaled entities could no longer be
        // compared.
        const glm::vec3 localOrigin(toModel * glm::vec4(origin, 1.0f));
        const glm::vec3 localDirection(toModel * glm::vec4(direction, 0.0f));
        for (const Mesh& mesh : type->second.meshes) {
            float t = 0.0f;
            if (NearestOnMesh(mesh, localOrigin, localDirection, t) && (!best.entity || t * length < best.distance)) {
                best.entity = entity;
                best.distance = t * length;
            }
        }
    }
    return best;
}

}  // namespace Vantric
