/*
 * Owns the OpenGL context and draws the frame: Init creates the context, loads the programs and
 * builds the targets that Update then uses. A frame runs from the shadow maps to the lit scene,
 * particles and 2D meshes in an offscreen target with a colour and a bright output, then blurs the
 * bright output, composites onto the window and draws the UI and text layers. Drawing is left
 * largely to subscribers of callback lists, which receive the shader; models queued and glow noted
 * meanwhile steer the later steps. The warmingUp flag turns the same path into a one-pixel frame
 * that is never presented.
 */
#include "render/GraphicsEngine.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/DisplayOptions.h"
#include "core/GameEngine.h"
#include "core/Log.h"
#include "core/ResourceManager.h"
#include "platform/WindowState.h"
#include "render/Camera.h"
#include "render/DrawCounter.h"
#include "render/GeometryArithmetic.h"
#include "render/Light.h"
#include "render/Model.h"
#include "render/ModelManager.h"
#include "scene/Entity.h"
#include "scene/SceneManager.h"

namespace Vantric {

using namespace Platform;

namespace {

constexpr float quadVertices[] = {
    -1.0f, 1.0f, 0.0f, 1.0f, -1.0f, -1.0f, 0.0f, 0.0f, 1.0f, -1.0f, 1.0f, 0.0f,
    -1.0f, 1.0f, 0.0f, 1.0f, 1.0f,  -1.0f, 1.0f, 0.0f, 1.0f, 1.0f,  1.0f, 1.0f,
};

// The scene target's outputs: the picture and the bright part that blooms.
constexpr GLenum sceneOutputs[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};

// Gives the texture fresh storage with undefined contents and leaves it bound. The linear
// minifying filter is needed, not just nicer: GL's default expects mipmaps, and without them the
// texture would be incomplete and could not be sampled.
void SizeColorTexture(unsigned texture, GLint internalFormat, GLenum format, GLenum type, int width, int height,
                      bool clamp)
{
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, type, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (clamp) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
}

// Binds `shader`, runs `list` with it and unbinds.
template <typename List, typename... Args>
void RunWith(Shader& shader, List& list, Args... args)
{
    glUseProgram(shader.programId);
    list.Invoke(shader, args...);
    glUseProgram(0);
}

}  // namespace

GraphicsEngine::GraphicsEngine() : ISystem({.init = 1, .update = 6, .free = 2})
{
    GameEngine::GetInstance()->windowCallbacks.Subscribe([this](WindowHandle* handle) { SetWindow(handle); },
                                                         windowCallbackId);
}

GraphicsEngine::~GraphicsEngine() = default;

// Keeps the pointer rather than the handle it points to, so later uses of *window read the current
// handle, and the variable pointed to must outlive them.
void GraphicsEngine::SetWindow(WindowHandle* handle) { window = handle; }

bool GraphicsEngine::CreateContext()
{
    if (window == nullptr || *window == nullptr) {
        return false;
    }
    context = CreateGLContext(*window, 3, 3);
    if (context == nullptr) {
        Log::Engine().error("The graphics card cannot support the pixel format requested.");
        return false;
    }
    if (!MakeCurrent(*window, context)) {
        // Init and Update take a non-null context as usable, so one that cannot be made current is
        // deleted and forgotten.
        DeleteGLContext(context);
        context = nullptr;
        return false;
    }
    // Presentation is paced by the display where there is one, unless the
    // player turned v-sync off.
    SetSwapInterval(DisplayOptions::vsync ? 1 : 0);
    return true;
}

bool GraphicsEngine::Init()
{
    if (CreateContext()) {
        Log::Engine().info("OpenGL rendering environment successfully initialised.");
    } else {
        Log::Engine().error("OpenGL rendering environment initialisation failed.");
    }

    postEffects = {{0, false}, {1, false}, {2, false}};
    postEffectNames = {{0, "inverse"}, {1, "greyscale"}, {2, "blur"}};

    // GLEW reads this flag inside glewInit, so it has to be set before. The context test comes
    // first in the condition because glewInit needs a current context.
    glewExperimental = GL_TRUE;
    if (context == nullptr || glewInit() != GLEW_OK) {
        Log::Engine().error("glew initialisation failed.");
        return false;
    }
    Log::Engine().info("glew successfully initialised.");
    // GLEW's probing can leave an error behind on core profiles.
    while (glGetError() != GL_NO_ERROR) {
    }

    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    sceneClearColor = {0.2f, 0.3f, 0.3f, 1.0f};
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    if (glGetError() != GL_NO_ERROR) {
        Log::Engine().error("Shader program creation failed.");
        return false;
    }
    Log::Engine().info("Shader program successfully created.");

    if (!LoadShaders()) {
        Log::Engine().error("Shader loading failed.");
        return false;
    }

    glUseProgram(fontShader.programId);
    TextInit.Invoke(fontShader);
    glUseProgram(0);

    CreateRenderTargets();
    if (SceneManager* scenes = SceneManager::Peek()) {
        // The callback only raises a flag; the warm-up itself runs in the next Update that draws,
        // just before that frame.
        scenes->sceneUnloadCallbacks.Subscribe([this] { warmUpPending = true; }, sceneUnloadId);
    }
    Log::Engine().info("GraphicsEngine successfully initialised.");
    return true;
}

bool GraphicsEngine::LoadShaders()
{
    const std::string folder = ResourceManager::GetFolder(ResourceFolder::EngineShaders);
    const struct {
        Shader& shader;
        const char* vertex;
        const char* fragment;
        const char* failure;
    } programs[] = {
        {screenShader, "screen.vsh", "screen.fsh", "Screen shader load failed."},
        {copyShader, "screen.vsh", "screenCopy.fsh", "Screen copy shader load failed."},
        {lightingShader, "lightingForward.vsh", "lightingForward.fsh", "Lighting shader load failed."},
        {mesh2DShader, "2DVertexShader.vsh", "2DFragmentShader.fsh", "Mesh2D shader load failed."},
        {uiShader, "UIVertexShader.vsh", "UIFragmentShader.fsh", "UI shader load failed."},
        {fontShader, "fontVertexShader.vsh", "fontFragmentShader.fsh", "Font shader load failed."},
        {particle2DShader, "2DParticleShader.vsh", "2DParticleShader.fsh", "2D Particle shader load failed."},
        {solidColorShader, "basicVertexShader.vsh", "solidColor.fsh", "Solid color shader load failed."},
        {depthShader, "depthShader.vsh", "depthShader.fsh", "Depth shader load failed."},
        {blurShader, "gaussianBlurShader.vsh", "gaussianBlurShader.fsh", "Gaussian Blur shader load failed."},
    };
    // Stops at the first failure, which makes Init return false before CreateRenderTargets has
    // run.
    for (const auto& program : programs) {
        if (!program.shader.Load(folder + program.vertex, folder + program.fragment)) {
            Log::Engine().error(program.failure);
            return false;
        }
    }
    return true;
}

void GraphicsEngine::CreateRenderTargets()
{
    glUseProgram(screenShader.programId);
    screenShader.SetInt("screenTexture", 0);
    for (const auto& [index, name] : postEffectNames) {
        screenShader.SetInt(name, postEffects[index] ? 1 : 0);
    }
    glUseProgram(blurShader.programId);
    blurShader.SetInt("image", 0);
    glUseProgram(copyShader.programId);
    copyShader.SetInt("image", 0);
    // The shadow samplers keep units of their own: a depth-compare sampler
    // sharing a unit with the colour samplers would fail every lit draw.
    glUseProgram(lightingShader.programId);
    for (int unit = 0; unit < static_cast<int>(std::size(materialSamplers)); ++unit) {
        lightingShader.SetInt(materialSamplers[unit], unit);
    }
    lightingShader.SetInt("shadowMap", shadowUnit);
    lightingShader.SetInt("movingShadowMap", movingShadowUnit);
    glUseProgram(0);

    glGenVertexArrays(1, &quadVAO);
    glGenBuffers(1, &quadVBO);
    glBindVertexArray(quadVAO);
    glBindBuffer(GL_ARRAY_BUFFER, quadVBO);
    glBufferData(GL_ARRAY_BUFFER, sizeof quadVertices, quadVertices, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // Six vertices of four floats: a stride of 16 bytes, with the position at byte 0 and the
    // texture coordinates at byte 8.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<void*>(2 * sizeof(float)));
    glBindVertexArray(0);

    renderScale = GameEngine::renderScale > 0.0f ? GameEngine::renderScale : DefaultRenderScale();
    glGenFramebuffers(1, &sceneFBO);
    glGenTextures(1, &screenTexture);
    glGenTextures(1, &bloomTexture);
    glGenRenderbuffers(1, &sceneDepthStencil);
    glGenFramebuffers(2, pingPongFBO.data());
    glGenTextures(2, pingPongTexture.data());
    // Sizing comes before the attachments: a generated texture or renderbuffer name becomes an
    // object only when first bound, and the attach calls need the object.
    SizeSceneTargets();

    glBindFramebuffer(GL_FRAMEBUFFER, sceneFBO);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, screenTexture, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, bloomTexture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, sceneDepthStencil);
    glDrawBuffers(2, sceneOutputs);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Engine().error("Frame buffer creation failed.");
    }

