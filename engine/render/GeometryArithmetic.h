#pragma once
// Brings every matrix up to date once per frame before drawing: the active
// camera's view matrix, then every transform's model matrix through the
// matrix-update list. Gives the lighting program the eye position.

#include <glm/vec3.hpp>

#include "core/CallbackMap.h"
#include "core/ISystem.h"
#include "core/Matrix4.h"
#include "scene/Transform.h"

namespace Vantric {

class Camera;
class Shader;

class GeometryArithmetic : public ISystem<GeometryArithmetic> {
public:
    GeometryArithmetic();

    bool Init() override { return true; }
    void Update() override;
    void FixedUpdate(float) override {}
    void Free() override {}

    // Row-major view matrix; `up` is used as given.
    static Matrix4 LookAt(const glm::vec3& eye, const glm::vec3& centre, const glm::vec3& up);

    // Called by a camera that is going away: the active camera falls back
    // to the fallback camera (the editor's), or to none.
    void ForgetCamera(const Camera* camera);

    // The transforms' own list, run after the camera's view.
    CallbackMap<void()>& matrixUpdates = Transform::matrixUpdates;
    Camera* activeCamera = nullptr;
    // Where the active camera falls back to when it is destroyed.
    Camera* fallbackCamera = nullptr;

private:
    void SetViewPosition(Shader& shader);

    int litSetupId = -1;
};

}  // namespace Vantric
