#pragma once
// Owns the OpenGL context of the game window and renders one frame per pass:
// the lit scene and the 2D content into an off-screen target with a second
// output for bloom, a blurred bloom image, the composite with post effects,
// the screen-space UI and text layers, the editor overlay, and the swap.
// Drawable components subscribe to the named draw lists.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "core/CallbackMap.h"
#include "core/ISystem.h"
#include "platform/PlatformWindow.h"
#include "render/SceneDepthProbe.h"
#include "render/Shader.h"
#include "render/ShadowFrustum.h"
#include "render/UIQuadBatch.h"

namespace Vantric {

class Entity;
class Light;
class Model;

class GraphicsEngine : public ISystem<GraphicsEngine> {
public:
    // The bloom blur runs on images this many times smaller per axis than
    // the window; the composite samples them linearly.
    static constexpr int bloomDivisor = 4;
    static constexpr int blurPasses = 6;
    // How many bloom texels a glow spreads over, with room to spare.
    static constexpr int blurReach = 16;
    static constexpr int shadowSize = 1024;
    // The lit program's texture units: unit k samples the material texture
    // of kind k (diffuse, specular, normal, height, emissive), set once per
    // program; the two shadow maps have their own.
    static constexpr const char* materialSamplers[5] = {"texDiffuse_0", "texSpecular_0", "texNormal_0", "texHeight_0",
                                                        "texEmissive_0"};
    static constexpr int shadowUnit = 5;
    static constexpr int movingShadowUnit = 6;
    // Draws at or below this alpha would change no pixel and are skipped.
    static constexpr float invisibleAlpha = 0.001f;

    GraphicsEngine();
    ~GraphicsEngine() override;

    bool Init() override;
    void Update() override;
    void FixedUpdate(float) override {}
    void Free() override;

    // The window callback of the engine root.
    void SetWindow(Platform::WindowHandle* window);
    // Flips post effect 0 (inverse), 1 (greyscale) or 2 (blur).
    void TogglePostEffect(int index);
    // Shows one frame holding only what `draw` draws over a plain
    // background, for a modal loop run inside a frame; the frame in progress
    // finds its framebuffer and viewport as they were.
    void PresentAlone(const std::function<void()>& draw);
    // The scene entity named "BaseLight", or null.
    void SetShadowLight(Entity* entity);

    // Draw lists, in frame order.
    CallbackMap<void(Shader&)> ShadowDraw;
    CallbackMap<void()> FrameBegin;
    CallbackMap<void(Shader&)> LitSetup;
    CallbackMap<void(Shader&)> LitDraw;
    CallbackMap<void(Shader&, bool)> Particle2DDraw;
    CallbackMap<void(Shader&, bool)> Mesh2DDraw;
    CallbackMap<void(Shader&)> SolidColorDraw;
    CallbackMap<void(Shader&)> UILayer1;
    CallbackMap<void(Shader&)> TextLayer1;
    CallbackMap<void(Shader&)> UILayer2;
    CallbackMap<void(Shader&)> TextLayer2;
    CallbackMap<void(Shader&)> UILayer3;
    CallbackMap<void()> Overlay;
    CallbackMap<void()> FrameEnd;
    CallbackMap<void(Shader&)> TextInit;
    CallbackMap<void(bool)> PauseChanged;

    Platform::WindowHandle* window = nullptr;
    Platform::GLContext context = nullptr;
    std::array<float, 4> sceneClearColor{0.2f, 0.3f, 0.3f, 1.0f};

    Shader lightingShader;
    Shader mesh2DShader;
    Shader uiShader;
    Shader fontShader;
    Shader particle2DShader;
    Shader solidColorShader;
    Shader screenShader;
    Shader copyShader;
    Shader depthShader;
    Shader blurShader;

    unsigned quadVAO = 0, quadVBO = 0;
    unsigned sceneFBO = 0, screenTexture = 0, bloomTexture = 0, sceneDepthStencil = 0;
    unsigned movingShadowFBO = 0, movingShadowTexture = 0;
    unsigned staticShadowFBO = 0, staticShadowTexture = 0;
    std::array<unsigned, 2> pingPongFBO{0, 0};
    std::array<unsigned, 2> pingPongTexture{0, 0};
    int targetWidth = 0, targetHeight = 0;
    int bloomWidth = 0, bloomHeight = 0;

    // Where the screen-space quads of the UI layer being drawn gather.
    UIQuadBatch uiBatch;

    std::unordered_map<int, bool> postEffects;
    std::unordered_map<int, const char*> postEffectNames;
    Entity* shadowLight = nullptr;

    // The depth the last frame left in the scene target under window pixel
    // (x, row from the bottom); the far plane (1) where there is none.
    float ReadSceneDepth(int x, int row) const;
    // The same without waiting for the renderer: the depth a recent frame
    // left under (x, row), read once that frame's scene was drawn; right
    // after the pixel changes, the depth under the pixel asked for before.
    // Enough for a perspective ray, whose direction needs no depth.
    float RecentSceneDepth(int x, int row);

