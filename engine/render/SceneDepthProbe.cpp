/*
 * Keeps at most one depth read in flight. QueueRead starts a one-pixel copy into the pixel buffer
 * and sets a fence; Collect, which both QueueRead and Watch run first, maps the buffer once the
 * fence has signalled. Watch records the pixel for the next queued read and returns the last depth
 * collected.
 */
#include "render/SceneDepthProbe.h"

#include <GL/glew.h>

namespace Vantric {

SceneDepthProbe::~SceneDepthProbe()
{
    // GLEW's function pointers are null until GLEW is initialised, so they are tested before use.
    if (fence != nullptr && glDeleteSync != nullptr) {
        glDeleteSync(static_cast<GLsync>(fence));
    }
    if (buffer != 0 && glDeleteBuffers != nullptr) {
        glDeleteBuffers(1, &buffer);
    }
}

void SceneDepthProbe::ReadPixel(unsigned framebuffer, int x, int y, void* destination)
{
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, destination);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
}

float SceneDepthProbe::Watch(unsigned framebuffer, int x, int y)
{
    watching = true;
    watchX = x;
    watchY = y;
    Collect();
    // With no depth yet there is nothing to return, so this one read goes to client memory and
    // waits for the renderer.
    if (!known) {
        ReadPixel(framebuffer, x, y, &depth);
        known = true;
    }
    return depth;
}

void SceneDepthProbe::QueueRead(unsigned framebuffer)
{
    Collect();
    // While a fence is pending the buffer belongs to that read, so no second one is queued over
    // it.
    if (!watching || fence != nullptr) {
        return;
    }
    if (buffer == 0) {
        glGenBuffers(1, &buffer);
        glBindBuffer(GL_PIXEL_PACK_BUFFER, buffer);
        glBufferData(GL_PIXEL_PACK_BUFFER, sizeof(float), nullptr, GL_STREAM_READ);
    }
    glBindBuffer(GL_PIXEL_PACK_BUFFER, buffer);
    ReadPixel(framebuffer, watchX, watchY, nullptr);
    // With a pack buffer left bound, a later glReadPixels would take its client pointer as an
    // offset.
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

void SceneDepthProbe::Collect()
{
    if (fence == nullptr) {
        return;
    }
    // A zero timeout only polls the fence.
    const GLenum state = glClientWaitSync(static_cast<GLsync>(fence), 0, 0);
    if (state == GL_TIMEOUT_EXPIRED) {
        return;
    }
    glDeleteSync(static_cast<GLsync>(fence));
    fence = nullptr;
    // After a failed wait the previous depth stands, and the cleared fence lets a new read be
    // queued.
    if (state == GL_WAIT_FAILED) {
        return;
    }
    glBindBuffer(GL_PIXEL_PACK_BUFFER, buffer);
    if (const void* mapped = glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, sizeof(float), GL_MAP_READ_BIT)) {
        depth = *static_cast<const float*>(mapped);
        known = true;
        glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
    }
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
}

}  // namespace Vantric
