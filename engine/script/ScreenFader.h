#pragma once
// Fades the screen to black, white or the studio logo and back, switching
// scenes (or quitting) at the moment the screen is covered.

#include <map>
#include <memory>
#include <string>

namespace Vantric {

class Entity;
class Mesh2D;

class ScreenFader {
public:
    static constexpr const char* exitTarget = "ExitGame";

    // Builds the three overlay quads: 0 black, 1 white, 2 the logo.
    ScreenFader();
    ~ScreenFader();

    // Makes the previous fade's quad transparent, then fades quad `kind` in
    // towards opaque at `speed` alpha per second. `target` is a scene file in
    // the game's level folder, "ExitGame", or empty to fade without a switch.
    // `doneFlag`, when given, is cleared now and set when the quad is opaque,
    // unless its owner has dropped it by then.
    void StartFade(const std::string& target, int kind, float speed, std::weak_ptr<bool> doneFlag = {});
    // Advances the fade by the frame time (at most 0.05 s).
    void Update();

    float Alpha(int quad) const;

    std::map<int, std::shared_ptr<Entity>> quads;
    int kind = 0;
    int state = 2;  // 0 fading in, 1 fading out, 2 idle
    float speed = 0.0f;
    std::string target;
    std::weak_ptr<bool> doneFlag;

private:
    Mesh2D* Quad(int index) const;
    void SetAlpha(int quad, float alpha);
};

}  // namespace Vantric