    CreateShadowTargets();

    for (int i = 0; i < 2; ++i) {
        glBindFramebuffer(GL_FRAMEBUFFER, pingPongFBO[i]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, pingPongTexture[i], 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Engine().error("Framebuffer not complete!");
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void GraphicsEngine::CreateShadowTargets()
{
    glGenFramebuffers(1, &movingShadowFBO);
    glGenTextures(1, &movingShadowTexture);
    glGenFramebuffers(1, &staticShadowFBO);
    glGenTextures(1, &staticShadowTexture);
    const std::pair<unsigned, unsigned> targets[2] = {{movingShadowFBO, movingShadowTexture},
                                                      {staticShadowFBO, staticShadowTexture}};
    for (const auto& [framebuffer, texture] : targets) {
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, shadowSize, shadowSize, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                     nullptr);
        // Sampled with depth compares, filtered between the four nearest texels.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
        const float border[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        // Outside the map the compare is against 1, the far end of the depth range, so surfaces
        // there come out lit instead of shadowed by a stretched edge texel.
        glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
        // A depth-only framebuffer has no colour attachment to draw to or read from, and naming
        // one would make it incomplete.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
    }
}

// Recomputes the sizes and reallocates storage under the same names, so framebuffer attachments
// stay valid and SetRenderScale need not attach again. A 1280 by 720 client at scale 0.5 gives a
// 640 by 360 scene, and the bloom size is that divided by bloomDivisor. The lower bound of 1
// covers an empty client area, as a zero-sized image cannot be part of a complete framebuffer.
void GraphicsEngine::SizeSceneTargets()
{
    const Rect client = GetClientRect(*window);
    targetWidth = std::max(1, Scaled(client.Width()));
    targetHeight = std::max(1, Scaled(client.Height()));
    bloomWidth = std::max(1, targetWidth / bloomDivisor);
    bloomHeight = std::max(1, targetHeight / bloomDivisor);
    SizeColorTexture(screenTexture, GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, targetWidth, targetHeight, false);
    // Glowing particles fade in past an alpha of 1 and bloom brighter than
    // white: the bright image and the blur keep values above 1.
    SizeColorTexture(bloomTexture, GL_RGBA16F, GL_RGBA, GL_FLOAT, targetWidth, targetHeight, true);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, targetWidth, targetHeight);
    for (unsigned texture : pingPongTexture) {
        SizeColorTexture(texture, GL_RGBA16F, GL_RGBA, GL_FLOAT, bloomWidth, bloomHeight, true);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

int GraphicsEngine::Scaled(int windowPixels) const
{
    return static_cast<int>(std::lround(static_cast<float>(windowPixels) * renderScale));
}

void GraphicsEngine::SetRenderScale(float scale)
{
    // Clamped before the compare, so asking for 1.5 at a scale of 1 reallocates nothing.
    scale = std::clamp(scale, 0.25f, 1.0f);
    if (scale == renderScale) {
        return;
    }
    renderScale = scale;
    if (sceneFBO != 0) {
        SizeSceneTargets();
    }
}

// Needs a current context. A null renderer string is taken as an empty name, which matches no
// software renderer and gives full scale.
float GraphicsEngine::DefaultRenderScale()
{
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string name = renderer != nullptr ? renderer : "";
    const bool software = name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
                          name.find("Software") != std::string::npos;
    return software ? softwareRenderScale : 1.0f;
}

// Clears the window, lets `draw` fill it and swaps at once, outside Update's frame. The
// framebuffer binding and viewport found on entry are put back, so a caller in the middle of its
// own GL work can go on; other state that `draw` changes stays changed. `draw` must hold a
// callable, as an empty std::function throws.
void GraphicsEngine::PresentAlone(const std::function<void()>& draw)
{
    if (context == nullptr || window == nullptr) {
        return;
    }
    GLint framebuffer = 0;
    GLint viewport[4] = {};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const Rect client = GetClientRect(*window);
    glViewport(0, 0, client.Width(), client.Height());
    glClearColor(0.16f, 0.17f, 0.16f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    draw();
    SwapBuffers(*window);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

void GraphicsEngine::Update()
{
    if (context == nullptr || sceneFBO == 0) {
        return;
    }
    if (headless || HoldingPicture()) {
        AdvanceWithoutDrawing();
        return;
    }
    // WarmUp calls Update again; the warmingUp test, and the pending flag it clears first, keep
    // that to one level.
    if (warmUpPending && !warmingUp) {
        WarmUp();
    }
    // 1. The shadow pass, only with a shadow light that has a Light.
    const Light* light = shadowLight != nullptr ? shadowLight->GetComponent<Light>() : nullptr;
    if (light != nullptr) {
        DrawShadowMap(*light);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, sceneFBO);
    glEnable(GL_DEPTH_TEST);
    // Cleared per output, as glClear would give both outputs the same colour.
    glClearBufferfv(GL_COLOR, 0, sceneClearColor.data());
    // The bloom output starts black: only what glows may bleed.
    const float noGlow[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    glClearBufferfv(GL_COLOR, 1, noGlow);
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glowThisFrame = false;
    // An inverted, empty rectangle: the first box united with it gives just that box. For bounds
    // (-0.2, 0, 0.3, 0.5), min and max return those same four numbers.
    glowArea = {1.0f, 1.0f, -1.0f, -1.0f};

    if (!warmingUp) {
        FrameBegin.Invoke();
    }

    const Rect client = GetClientRect(*window);
    glViewport(0, 0, Scaled(client.Width()), Scaled(client.Height()));

    glUseProgram(lightingShader.programId);
    lightingShader.SetInt("useShadow", light != nullptr ? 1 : 0);
    // movingCasterDrawn is reset only in the shadow pass, so without a light it may be left from
    // an earlier frame and must not count.
    lightingShader.SetInt("useMovingShadow", light != nullptr && movingCasterDrawn ? 1 : 0);
    if (light != nullptr) {
        lightingShader.SetMatrix("lightSpaceMatrix", light->lightSpaceMatrix.data(), true);
        glActiveTexture(GL_TEXTURE0 + shadowUnit);
        glBindTexture(GL_TEXTURE_2D, staticShadowTexture);
        glActiveTexture(GL_TEXTURE0 + movingShadowUnit);
        glBindTexture(GL_TEXTURE_2D, movingShadowTexture);
        glActiveTexture(GL_TEXTURE0);
    }
    LitSetup.Invoke(lightingShader);
    LitDraw.Invoke(lightingShader);
    DrawQueuedModels();
    if (warmingUp) {
        DrawEveryLoadedMesh();
    }
    glUseProgram(0);
    if (light != nullptr) {
        // The next shadow pass renders into these textures.
        for (const int unit : {shadowUnit, movingShadowUnit}) {
            glActiveTexture(GL_TEXTURE0 + unit);
            glBindTexture(GL_TEXTURE_2D, 0);
        }
        glActiveTexture(GL_TEXTURE0);
    }
    glBindTexture(GL_TEXTURE_2D, 0);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The flag splits each list in two: true runs while the bloom output can still be written,
    // false after it is masked.
    RunWith(particle2DShader, Particle2DDraw, true);
    RunWith(mesh2DShader, Mesh2DDraw, true);
    // What draws from here on adds nothing to the bloom output. A write
    // mask rather than a change of draw buffers, which would split the
    // software rasterizer's scene in two.
    glColorMaski(1, GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    RunWith(particle2DShader, Particle2DDraw, false);
    RunWith(mesh2DShader, Mesh2DDraw, false);
    RunWith(solidColorShader, SolidColorDraw);
    // Must be back on before the next frame, because glClearBufferfv obeys the write mask and
    // would leave old glow in the output.
    glColorMaski(1, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (!warmingUp) {
        // Queued after the scene's draws, so the depth is final. A warm-up frame has drawn a
        // single pixel and is left out.
        depthProbe.QueueRead(sceneFBO);
    }
    if (glowThisFrame) {
        RunBloomBlur();
        // At the scene's size: on the window the same sum costs the square
        // of the inverse render scale more fragments.
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFBO);
        glViewport(0, 0, targetWidth, targetHeight);
        AddBloom(targetWidth, targetHeight);
    }

    Composite();
    DrawLayers();

    // A warm-up frame ends without Overlay or SwapBuffers, so it is not shown, and glowLastFrame
    // keeps the value of the last real frame.
    if (warmingUp) {
        FrameEnd.Invoke();
        DrawCounter::EndFrame();
        return;
    }
    Overlay.Invoke();
    FrameEnd.Invoke();
    glowLastFrame = glowThisFrame;
    DrawCounter::EndFrame();
    SwapBuffers(*window);
}

// Folds a caster's bytes into staticCasterHash, which DrawShadowMap compares with the hash the
// static map was drawn for. Order counts: the same casters noted in another order give another
// hash and so a redraw. Padding bytes inside a struct would count too, so pass only bytes with a
// set value.
void GraphicsEngine::NoteStaticCaster(const void* bytes, std::size_t size)
{
    // FNV-1a, continued across the survey.
    const auto* byte = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < size; ++i) {
        staticCasterHash = (staticCasterHash ^ byte[i]) * 1099511628211ull;
    }
}

// Runs the ShadowDraw list two or three times, with shadowPass telling the callbacks which pass it
// is: a survey that gathers the hash, the static casters if that hash changed or no map is kept
// yet, and the moving casters each time. While nothing static changes, a frame costs the survey
// and the moving pass only.
void GraphicsEngine::DrawShadowMap(const Light& light)
{
    glViewport(0, 0, shadowSize, shadowSize);
    glEnable(GL_DEPTH_TEST);
    glUseProgram(depthShader.programId);
    depthShader.SetMatrix("lightSpaceMatrix", light.lightSpaceMatrix.data(), true);
    shadowFrustum = ShadowFrustum(light.lightSpaceMatrix, shadowSize);

    staticCasterHash = 14695981039346656037ull;
    // The light's own matrix goes in first, so a light that moves redraws the static map even if
    // no caster changed.
    NoteStaticCaster(light.lightSpaceMatrix.data(), sizeof(float) * 16);
    shadowPass = ShadowPass::Survey;
    ShadowDraw.Invoke(depthShader);
    if (!staticShadowDrawn || staticCasterHash != drawnStaticHash) {
        glBindFramebuffer(GL_FRAMEBUFFER, staticShadowFBO);
        glClear(GL_DEPTH_BUFFER_BIT);
        shadowPass = ShadowPass::Static;
        ShadowDraw.Invoke(depthShader);
        drawnStaticHash = staticCasterHash;
        // A warm-up frame draws one pixel only: the map is drawn again next frame.
        staticShadowDrawn = !warmingUp;
        ++staticShadowRenders;
    }

    // The moving casters get a map of their own rather than a copy of the
    // static one: a depth copy costs a full pass over the map.
    glBindFramebuffer(GL_FRAMEBUFFER, movingShadowFBO);
    glClear(GL_DEPTH_BUFFER_BIT);
    shadowPass = ShadowPass::Moving;
    // Reset before the pass; Update reads it afterwards to switch the moving map's lookup on or
    // off.
    movingCasterDrawn = false;
    ShadowDraw.Invoke(depthShader);
    glUseProgram(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Runs a whole Update cut down to a single pixel, so that shaders and textures are used once
// before the real frame needs them, at almost no fragment cost. The scissor also limits clears and
// blits. ScissorToGlow and EndScissor leave it alone while warmingUp is set, or the rest of the
// frame would draw in full.
void GraphicsEngine::WarmUp()
{
    warmUpPending = false;
    if (context == nullptr || sceneFBO == 0) {
        return;
    }
    GameEngine* engine = GameEngine::GetInstance();
    const double elapsed = engine->deltaTime;
    // With no time elapsed, work scaled by deltaTime stands still here; the real frame then gets
    // the saved value.
    engine->deltaTime = 0.0;
    warmingUp = true;
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    // The frame end runs too: per-frame caches start again for the real frame.
    Update();
    glDisable(GL_SCISSOR_TEST);
    warmingUp = false;
    engine->deltaTime = elapsed;
}

void GraphicsEngine::AdvanceWithoutDrawing()
{
    // The lit list queues every displayed model; a game that waits for an
    // animation to end needs its clock to run as if the model were drawn.
    LitDraw.Invoke(lightingShader);
    for (auto* queue : {&opaqueModels, &translucentModels}) {
        for (const QueuedModel& queued : *queue) {
            queued.model->AdvanceAnimation();
        }
        // Emptied as DrawQueuedModels would do, or models would pile up over held frames and be
        // advanced several times per pass.
        queue->clear();
    }
    FrameEnd.Invoke();
    DrawCounter::EndFrame();
}

// Counts the passes in which the window is unseen and says yes once there are more than
// passesBeforeHolding. If that were 3, passes 1 to 3 would draw and the 4th would hold. An
// exposure or a visible window restarts the count. TakeExposure stands first in the condition, so
// it is asked on each call, even while the window is visible.
bool GraphicsEngine::HoldingPicture()
{
    if (Platform::TakeExposure(*window) || !windowUnseen) {
        unseenPasses = 0;
    }
    return windowUnseen && ++unseenPasses > passesBeforeHolding;
}

// Stores only a pointer: the model has to live until DrawQueuedModels or AdvanceWithoutDrawing
// empties the queues. viewDepth orders the opaque models alone.
void GraphicsEngine::QueueLitModel(Model& model, float viewDepth, bool opaque)
{
    (opaque ? opaqueModels : translucentModels).push_back({viewDepth, &model});
}

void GraphicsEngine::DrawQueuedModels()
{
    // Nearest first lets the depth test reject hidden fragments early.
    std::sort(opaqueModels.begin(), opaqueModels.end(),
              [](const QueuedModel& a, const QueuedModel& b) { return a.viewDepth < b.viewDepth; });
    glDisable(GL_BLEND);
    for (const QueuedModel& queued : opaqueModels) {
        queued.model->DrawQueued(lightingShader);
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Drawn after the opaque ones, so they blend over finished surfaces and the depth test already
    // hides what lies behind those. They keep the order in which they were queued.
    for (const QueuedModel& queued : translucentModels) {
        queued.model->DrawQueued(lightingShader);
    }
    glDisable(GL_BLEND);
    opaqueModels.clear();
    translucentModels.clear();
}

void GraphicsEngine::DrawEveryLoadedMesh()
{
    // Hidden, pooled and not yet built models are in no list: their meshes
    // draw here, opaque and blended, so that the frame that first shows one
    // builds no shader variants.
    lightingShader.SetMatrix("model", Matrix4::Identity());
    lightingShader.SetInt("partOfAnimatedModel", 0);
    for (const bool blended : {false, true}) {
        if (blended) {
            glEnable(GL_BLEND);
        } else {
            glDisable(GL_BLEND);
        }
        for (const auto& [file, meshes] : ModelManager::GetInstance()->LoadedMeshes()) {
            for (const Mesh& mesh : meshes) {
                if (mesh.vertexArray == 0) {
                    continue;
                }
                Model::BindTextures(mesh, lightingShader, 0.0f);
                glBindVertexArray(mesh.vertexArray);
                DrawCounter::Elements(static_cast<int>(mesh.IndexCount()));
            }
        }
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

// Marks the whole screen as glowing; boxes noted later cannot shrink it, as the other overload
// only widens the area.
void GraphicsEngine::NoteGlow()
{
    glowThisFrame = true;
    glowArea = {-1.0f, -1.0f, 1.0f, 1.0f};
}

// Widens the glow area to take in the box's screen bounds, in normalised device coordinates.
// Without a camera, or when ScreenBounds returns false, the whole screen is taken: an area too
// large costs time, one too small would cut the glow off.
void GraphicsEngine::NoteGlow(const glm::vec3& low, const glm::vec3& high)
{
    const Camera* camera = GeometryArithmetic::GetInstance()->activeCamera;
    glm::vec4 bounds;
    if (camera == nullptr || !camera->ScreenBounds(low, high, bounds)) {
        NoteGlow();
        return;
    }
    glowThisFrame = true;
    glowArea = {std::min(glowArea.x, bounds.x), std::min(glowArea.y, bounds.y), std::max(glowArea.z, bounds.z),
                std::max(glowArea.w, bounds.w)};
}

// Turns glowArea into pixels, rounds outwards and adds the margin on each side, within the target.
// With x from -0.5 to 0.5, a width of 800 and a margin of 10, floor and ceil give 200 and 600, so
// columns from 190 up to 610 are written. The size is held at 0 or more because glScissor rejects
// negative ones.
void GraphicsEngine::ScissorToGlow(int width, int height, int margin) const
{
    if (warmingUp) {
        return;
    }
    const auto pixel = [](float ndc, int size) { return (ndc + 1.0f) * 0.5f * static_cast<float>(size); };
    const int left = std::max(0, static_cast<int>(std::floor(pixel(glowArea.x, width))) - margin);
    const int bottom = std::max(0, static_cast<int>(std::floor(pixel(glowArea.y, height))) - margin);
    const int right = std::min(width, static_cast<int>(std::ceil(pixel(glowArea.z, width))) + margin);
    const int top = std::min(height, static_cast<int>(std::ceil(pixel(glowArea.w, height))) + margin);
    glEnable(GL_SCISSOR_TEST);
    glScissor(left, bottom, std::max(0, right - left), std::max(0, top - bottom));
}

void GraphicsEngine::EndScissor() const
{
    if (!warmingUp) {
        glDisable(GL_SCISSOR_TEST);
    }
}

void GraphicsEngine::RunBloomBlur()
{
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glViewport(0, 0, bloomWidth, bloomHeight);
    // The blur reads a little past the rectangle it writes: nothing of an
    // earlier frame may be found there.
    const float black[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // Cleared before ScissorToGlow, since a scissor would confine the clear to its rectangle.
    for (unsigned framebuffer : pingPongFBO) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glClearBufferfv(GL_COLOR, 0, black);
    }
    ScissorToGlow(bloomWidth, bloomHeight, blurReach);
    glUseProgram(blurShader.programId);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(quadVAO);
    bool horizontal = true;
    bool first = true;
    // The passes alternate between two textures, so none reads what it writes: pass 0 reads
    // bloomTexture and writes texture 1, pass 1 reads 1 and writes 0, pass 2 reads 0 and writes 1.
    // AddBloom takes texture 0, so blurPasses must stay even.
    for (int pass = 0; pass < blurPasses; ++pass) {
        glBindFramebuffer(GL_FRAMEBUFFER, pingPongFBO[horizontal ? 1 : 0]);
        blurShader.SetInt("horizontal", horizontal ? 1 : 0);
        glBindTexture(GL_TEXTURE_2D, first ? bloomTexture : pingPongTexture[horizontal ? 0 : 1]);
        DrawCounter::Arrays(6);
        horizontal = !horizontal;
        first = false;
    }
    EndScissor();
    glBindVertexArray(0);
    glUseProgram(0);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
}

void GraphicsEngine::AddBloom(int width, int height)
{
    // Into the scene's colour output only; its 8-bit channels clamp the sum.
    glColorMaski(1, GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // Adds the blurred light to the scene. The alpha blend is restored below because Composite
    // turns blending on for the layers without setting a function.
    glBlendFunc(GL_ONE, GL_ONE);
    // Scales blurReach from bloom pixels to target pixels, rounded up so that the blurred edge is
    // not cut. With a width of 960, a bloomWidth of 240 and a reach of 5, (4800 + 239) / 240 gives
    // 20.
    ScissorToGlow(width, height, (blurReach * width + bloomWidth - 1) / bloomWidth);
    glUseProgram(copyShader.programId);
    glActiveTexture(GL_TEXTURE0);
    // After an even number of passes the last result is in texture 0.
    glBindTexture(GL_TEXTURE_2D, pingPongTexture[0]);
    glBindVertexArray(quadVAO);
    DrawCounter::Arrays(6);
    glBindVertexArray(0);
    glUseProgram(0);
    EndScissor();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glColorMaski(1, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// Brings the scene to the window's size, through the effect shader if some effect is on, otherwise
// by a blit. Both ways leave the window's framebuffer bound, the depth test off and blending on
// for DrawLayers.
void GraphicsEngine::Composite()
{
    const Rect client = GetClientRect(*window);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, client.Width(), client.Height());
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    // The scene covers every pixel, so only depth needs clearing for the layers.
    glClear(GL_DEPTH_BUFFER_BIT);
    const bool anyEffect =
        std::any_of(postEffects.begin(), postEffects.end(), [](const auto& effect) { return effect.second; });
    if (anyEffect) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, screenTexture);
        glUseProgram(screenShader.programId);
        for (const auto& [index, name] : postEffectNames) {
            screenShader.SetInt(name, postEffects[index] ? 1 : 0);
        }
        glBindVertexArray(quadVAO);
        DrawCounter::Arrays(6);
        glBindVertexArray(0);
        glUseProgram(0);
    } else {
        // Without effects a scaled copy: the cheapest full-window pass there is.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFBO);
        glReadBuffer(GL_COLOR_ATTACHMENT0);
        glBlitFramebuffer(0, 0, targetWidth, targetHeight, 0, 0, client.Width(), client.Height(), GL_COLOR_BUFFER_BIT,
                          GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glEnable(GL_BLEND);
}

void GraphicsEngine::DrawLayers()
{
    // Without a depth test the call order is the stacking order: TextLayer1 lies over UILayer1 and
    // under UILayer2.
    glDisable(GL_DEPTH_TEST);
    DrawUILayer(UILayer1);
    RunWith(fontShader, TextLayer1);
    DrawUILayer(UILayer2);
    RunWith(fontShader, TextLayer2);
    DrawUILayer(UILayer3);
    glEnable(GL_DEPTH_TEST);
}

void GraphicsEngine::DrawUILayer(CallbackMap<void(Shader&)>& layer)
{
    glUseProgram(uiShader.programId);
    uiBatch.Clear();
    layer.Invoke(uiShader);
    // Flushed while uiShader is still bound and before the next text layer, so that batched quads
    // end up beneath that text.
    uiBatch.Flush();
    glUseProgram(0);
}

// Shaders go before the context, as deleting GL objects needs a current one. The unload callback
// captured `this`, so it is unsubscribed; the id of -1 and the null context let a second call pass
// over both steps.
void GraphicsEngine::Free()
{
    if (SceneManager* scenes = SceneManager::Peek(); scenes != nullptr && sceneUnloadId >= 0) {
        scenes->sceneUnloadCallbacks.Unsubscribe(sceneUnloadId);
        sceneUnloadId = -1;
    }
    for (Shader* shader : {&lightingShader, &mesh2DShader, &uiShader, &fontShader, &particle2DShader,
                           &solidColorShader, &screenShader, &copyShader, &depthShader, &blurShader}) {
        shader->Free();
    }
    if (context != nullptr) {
        if (!MakeCurrent(nullptr, nullptr)) {
            Log::Engine().error("Unable to set current OpenGL context to NULL.");
        }
        DeleteGLContext(context);
        context = nullptr;
    }
}

// `index` should be one that Init listed, 0 to 2: operator[] adds any other key, and Composite
// would then count an effect that has no uniform.
void GraphicsEngine::TogglePostEffect(int index) { postEffects[index] = !postEffects[index]; }

// Only the pointer is kept and Update follows it each drawn frame, so it has to be set to null
// before the entity goes away. Null turns shadows off.
void GraphicsEngine::SetShadowLight(Entity* entity) { shadowLight = entity; }

// Maps a window pixel to the scene target's pixel and says whether it lies inside. At scale 0.5 a
// window 101 wide has a target 51 wide, and x = 100 maps to 50, the last column. x and row are
// tested for sign before scaling, since -1 times 0.5 truncates to 0 and would look valid. The
// outputs are written even when the result is false.
bool GraphicsEngine::ScenePixel(int x, int row, int& sceneX, int& sceneRow) const
{
    sceneX = static_cast<int>(static_cast<float>(x) * renderScale);
    sceneRow = static_cast<int>(static_cast<float>(row) * renderScale);
    return sceneFBO != 0 && x >= 0 && row >= 0 && sceneX < targetWidth && sceneRow < targetHeight;
}

// Gives 1, the far end of the depth range, when the pixel is outside the scene or there is no
// scene target. This asks for the pixel itself, whereas RecentSceneDepth goes through the probe
// for which Update queues a read after each real frame's scene draws.
float GraphicsEngine::ReadSceneDepth(int x, int row) const
{
    float depth = 1.0f;
    int sceneX = 0, sceneRow = 0;
    if (!ScenePixel(x, row, sceneX, sceneRow)) {
        return depth;
    }
    SceneDepthProbe::ReadPixel(sceneFBO, sceneX, sceneRow, &depth);
    return depth;
}

float GraphicsEngine::RecentSceneDepth(int x, int row)
{
    int sceneX = 0, sceneRow = 0;
    return ScenePixel(x, row, sceneX, sceneRow) ? depthProbe.Watch(sceneFBO, sceneX, sceneRow) : 1.0f;
}

}  // namespace Vantric