    // The share of the window's resolution the 3D scene renders at (UI, text
    // and the editor stay at full resolution). Set replaces the scene targets.
    float RenderScale() const { return renderScale; }
    void SetRenderScale(float scale);
    // 1 on a GPU, less on a software rasterizer, where every fragment costs.
    static float DefaultRenderScale();
    static constexpr float softwareRenderScale = 0.4f;

    // Frames that draw nothing but still advance what drawing advances (the
    // animation clocks of the displayed models), for runs that need only the
    // game's logic, such as simulated games.
    static inline bool headless = false;
    // Set by the main loop while the player cannot see the window (another
    // window has the focus, or it is minimised): the last picture stays up
    // and frames advance without drawing, except the first few after the
    // window went unseen (the pause screen opens) and one after each time
    // part of it was uncovered.
    static inline bool windowUnseen = false;
    static constexpr int passesBeforeHolding = 3;

    // The shadow map is drawn in passes: the survey folds every static
    // caster's drawn state into a hash; static casters are drawn into a
    // cached map only when that hash changed; moving (animated) casters are
    // drawn every frame into a map of their own, which lit draws sample
    // only when something was drawn into it.
    enum class ShadowPass { Survey, Static, Moving };
    ShadowPass CurrentShadowPass() const { return shadowPass; }
    void NoteStaticCaster(const void* bytes, std::size_t size);
    void NoteMovingCaster() { movingCasterDrawn = true; }
    // What the shadow map being drawn sees.
    const ShadowFrustum& CurrentShadowFrustum() const { return shadowFrustum; }
    // How many times the static casters were drawn (for tests and profiling).
    int staticShadowRenders = 0;

    // Lit models queue themselves while the lit list runs; after it the
    // opaque ones draw nearest first with blending off, then the
    // translucent ones in queue order with blending on.
    void QueueLitModel(Model& model, float viewDepth, bool opaque);
    // Called by whatever writes to the bloom output this frame, with the
    // world box it covers when it knows it; without a call the blur is
    // skipped and the composite adds no bloom. The blur and the bloom stay
    // within the screen rectangle of the boxes noted, widened by the blur's
    // reach.
    void NoteGlow();
    void NoteGlow(const glm::vec3& low, const glm::vec3& high);
    bool GlowedLastFrame() const { return glowLastFrame; }

    // Draws every list once onto one pixel of each target with no time
    // passing, so that the driver builds the shader variants the scene
    // draws with now rather than in a frame the player sees. Runs by itself
    // in the first frame after a scene load, which the fader still covers.
    void WarmUp();

private:
    bool CreateContext();
    bool LoadShaders();
    void CreateRenderTargets();
    void SizeSceneTargets();
    // The scene's share of a window area.
    int Scaled(int windowPixels) const;
    void CreateShadowTargets();
    void DrawShadowMap(const Light& light);
    void DrawQueuedModels();
    void DrawEveryLoadedMesh();
    void RunBloomBlur();
    // Adds the blurred glow onto the scene image, of `width` x `height` pixels.
    void AddBloom(int width, int height);
    // Limits drawing into a target of `width` x `height` pixels to the glow
    // rectangle widened by `margin` pixels (a warm-up frame keeps its pixel).
    void ScissorToGlow(int width, int height, int margin) const;
    void EndScissor() const;
    void Composite();
    void DrawLayers();
    // Gathers one UI layer's quads and draws them batched.
    void DrawUILayer(CallbackMap<void(Shader&)>& layer);
    void AdvanceWithoutDrawing();
    // True when this frame keeps the last picture instead of drawing.
    bool HoldingPicture();
    // Window pixel (x, row from the bottom) to scene-target pixel; false
    // outside the target.
    bool ScenePixel(int x, int row, int& sceneX, int& sceneRow) const;

    int windowCallbackId = -1;

    struct QueuedModel {
        float viewDepth;
        Model* model;
    };
    std::vector<QueuedModel> opaqueModels;
    std::vector<QueuedModel> translucentModels;
    float renderScale = 1.0f;
    int unseenPasses = 0;
    ShadowPass shadowPass = ShadowPass::Moving;
    ShadowFrustum shadowFrustum;
    std::uint64_t staticCasterHash = 0;
    std::uint64_t drawnStaticHash = 0;
    bool staticShadowDrawn = false;
    bool movingCasterDrawn = false;
    bool glowThisFrame = false;
    // The screen rectangle that glows, in normalised device x, y: low corner, high corner.
    glm::vec4 glowArea{0.0f};
    bool glowLastFrame = false;
    SceneDepthProbe depthProbe;
    int sceneUnloadId = -1;
    bool warmUpPending = false;
    bool warmingUp = false;
};

}  // namespace Vantric
