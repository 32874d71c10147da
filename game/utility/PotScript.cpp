/*
 * Works out the camera's angles from its position, then copies its yaw to the pot each Update; the
 * camera holds degrees, the transform radians.
 */
#include "utility/PotScript.h"

#include <cmath>

#include <glm/glm.hpp>

#include "render/Camera.h"
#include "render/GeometryArithmetic.h"
#include "scene/Entity.h"
#include "scene/Transform.h"

using namespace Vantric;

void PotScript::Init()
{
    Camera* camera = GeometryArithmetic::GetInstance()->activeCamera;
    if (camera == nullptr) {
        return;
    }
    const glm::vec3 position(camera->position);
    const float distance = glm::length(position);
    // A camera at the origin would divide by zero, so its pitch is kept.
    if (distance > 0.0f) {
        camera->pitch = glm::degrees(std::asin(position.y / distance));
    }
    // Measured from +z towards +x: a camera at (5, 0, 0) gets 90 degrees.
    camera->yaw = glm::degrees(std::atan2(position.x, position.z));
}

void PotScript::Update()
{
    if (const Camera* camera = GeometryArithmetic::GetInstance()->activeCamera) {
        owner->GetComponent<Transform>()->rotation.y = glm::radians(camera->yaw);
    }
}

void PotScript::Exit() { owner->GetComponent<Transform>()->rotation.y = 0.0f; }
