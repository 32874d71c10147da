#pragma once
// A world-space meter: a background quad and an internal bar quad drawn in
// the scene. The owning script positions and fills it.

#include <memory>

#include <glm/vec3.hpp>

#include "scene/Component.h"

namespace Vantric {

class Entity;

class Meter3D : public Component {
public:
    explicit Meter3D(bool editorVisible = true);

    // Gives the bar and the owner their transforms, pictures and world quads
    // (not drawn until something subscribes them).
    void Setup();

    std::shared_ptr<Entity> bar;
    float maxValue = 0.0f;
    glm::vec3 barScale{0.0f};
    glm::vec3 barPosition{0.0f};
};

}  // namespace Vantric
