#pragma once
// Reading back what the window shows, for rendering tests.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

namespace Vantric {
class Camera;
class Entity;
}  // namespace Vantric

namespace Vantric::Testing {

class EngineHarness;

// Makes a camera in target mode the active camera; its entity is kept in `keep`.
Camera* ActivateTargetCamera(std::vector<std::shared_ptr<Entity>>& keep);

// The window pixel (x, y from the top) where a world point appears.
std::pair<int, int> ProjectToWindow(const Camera& camera, glm::vec3 world);

// Puts a target-mode camera at `eye`, looking at `target`.
void LookFrom(Camera& camera, glm::vec3 eye, glm::vec3 target);

using Rgb = std::array<int, 3>;

// From now on every frame's picture is read back just before it is presented.
void CaptureFrames();

// The colour of client pixel (x, y), y from the top, in the last captured
// frame; (-1, -1, -1) outside it.
Rgb ReadPixel(int x, int y);

// True when every channel is within `tolerance` of the expected value.
bool Near(const Rgb& actual, const Rgb& expected, int tolerance = 3);

std::string ToString(const Rgb& colour);

// Writes the last captured frame as a binary PPM (top row first); false if
// nothing was captured or the file cannot be written.
bool SaveCapturedFrame(const std::string& path);

// Average wall-clock milliseconds of one main-loop pass over `frames`
// passes, waiting for the GPU after each (benchmarks).
double AverageFrameMs(EngineHarness& harness, int frames);

// Writes a 24-bit BMP of `width` x `height` whose rows come from `rowColour`
// (row 0 is the top of the picture).
void WriteBmp(const std::string& path, int width, int height, Rgb (*rowColour)(int row, int height));

}  // namespace Vantric::Testing
