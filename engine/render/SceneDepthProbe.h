#pragma once
// Reads the scene's depth at one watched pixel without waiting for the
// renderer: the read is queued into a pixel buffer once a frame's scene is
// drawn and collected when the driver reports it done, a frame or so later.

namespace Vantric {

class SceneDepthProbe {
public:
    SceneDepthProbe() = default;
    ~SceneDepthProbe();
    SceneDepthProbe(const SceneDepthProbe&) = delete;
    SceneDepthProbe& operator=(const SceneDepthProbe&) = delete;

    // Watches target pixel (x, y) from now on and returns the latest depth
    // read: at this pixel once a queued read of it is done, until then at
    // the pixel watched before. Only the very first call reads at once.
    float Watch(unsigned framebuffer, int x, int y);
    // Queues the read of the watched pixel; called once the scene is drawn.
    void QueueRead(unsigned framebuffer);

    // glReadPixels of one depth value into `destination` (a client pointer,
    // or an offset into the bound pixel buffer); the read framebuffer
    // binding is kept.
    static void ReadPixel(unsigned framebuffer, int x, int y, void* destination);

private:
    // Takes the queued read's value if the driver has finished it.
    void Collect();
    unsigned buffer = 0;
    void* fence = nullptr;
    bool watching = false;
    int watchX = 0, watchY = 0;
    bool known = false;
    float depth = 1.0f;
};

}  // namespace Vantric
