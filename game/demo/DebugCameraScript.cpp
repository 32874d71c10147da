/*
 * Finds the camera on the script's entity and compares it with the active one; without an owner or
 * a camera the answer is no.
 */
#include "demo/DebugCameraScript.h"

#include "render/Camera.h"
#include "render/GeometryArithmetic.h"
#include "scene/Entity.h"

using namespace Vantric;

Camera* DebugCameraScript::OwnCamera() const { return owner ? owner->GetComponent<Camera>() : nullptr; }

bool DebugCameraScript::IsMain() const
{
    return OwnCamera() != nullptr && GeometryArithmetic::GetInstance()->activeCamera == OwnCamera();
}
