#pragma once
// A decoded image and its GL texture, shared between the texture cache and
// every user.

namespace Vantric {

struct Texture {
    // 8-bit RGBA, rows from the top; owned by the resource manager.
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    unsigned glId = 0;
    // Role for models: 0 diffuse, 1 specular, 2 normal, 3 height, 4 emissive.
    int kind = 0;
    bool fromCache = false;
    float aspect = -1.0f;
    float inverseAspect = -1.0f;
    // Whether a model uses the texture.
    bool active = true;
};

}  // namespace Vantric
