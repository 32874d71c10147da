/*
 * Lets rendering tests inspect what was drawn. A frame-end subscriber copies the back buffer into
 * one shared capture, which the pixel reader and the picture writer then use, so CaptureFrames
 * must be called and a pass run before either has anything to return. The camera helpers place a
 * view and predict where a world point lands, giving tests the coordinates to read. Timing and BMP
 * writing stand apart from the capture.
 */
#include "RenderHelpers.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <vector>

#include <GL/glew.h>

#include "EngineHarness.h"
#include "core/GameEngine.h"
#include "render/Camera.h"
#include "render/GeometryArithmetic.h"
#include "render/GraphicsEngine.h"
#include "scene/Entity.h"

namespace Vantric::Testing {

namespace {

// Pixels are four bytes each, RGBA, with the bottom row first as OpenGL delivers them. Readers
// that count y from the top must flip it.
struct Capture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;
    int subscription = -1;
};

Capture capture;

}  // namespace

void CaptureFrames()
{
    GraphicsEngine* graphics = GraphicsEngine::GetInstance();
    // A test that starts a new engine needs a new subscription.
    if (!graphics->FrameEnd.Contains(capture.subscription, 1 << 30)) {
        // Last in the frame-end list, after everything has drawn.
        graphics->FrameEnd.Subscribe(
            [] {
                const Platform::Rect client = Platform::GetClientRect(GameEngine::gameWindow);
                Capture& c = capture;
                c.width = client.Width();
                c.height = client.Height();
                c.pixels.resize(static_cast<std::size_t>(c.width * c.height * 4));
                // Framebuffer 0 is the window itself; an off-screen target left bound would be
                // read instead.
                glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
                glReadBuffer(GL_BACK);
                // Rows must be packed without padding to fit the buffer. With an alignment of 8, a
                // width of 5 would take 24 bytes a row instead of 20 and run past the end.
                glPixelStorei(GL_PACK_ALIGNMENT, 1);
                glReadPixels(0, 0, c.width, c.height, GL_RGBA, GL_UNSIGNED_BYTE, c.pixels.data());
            },
            capture.subscription, 1 << 30);
    }
}

Rgb ReadPixel(int x, int y)
{
    const Capture& c = capture;
    // Before the first capture both sizes are 0, so every position counts as outside.
    if (x < 0 || y < 0 || x >= c.width || y >= c.height) {
        return {-1, -1, -1};
    }
    // In an 800 x 600 frame, (10, 0) is in stored row 599, so its bytes start at (599 * 800 + 10)
    // * 4 = 1916840.
    const std::size_t at = static_cast<std::size_t>(((c.height - 1 - y) * c.width + x) * 4);
    return {c.pixels[at], c.pixels[at + 1], c.pixels[at + 2]};
}

Camera* ActivateTargetCamera(std::vector<std::shared_ptr<Entity>>& keep)
{
    auto entity = std::make_shared<Entity>("camera", false);
    Camera* camera = entity->AddComponent<Camera>(false);
    camera->mode = 1;
    GeometryArithmetic::GetInstance()->activeCamera = camera;
    // Holding the entity here keeps the camera alive after return, so the caller must retain the
    // list while the camera is active.
    keep.push_back(std::move(entity));
    return camera;
}

std::pair<int, int> ProjectToWindow(const Camera& camera, glm::vec3 world)
{
    const glm::vec3 v = camera.view.TransformPoint(world);
    const auto& p = camera.projection;
    // The projection is stored by columns, so a row's terms are four apart. Depth is not needed
    // and its row is skipped.
    const float x = p[0] * v.x + p[4] * v.y + p[8] * v.z + p[12];
    const float y = p[1] * v.x + p[5] * v.y + p[9] * v.z + p[13];
    const float w = p[3] * v.x + p[7] * v.y + p[11] * v.z + p[15];
    const Platform::Rect client = Platform::GetClientRect(GameEngine::gameWindow);
    // Maps -1..1 to pixels and flips y. In an 800 x 600 window, x / w = 0.5 and y / w = 0.5 give
    // (600, 150). The point must not have w = 0.
    return {static_cast<int>((x / w + 1.0f) * 0.5f * client.Width()),
            static_cast<int>((1.0f - y / w) * 0.5f * client.Height())};
}

