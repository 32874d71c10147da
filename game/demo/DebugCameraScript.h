#pragma once
// What the sample scene's two cameras share: the camera on their entity and
// whether it is the one the scene is seen through.

#include "script/Script.h"

namespace Vantric {
class Camera;
}

class DebugCameraScript : public Vantric::Script {
public:
    DebugCameraScript() : Script(false) {}

protected:
    Vantric::Camera* OwnCamera() const;
    bool IsMain() const;
};
