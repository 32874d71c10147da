#pragma once
// Picking in the editor's view by what is drawn: the triangles of the shown
// meshes of every visible model and of every shown world quad, and the
// rectangles of shown screen quads and texts, so a model without a collider
// can be clicked and an entity that is hidden or fully transparent never is.

#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Vantric {

class Entity;
class SceneManager;

class ModelPicker {
public:
    struct Hit {
        std::shared_ptr<Entity> entity;
        // Along the ray, in world units from its origin.
        float distance = 0.0f;
    };

    // The nearest model hit by the ray from `origin` along `direction` (any
    // length); no entity when none is.
    static Hit Pick(const SceneManager& scenes, const glm::vec3& origin, const glm::vec3& direction);

    // The shown screen quad or text whose rectangle holds the point (in
    // fractions of the window from its centre, y up); of several, the
    // smallest, which is the one drawn over the others in every screen the
    // game lays out. No entity when none does.
    static std::shared_ptr<Entity> PickOnScreen(const SceneManager& scenes, const glm::vec2& point);
};

}  // namespace Vantric
