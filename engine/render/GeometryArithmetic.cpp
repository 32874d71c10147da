/*
 * Computes the active camera's view matrix and hands its position to the lighting shader as
 * viewPos. Update writes the view before it runs the matrix-update list, so callbacks there find
 * this frame's view. The constructor's subscription makes GraphicsEngine call SetViewPosition
 * during its lit setup, with the lighting program bound.
 */
#include "render/GeometryArithmetic.h"

#include <glm/geometric.hpp>

#include "render/Camera.h"
#include "render/GraphicsEngine.h"

namespace Vantric {

GeometryArithmetic::GeometryArithmetic() : ISystem({.init = 2, .update = 4, .free = 2})
{
    GraphicsEngine::GetInstance()->LitSetup.Subscribe([this](Shader& shader) { SetViewPosition(shader); },
                                                      litSetupId);
}

void GeometryArithmetic::Update()
{
    if (activeCamera != nullptr) {
        Camera& camera = *activeCamera;
        const glm::vec3 position(camera.position);
        if (camera.mode == 1) {
            camera.UpdateVectors();
            camera.view = LookAt(position, glm::vec3(camera.target), glm::vec3(camera.up));
        } else {
            camera.view = LookAt(position, position + glm::vec3(camera.front), glm::vec3(camera.up));
        }
    }
    matrixUpdates.Invoke();
}

// x comes from the world's y axis, not from `up`. For eye (0, 0, 5) and centre at the origin, z is
// (0, 0, 1), x is (1, 0, 0) and the translation puts the origin at z = -5, in front of the eye.
// eye and centre must differ, or z has no direction.
Matrix4 GeometryArithmetic::LookAt(const glm::vec3& eye, const glm::vec3& centre, const glm::vec3& up)
{
    const glm::vec3 z = glm::normalize(eye - centre);
    glm::vec3 x = glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), z);
    // Looking straight up or down: any horizontal x completes the frame.
    x = glm::dot(x, x) > 0.0f ? glm::normalize(x) : glm::vec3(1.0f, 0.0f, 0.0f);

    Matrix4 rotation;
    const glm::vec3 rows[3] = {x, up, z};
    for (int r = 0; r < 3; ++r) {
        rotation(r, 0) = rows[r].x;
        rotation(r, 1) = rows[r].y;
        rotation(r, 2) = rows[r].z;
        rotation(r, 3) = 0.0f;
    }
    Matrix4 translation;
    translation(0, 3) = -eye.x;
    translation(1, 3) = -eye.y;
    translation(2, 3) = -eye.z;
    return rotation * translation;
}

void GeometryArithmetic::ForgetCamera(const Camera* camera)
{
    // The fallback is cleared first, so an active camera that is also the fallback ends as null,
    // not as a dangling pointer.
    if (fallbackCamera == camera) {
        fallbackCamera = nullptr;
    }
    if (activeCamera == camera) {
        activeCamera = fallbackCamera;
    }
}

void GeometryArithmetic::SetViewPosition(Shader& shader)
{
    if (activeCamera != nullptr) {
        shader.SetVec3("viewPos", activeCamera->position.x, activeCamera->position.y, activeCamera->position.z);
    }
}

}  // namespace Vantric
