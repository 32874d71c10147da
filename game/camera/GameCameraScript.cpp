#include "camera/GameCameraScript.h"

#include "buildings/BuildingManager.h"
#include "render/Camera.h"
#include "render/GeometryArithmetic.h"
#include "scene/Entity.h"

using namespace Vantric;

void GameCameraScript::Init()
{
    Camera* camera = owner ? owner->GetComponent<Camera>() : nullptr;
    if (camera == nullptr) {
        return;
    }
    camera->mode = 1;
    camera->position = {0.0f, 3.0f, 6.5f, 0.0f};
    camera->target = {0.0f, 1.0f, 0.0f, 0.0f};
    GeometryArithmetic::GetInstance()->activeCamera = camera;
}

void GameCameraScript::Update()
{
    if (!zoomed) {
        if (BuildingManager* buildings = BuildingManager::Peek()) {
            buildings->focusFloor = 0;
            buildings->focusColumn = 0;
        }
    }
}
