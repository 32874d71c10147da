#pragma once
// Picking in the editor's view by what is drawn: the triangles of the shown
// meshes of every visible model, so a model without a collider can be
// clicked and a model that is hidden or fully transparent never is.

#include <memory>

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
};

}  // namespace Vantric