void LookFrom(Camera& camera, glm::vec3 eye, glm::vec3 target)
{
    camera.position = glm::vec4(eye, 0.0f);
    camera.target = glm::vec4(target, 0.0f);
    camera.UpdateVectors();
}

double AverageFrameMs(EngineHarness& harness, int frames)
{
    // One untimed pass, finished on the GPU, keeps earlier queued work out of the measurement. The
    // result is divided by frames, which must be positive.
    harness.Pass(16);
    glFinish();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        harness.Pass(16);
        glFinish();
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / frames;
}

bool Near(const Rgb& actual, const Rgb& expected, int tolerance)
{
    for (int i = 0; i < 3; ++i) {
        // The limit is inclusive: with tolerance 3, 103 matches 100 and 104 does not.
        if (std::abs(actual[i] - expected[i]) > tolerance) {
            return false;
        }
    }
    return true;
}

bool SaveCapturedFrame(const std::string& path)
{
    const Capture& c = capture;
    if (c.pixels.empty()) {
        return false;
    }
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << c.width << ' ' << c.height << "\n255\n";
    for (int y = 0; y < c.height; ++y) {
        const unsigned char* row = c.pixels.data() + static_cast<std::size_t>((c.height - 1 - y) * c.width * 4);
        for (int x = 0; x < c.width; ++x) {
            // Writes three of the four bytes, dropping alpha, which PPM has no place for.
            out.write(reinterpret_cast<const char*>(row + x * 4), 3);
        }
    }
    // A stream that failed to open also fails its writes, so this one check covers both.
    return static_cast<bool>(out);
}

std::string ToString(const Rgb& colour)
{
    return "(" + std::to_string(colour[0]) + ", " + std::to_string(colour[1]) + ", " + std::to_string(colour[2]) +
           ")";
}

void WriteBmp(const std::string& path, int width, int height, Rgb (*rowColour)(int row, int height))
{
    // BMP rows are padded to a multiple of 4 bytes: a width of 5 needs 15 and gets 16.
    const int rowBytes = (width * 3 + 3) & ~3;
    const std::uint32_t imageSize = static_cast<std::uint32_t>(rowBytes * height);
    // Zero filling supplies the row padding and the header fields not set below, including 0 for
    // no compression.
    std::vector<unsigned char> data(54 + imageSize, 0);
    auto put32 = [&](int at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            data[at + i] = static_cast<unsigned char>(v >> (8 * i));
        }
    };
    data[0] = 'B';
    data[1] = 'M';
    put32(2, static_cast<std::uint32_t>(data.size()));
    // Pixels start after the 14-byte file header and the 40-byte info header.
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(width));
    put32(22, static_cast<std::uint32_t>(height));
    data[26] = 1;
    data[28] = 24;
    put32(34, imageSize);
    // BMP rows go bottom-up.
    for (int row = 0; row < height; ++row) {
        const Rgb c = rowColour(row, height);
        unsigned char* line = &data[54 + static_cast<std::size_t>((height - 1 - row) * rowBytes)];
        for (int x = 0; x < width; ++x) {
            // BMP stores blue first, so the channels are written in reverse.
            line[3 * x + 0] = static_cast<unsigned char>(c[2]);
            line[3 * x + 1] = static_cast<unsigned char>(c[1]);
            line[3 * x + 2] = static_cast<unsigned char>(c[0]);
        }
    }
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data.data()),
                                                static_cast<std::streamsize>(data.size()));
}

}  // namespace Vantric::Testing
