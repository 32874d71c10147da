#pragma once
// A rotation as a unit quaternion (x, y, z, w); the physics world's poses and
// the transforms share it.

namespace Vantric {

struct Quaternion {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;
};

}  // namespace Vantric
