/*
 * Renders frames in a 1600 x 900 window and judges the outcome by pixels, scene depths, draw
 * counts and log text. It covers the composite, bloom, post effects, render scale, the warm-up
 * after a scene load, the screen fader and start-up with damaged shaders. A typical test builds
 * the harness, makes quads and a camera that it owns, runs harness.Pass and then reads what that
 * frame left. The engine parts are singletons, so objects and static flags set by a test act on
 * each later Pass until they are dropped or reset. The shader tests instead start the engine on a
 * changed copy of the resource tree.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <GL/glew.h>

#include "EngineHarness.h"
#include "RenderHelpers.h"
#include "core/GameEngine.h"
#include "core/Log.h"
#include "core/ResourceManager.h"
#include "render/Camera.h"
#include "render/DrawCounter.h"
#include "render/GeometryArithmetic.h"
#include "render/GraphicsEngine.h"
#include "render/Mesh2D.h"
#include "render/Model.h"
#include "render/ParticleSystem.h"
#include "scene/Entity.h"
#include "scene/SceneManager.h"
#include "scene/ScriptsHandler.h"
#include "scene/Transform.h"
#include "script/ScreenFader.h"
#include "platform/Paths.h"

using namespace Vantric;
using namespace Vantric::Testing;
namespace fs = std::filesystem;

namespace {

const Rgb background{51, 77, 77};  // the scene clear colour (0.2, 0.3, 0.3)

// The entity is not handed to the scene manager, so the caller must keep the returned pointer for
// as long as the quad is to be drawn; for the same reason ClearScene leaves it alone. The texture
// is plain white, so the quad shows the given colour unchanged.
std::shared_ptr<Entity> MakeQuad(glm::vec3 position, glm::vec3 scale, bool screenSpace, const Rgb& colour)
{
    auto entity = std::make_shared<Entity>("quad", false);
    Transform* transform = entity->AddComponent<Transform>(false);
    transform->position = position;
    transform->scale = scale;
    // The matrices are derived from the fields set above and must be rebuilt after a direct change
    // to them.
    transform->RecomputeMatrices();
    Mesh2D* mesh = entity->AddComponent<Mesh2D>(screenSpace, true, true);
    mesh->SetTexture(ResourceManager::GetFolder(1) + "white.dds");
    mesh->SetColor(colour[0] / 255.0f, colour[1] / 255.0f, colour[2] / 255.0f, 1.0f);
    return entity;
}

// A camera at (0, 0, 1.5) looking down -z, made active.
std::shared_ptr<Entity> MakeCamera()
{
    // activeCamera is a plain pointer into this entity, so the view lasts only while the caller
    // holds the result.
    auto entity = std::make_shared<Entity>("camera", false);
    GeometryArithmetic::GetInstance()->activeCamera = entity->AddComponent<Camera>(false);
    return entity;
}

}  // namespace

TEST(Renderer, ClearColourShowsThroughTheComposite)
{
    EngineHarness harness;
    CaptureFrames();
    ASSERT_TRUE(harness.initResult);
    ReadPixel(0, 0);
    harness.Pass(16);
    // The centre and two opposite corner pixels: the composite has to reach the very edge of the
    // window.
    for (const auto& [x, y] : {std::pair{800, 450}, {0, 0}, {1599, 899}}) {
        EXPECT_TRUE(Near(ReadPixel(x, y), background, 2)) << x << "," << y << " " << ToString(ReadPixel(x, y));
    }
}

// Probes sit one pixel inside the edges and two pixels outside, which leaves the border pixel
// itself free to round either way.
TEST(Renderer, ScreenSpaceQuadCoversExactlyItsTransform)
{
    EngineHarness harness;
    CaptureFrames();
    // Centre (0.25, 0.25), size (0.1, 0.2) in window units: pixels x 1120..1279,
    // y 135..314 (from the top) in a 1600 x 900 client area.
    auto quad = MakeQuad({0.25f, 0.25f, 0.0f}, {0.1f, 0.2f, 1.0f}, true, {255, 0, 0});
    harness.Pass(16);
    const Rgb red{255, 0, 0};
    EXPECT_TRUE(Near(ReadPixel(1200, 225), red)) << ToString(ReadPixel(1200, 225));
    EXPECT_TRUE(Near(ReadPixel(1121, 136), red)) << ToString(ReadPixel(1121, 136));
    EXPECT_TRUE(Near(ReadPixel(1278, 313), red)) << ToString(ReadPixel(1278, 313));
    for (const auto& [x, y] : {std::pair{1118, 225}, {1281, 225}, {1200, 133}, {1200, 316}}) {
        EXPECT_TRUE(Near(ReadPixel(x, y), background)) << x << "," << y << " " << ToString(ReadPixel(x, y));
    }
}

// The first quad spans x 640..959. The second, moved right by 0.05 x 1600 = 80 pixels, spans
// 720..1039. Pixel 800 therefore lies in both and 660 only in the first.
TEST(Renderer, LaterUiQuadsDrawOnTopAndHiddenOnesNot)
{
    EngineHarness harness;
    CaptureFrames();
    auto first = MakeQuad({0.0f, 0.0f, 0.0f}, {0.2f, 0.2f, 1.0f}, true, {255, 0, 0});
    auto second = MakeQuad({0.05f, 0.0f, 0.0f}, {0.2f, 0.2f, 1.0f}, true, {0, 0, 255});
    harness.Pass(16);
    EXPECT_TRUE(Near(ReadPixel(800, 450), {0, 0, 255})) << "painter's order at equal depth";
    EXPECT_TRUE(Near(ReadPixel(660, 450), {255, 0, 0}));
    second->hidden = true;
    harness.Pass(16);
    EXPECT_TRUE(Near(ReadPixel(800, 450), {255, 0, 0}));
}

TEST(Renderer, PicturesStandUpright)
{
    EngineHarness harness;
    CaptureFrames();
    // The process id in the name keeps test runs going on at the same time from sharing the file.
    const std::string path = (fs::temp_directory_path() / ("upright_" + std::to_string(::getpid()) + ".bmp")).string();
    // The upper four of the eight rows are red and the lower four blue, so a flipped image would
    // swap the two probes. The quad covers y 225..674, which puts 300 in its upper half and 600 in
    // its lower.
    WriteBmp(path, 8, 8, [](int row, int height) { return row < height / 2 ? Rgb{255, 0, 0} : Rgb{0, 0, 255}; });
    auto quad = MakeQuad({0.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 1.0f}, true, {255, 255, 255});
    quad->GetComponent<Mesh2D>()->SetTexture(path);
    harness.Pass(16);
    // The image has been loaded by now, so the file is no longer needed.
    fs::remove(path);
    EXPECT_TRUE(Near(ReadPixel(800, 300), {255, 0, 0}, 8)) << "top of the picture at the top: "
                                                           << ToString(ReadPixel(800, 300));
    EXPECT_TRUE(Near(ReadPixel(800, 600), {0, 0, 255}, 8)) << ToString(ReadPixel(800, 600));
}

// The same pixel just outside the quad is read three times: without glow, with it, and after it is
// switched off again.
TEST(Renderer, GlowingWorldQuadBleedsThroughTheBloom)
{
    EngineHarness harness;
    CaptureFrames();
    auto camera = MakeCamera();
    // A small world quad at the origin; its screen footprint is centred.
    auto quad = MakeQuad({0.0f, 0.0f, 0.0f}, {0.2f, 0.2f, 1.0f}, false, {255, 255, 255});
    harness.Pass(16);
    harness.Pass(16);
    const Rgb centre = ReadPixel(800, 450);
    EXPECT_TRUE(Near(centre, {255, 255, 255})) << ToString(centre);
    // Find the right edge of the quad along the middle row.
    int edge = 800;
    // Walks right from the centre while the next pixel is still white. The bound of 1599 keeps
    // edge + 1 inside the window even if the quad reached its border.
    while (edge < 1599 && Near(ReadPixel(edge + 1, 450), {255, 255, 255}, 10)) {
        ++edge;
    }
    const int probe = edge + 12;
    EXPECT_TRUE(Near(ReadPixel(probe, 450), background, 2)) << "no glow: " << ToString(ReadPixel(probe, 450));

    quad->GetComponent<Mesh2D>()->glow = true;
    harness.Pass(16);
    const Rgb glowing = ReadPixel(probe, 450);
    // Background red is 51, so the halo must lift it above 61, well clear of the tolerance of 2
    // used for an untouched pixel.
    EXPECT_GT(glowing[0], background[0] + 10) << "glow bleeds past the edge: " << ToString(glowing);
    EXPECT_TRUE(Near(ReadPixel(5, 5), background, 2)) << "far pixels stay untouched";

    // With nothing glowing the blur is skipped; its last picture must not linger.
    quad->GetComponent<Mesh2D>()->glow = false;
    harness.Pass(16);
    EXPECT_TRUE(Near(ReadPixel(probe, 450), background, 2)) << "halo gone: " << ToString(ReadPixel(probe, 450));
}

// The blur and the bloom run only around what glows: each of two glows far
// apart, in opposite corners, still spreads its halo equally far on every side.
TEST(Renderer, GlowsFarApartEachBloomOnEverySide)
{
    EngineHarness harness;
    CaptureFrames();
    auto camera = MakeCamera();
    // World y points up, so the first centre lies in the upper left of the window and the second
    // in the lower right.
    const glm::vec3 centres[2] = {{-0.6f, 0.3f, 0.0f}, {0.6f, -0.3f, 0.0f}};
    std::vector<std::shared_ptr<Entity>> quads;
    for (const glm::vec3& centre : centres) {
        quads.push_back(MakeQuad(centre, {0.1f, 0.1f, 1.0f}, false, {160, 160, 160}));
    }
    harness.Pass(16);
    const Camera* view = GeometryArithmetic::GetInstance()->activeCamera;
    // How many pixels outside the quad's edge each probe sits.
    const int reach = 10;
    struct Side {
        int x, row;
    };
    std::vector<std::vector<Side>> sides;
    for (const glm::vec3& centre : centres) {
        glm::vec4 ndc;
        // Half of the quad's 0.1 size, so centre - half and centre + half are its corners.
        const glm::vec3 half(0.05f, 0.05f, 0.0f);
        ASSERT_TRUE(view->ScreenBounds(centre - half, centre + half, ndc));
        // ScreenBounds gives the smallest x and y in ndc.x and ndc.y and the largest in ndc.z and
        // ndc.w, each from -1 to 1. Adding 1 and multiplying by 800 maps that to 0..1600. Rows run
        // downwards, so y is flipped: the top edge, ndc.w = 0.5, becomes row (1 - 0.5) x 450 =
        // 225.
        const int left = static_cast<int>((ndc.x + 1.0f) * 800.0f);
        const int right = static_cast<int>((ndc.z + 1.0f) * 800.0f);
        const int top = static_cast<int>((1.0f - ndc.w) * 450.0f);
        const int bottom = static_cast<int>((1.0f - ndc.y) * 450.0f);
        const int midX = (left + right) / 2;
        const int midRow = (top + bottom) / 2;
        ASSERT_TRUE(Near(ReadPixel(midX, midRow), {160, 160, 160}, 4)) << ToString(ReadPixel(midX, midRow));
        // One probe on each side: left, right, above and below. A blur region cut too tightly
        // around the glow would leave at least one of them dark.
        sides.push_back({{left - reach, midRow}, {right + reach, midRow}, {midX, top - reach}, {midX, bottom + reach}});
        for (const Side& side : sides.back()) {
            EXPECT_TRUE(Near(ReadPixel(side.x, side.row), background, 2)) << "no glow yet";
        }
    }

    for (auto& quad : quads) {
        quad->GetComponent<Mesh2D>()->glow = true;
    }
    harness.Pass(16);
    for (std::size_t q = 0; q < sides.size(); ++q) {
        for (const Side& side : sides[q]) {
            const Rgb halo = ReadPixel(side.x, side.row);
            EXPECT_GT(halo[0], background[0] + 10)
                << "glow " << q << " at (" << side.x << ", " << side.row << "): " << ToString(halo);
        }
    }
    EXPECT_TRUE(Near(ReadPixel(5, 5), background, 2)) << "far pixels stay untouched";
}

// At half scale the scene renders to a quarter of the pixels and is
// stretched over the whole window; the depth read takes window pixels.
// A window the player cannot see keeps its last picture: after the frames
// that let it settle (the pause screen opening) nothing is drawn until the
// window is seen again.
TEST(Renderer, AnUnseenWindowSettlesThenKeepsItsPicture)
{
    EngineHarness harness;
    auto quad = MakeQuad({0.0f, 0.0f, 0.0f}, {0.2f, 0.2f, 1.0f}, true, {255, 0, 0});
    harness.Pass(16);
    // Shows first that an ordinary frame does issue draw calls, so that the zeros further down
    // mean something.
    ASSERT_GT(DrawCounter::LastFrame().calls, 0u);

    GraphicsEngine::windowUnseen = true;
    // The first passesBeforeHolding unseen passes must still draw, or a screen that opens as the
    // window is covered would never reach the picture that is kept.
    for (int pass = 0; pass < GraphicsEngine::passesBeforeHolding; ++pass) {
        harness.Pass(250);
        EXPECT_GT(DrawCounter::LastFrame().calls, 0u) << "settling pass " << pass;
    }
    for (int pass = 0; pass < 8; ++pass) {
        harness.Pass(250);
        EXPECT_EQ(DrawCounter::LastFrame().calls, 0u) << "held pass " << pass;
    }

    // Seen again, the window draws on the very next pass. The flag is static and would outlast
    // this test if it were left set.
    GraphicsEngine::windowUnseen = false;
    harness.Pass(16);
    EXPECT_GT(DrawCounter::LastFrame().calls, 0u);
}

TEST(Renderer, ReducedRenderScaleStillFillsTheWindow)
{
    EngineHarness harness;
    CaptureFrames();
    auto camera = MakeCamera();
    auto quad = MakeQuad({0.0f, 0.0f, 0.0f}, {0.4f, 0.4f, 1.0f}, false, {255, 255, 255});
    // Finds the last white column to the right of the centre. It is used at both scales, so the
    // two edges are measured alike.
    auto rightEdge = [] {
        int edge = 800;
        while (edge < 1599 && Near(ReadPixel(edge + 1, 450), {255, 255, 255}, 10)) {
            ++edge;
        }
        return edge;
    };
    harness.Pass(16);
    const int fullEdge = rightEdge();

    GraphicsEngine* graphics = GraphicsEngine::GetInstance();
    graphics->SetRenderScale(0.5f);
    // Half of 1600 x 900 on each side, which makes a quarter of the pixels.
    EXPECT_EQ(graphics->targetWidth, 800);
    EXPECT_EQ(graphics->targetHeight, 450);
    harness.Pass(16);
    EXPECT_TRUE(Near(ReadPixel(800, 450), {255, 255, 255})) << ToString(ReadPixel(800, 450));
    // One pixel of the smaller target covers two window pixels, so the edge may shift slightly.
    EXPECT_NEAR(rightEdge(), fullEdge, 3) << "the quad keeps its place and size";
    EXPECT_TRUE(Near(ReadPixel(1590, 890), background, 2)) << "the far corner shows the scene too";
    // Depth 1 is the far plane, the value left where nothing was drawn. The coordinates are those
    // of the window and not of the 800 x 450 target; column 1600 is the first one outside and
    // yields 1 as well.
    EXPECT_LT(graphics->ReadSceneDepth(800, 450), 1.0f) << "the quad under the window's centre";
    EXPECT_FLOAT_EQ(graphics->ReadSceneDepth(1590, 10), 1.0f) << "nothing drawn in the corner";
    EXPECT_FLOAT_EQ(graphics->ReadSceneDepth(1600, 450), 1.0f) << "outside the window";
}

// The ray caster's depth is read once a frame's scene is drawn and collected
// when the driver has it, never by waiting in the middle of a frame.
TEST(Renderer, RecentSceneDepthFollowsTheSceneAFrameLater)
{
    EngineHarness harness;
    auto camera = MakeCamera();
    auto quad = MakeQuad({0.0f, 0.0f, 0.0f}, {0.4f, 0.4f, 1.0f}, false, {255, 255, 255});
    harness.Pass(16);
    GraphicsEngine* graphics = GraphicsEngine::GetInstance();
    // ReadSceneDepth serves as the reference: it gives the depth of the frame just drawn, against
    // which the delayed value is compared.
    const float atQuad = graphics->ReadSceneDepth(800, 450);
    ASSERT_LT(atQuad, 1.0f);
    EXPECT_FLOAT_EQ(graphics->RecentSceneDepth(800, 450), atQuad) << "the first request reads at once";

    Transform* transform = quad->GetComponent<Transform>();
    // The quad moves from 1.5 to 1.0 units in front of the camera, so its depth must get smaller.
    transform->position.z = 0.5f;
    transform->RecomputeMatrices();
    harness.Pass(16);
    const float nearer = graphics->ReadSceneDepth(800, 450);
    ASSERT_LT(nearer, atQuad);
    glFinish();  // the read the frame queued is done
    // The earlier request made (800, 450) the remembered pixel, and the pass above queued its
    // read.
    EXPECT_FLOAT_EQ(graphics->RecentSceneDepth(800, 450), nearer) << "the last frame's depth";

    // Asking for another pixel returns the value already held and only notes the new place. A
    // caller that has just moved the pointer therefore gets the depth of the old place for one
    // frame.
    EXPECT_FLOAT_EQ(graphics->RecentSceneDepth(1590, 10), nearer) << "a new pixel waits for a frame to read it";
    harness.Pass(16);
    glFinish();
    EXPECT_FLOAT_EQ(graphics->RecentSceneDepth(1590, 10), 1.0f) << "nothing drawn in the corner";
    EXPECT_FLOAT_EQ(graphics->RecentSceneDepth(1600, 450), 1.0f) << "outside the window";
    EXPECT_FLOAT_EQ(graphics->RecentSceneDepth(-1, 450), 1.0f) << "outside the window";
}

// The first frame after a scene load first draws every list onto one pixel
// with no time passing (the driver builds its shader variants then); the
// picture, the editor's frame and the clocks see one frame only.
TEST(Renderer, TheFrameAfterASceneLoadIsWarmedUpWithoutTimePassing)
{
    EngineHarness harness;
    CaptureFrames();
    auto camera = MakeCamera();
    auto quad = MakeQuad({0.3f, 0.0f, 0.0f}, {0.4f, 0.4f, 1.0f}, false, {200, 120, 40});
    auto particles = std::make_shared<Entity>("particles", false);
    particles->AddComponent<Transform>(false)->position = {-0.3f, 0.0f, 0.0f};
    ParticleSystem* system = particles->AddComponent<ParticleSystem>(std::string("White.dds"));
    // No speed, a long life and a single particle: nothing moves or dies during the test, so
    // pictures from different frames can be compared pixel by pixel.
    system->minSpeed = system->maxSpeed = 0.0f;
    system->minLifetime = system->maxLifetime = 1000.0f;
    system->amount = 1;
    system->Reload();
    GraphicsEngine* graphics = GraphicsEngine::GetInstance();
    int frameBegins = 0, particlePasses = 0;
    int beginId = -1, particleId = -1;
    // The handlers capture locals by reference, so both are unsubscribed at the end of the test,
    // before those locals go away. Subscribe fills in the id needed for that.
    graphics->FrameBegin.Subscribe([&] { ++frameBegins; }, beginId);
    graphics->Particle2DDraw.Subscribe([&](Shader&, bool) { ++particlePasses; }, particleId);
    for (int i = 0; i < 40; ++i) {
        harness.Pass(16);  // the particle's alpha passes 1, so its pixels stay put
    }
    // At 1.5 units from the camera a world unit is about 724 pixels. The quad at 0.3, 0.4 wide,
    // spans roughly x 872..1162, so 800 + 240 = 1040 lies on it, and 560 mirrors it for the
    // particle. The other two probes watch the corners.
    const int probes[][2] = {{800 - 240, 450}, {800 + 240, 450}, {5, 5}, {1595, 895}};
    std::vector<Rgb> before;
    for (const auto& [x, y] : probes) {
        before.push_back(ReadPixel(x, y));
    }
    ASSERT_FALSE(Near(before[0], background, 10)) << "the particle shows";
    ASSERT_FALSE(Near(before[1], background, 10)) << "the quad shows";

    const float alpha = system->pool[0]->alpha;
    // Makes the next pass count as the first after a scene load. The quad, the camera and the
    // particles are held by this test and survive it.
    SceneManager::GetInstance()->ClearScene();
    const int beginsBefore = frameBegins, passesBefore = particlePasses;
    harness.Pass(16);
    EXPECT_EQ(frameBegins - beginsBefore, 1) << "the editor builds one frame";
    // An ordinary frame raises the particle event twice. The warmed frame raises it twice for the
    // warm-up and twice for the picture, 4 in all; the plain frame after it brings the total to 6.
    EXPECT_EQ(particlePasses - passesBefore, 4) << "both particle passes, warming and drawing";
    // A pass of 16 ms is 0.016 s of fading. Had the warm-up advanced the clock too, the alpha
    // would have grown by twice that.
    EXPECT_NEAR(system->pool[0]->alpha - alpha, 0.016f * system->pool[0]->fadeRate, 1e-5f) << "one frame's time";
    for (std::size_t i = 0; i < before.size(); ++i) {
        // Compared exactly, with no tolerance: the warm-up must not leave a trace even in the
        // pixel it draws to.
        EXPECT_EQ(ReadPixel(probes[i][0], probes[i][1]), before[i]) << "the whole picture at probe " << i;
    }
    harness.Pass(16);
    EXPECT_EQ(particlePasses - passesBefore, 6) << "warmed once";
    graphics->FrameBegin.Unsubscribe(beginId);
    graphics->Particle2DDraw.Unsubscribe(particleId);
}

// A model no list draws (a pooled Frulet, a building not yet built) has its
// meshes drawn in the warm-up all the same, opaque and blended, so the frame
// that first shows it builds no shader variants; other frames skip it.
TEST(Renderer, TheWarmUpDrawsTheMeshesOfModelsNobodyShows)
{
    EngineHarness harness;
    auto camera = MakeCamera();
    auto entity = std::make_shared<Entity>("pooled", false);
    entity->AddComponent<Transform>(false);
    Model* model = entity->AddComponent<Model>(ResourceManager::GetFolder(7) + "sphere.obj");
    // Takes the model out of the draw lists while its meshes stay loaded, which is the case the
    // warm-up has to cover.
    model->SetDisplayed(false);
    ASSERT_NE(model->CurrentType(), nullptr);
    GLuint sphereTriangles = 0;
    for (const Mesh& mesh : model->CurrentType()->meshes) {
        sphereTriangles += static_cast<GLuint>(mesh.IndexCount() / 3);
    }
    // With an empty sphere the comparison below would hold even if the warm-up skipped the model.
    ASSERT_GT(sphereTriangles, 0u);

    GLuint query = 0;
    glGenQueries(1, &query);
    // Counts the triangles sent to the GPU during one whole pass. Fetching GL_QUERY_RESULT waits
    // until the count is complete.
    const auto trianglesOfOnePass = [&] {
        glBeginQuery(GL_PRIMITIVES_GENERATED, query);
        harness.Pass(16);
        glEndQuery(GL_PRIMITIVES_GENERATED);
        GLuint count = 0;
        glGetQueryObjectuiv(query, GL_QUERY_RESULT, &count);
        return count;
    };
    // The count of this pass is dropped, so that the baseline comes from a second, settled frame.
    trianglesOfOnePass();
    const GLuint plainFrame = trianglesOfOnePass();
    SceneManager::GetInstance()->ClearScene();
    const GLuint warmedFrame = trianglesOfOnePass();
    // With 100 triangles in a plain frame and 200 in the sphere, at least 2 x 100 + 2 x 200 = 600
    // are expected. It is a lower bound, since the warm-up may draw other meshes as well.
    EXPECT_GE(warmedFrame, 2 * plainFrame + 2 * sphereTriangles) << "the lists twice and the hidden sphere both ways";
    EXPECT_EQ(trianglesOfOnePass(), plainFrame) << "warmed once";
    glDeleteQueries(1, &query);
}

// Each effect is a switch: a second call with the same number turns it off, so the effects are
// seen one at a time.
TEST(Renderer, PostEffectsChangeThePicture)
{
    EngineHarness harness;
    CaptureFrames();
    GraphicsEngine* graphics = GraphicsEngine::GetInstance();
    auto quad = MakeQuad({0.0f, 0.0f, 0.0f}, {0.25f, 0.25f, 1.0f}, false, {255, 0, 0});
    auto camera = MakeCamera();

    graphics->TogglePostEffect(0);
    harness.Pass(16);
    // The background 51, 77, 77 turns into 204, 178, 178.
    EXPECT_TRUE(Near(ReadPixel(5, 5), {255 - 51, 255 - 77, 255 - 77}, 2)) << "inverse " << ToString(ReadPixel(5, 5));
    graphics->TogglePostEffect(0);

    graphics->TogglePostEffect(1);
    harness.Pass(16);
    const Rgb grey = ReadPixel(800, 450);
    EXPECT_TRUE(grey[0] == grey[1] && grey[1] == grey[2]) << "greyscale " << ToString(grey);
    // Red carries a weight of 0.2126 in luminance, and 0.2126 x 255 is about 54. A plain average
    // of the channels would give 85.
    EXPECT_NEAR(grey[0], 54, 3) << "red's luminance";
    graphics->TogglePostEffect(1);

    // A frame without effects gives the sharp edge, and with it the first background pixel beside
    // the quad, which the blur must then tint red.
    harness.Pass(16);
    int edge = 800;
    while (edge < 1599 && ReadPixel(edge + 1, 450)[0] > 200) {
        ++edge;
    }
    const Rgb outside = ReadPixel(edge + 1, 450);
    EXPECT_TRUE(Near(outside, background, 2)) << ToString(outside);
    graphics->TogglePostEffect(2);
    harness.Pass(16);
    const Rgb blurred = ReadPixel(edge + 1, 450);
    EXPECT_GT(blurred[0], background[0] + 20) << "blur smears the edge: " << ToString(blurred);
}

// A world quad needs a camera to be placed in the window, a screen-space quad does not. Losing the
// camera must therefore remove only the red quad.
TEST(Renderer, NoActiveCameraStillDrawsUiAndClears)
{
    EngineHarness harness;
    CaptureFrames();
    auto world = MakeQuad({0.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 1.0f}, false, {255, 0, 0});
    auto ui = MakeQuad({0.3f, 0.3f, 0.0f}, {0.1f, 0.1f, 1.0f}, true, {0, 255, 0});
    {
        // The block ends the camera's life: its entity has no other owner.
        auto camera = MakeCamera();
        harness.Pass(16);
        EXPECT_TRUE(Near(ReadPixel(800, 450), {255, 0, 0}));
    }
    // The pointer has to be cleared when the camera goes, or the next pass would look through a
    // destroyed object.
    EXPECT_EQ(GeometryArithmetic::GetInstance()->activeCamera, nullptr) << "a destroyed camera is forgotten";
    harness.Pass(16);
    EXPECT_TRUE(Near(ReadPixel(800, 450), background));
    // The centre of the green quad: x is 800 + 0.3 x 1600 = 1280 and y is 450 - 0.3 x 900 = 180.
    EXPECT_TRUE(Near(ReadPixel(1280, 180), {0, 255, 0}));
}

// State 0 is the fade to black, 1 the fade back to the picture and 2 means finished. The scene is
// requested at the moment the screen is fully black, so the switch is hidden from the player.
TEST(ScreenFader, FadeToBlackSwitchesSceneOnceAndFadesOutAtHalfSpeed)
{
    EngineHarness harness;
    CaptureFrames();
    ScreenFader& fader = *GameEngine::GetInstance()->fader;
    auto done = std::make_shared<bool>(true);
    fader.StartFade("MainMenu.json", 0, 2.0f, done);
    // Starting a fade lowers the flag, and it is raised again once black is reached.
    EXPECT_FALSE(*done);
    ScriptsHandler* scripts = ScriptsHandler::GetInstance();
    int switches = 0;
    int frames = 0;
    // The frame limit makes a fade that never ends fail the test instead of hanging it.
    while (fader.state == 0 && frames < 100) {
        harness.Pass(50);
        ++frames;
        if (!scripts->pendingScene.empty()) {
            ++switches;
            EXPECT_EQ(scripts->pendingScene, Paths::DataPath("Levels/Mirewick/MainMenu.json"));
            // Emptied by hand, so that a second request would be seen and counted.
            scripts->pendingScene.clear();
        }
    }
    EXPECT_EQ(frames, 11) << "ten steps of 0.1 reach 1, the eleventh sees it opaque";
    EXPECT_TRUE(*done);
    EXPECT_EQ(switches, 1);
    EXPECT_FLOAT_EQ(fader.speed, 1.0f) << "fade-out at half speed";
    EXPECT_TRUE(Near(ReadPixel(800, 450), {0, 0, 0}, 1)) << ToString(ReadPixel(800, 450));

    int outFrames = 0;
    while (fader.state == 1 && outFrames < 100) {
        harness.Pass(50);
        ++outFrames;
    }
    EXPECT_EQ(fader.state, 2);
    // At speed 1 a 50 ms pass takes off 0.05, so going from 1 to 0 needs at least 20 passes.
    EXPECT_GE(outFrames, 20);
    EXPECT_TRUE(scripts->pendingScene.empty()) << "the scene is requested only once";
}

// The flag belongs to a script that can go with its scene before the fade
// ends: the fader must neither write through it nor keep it alive.
TEST(ScreenFader, DoneFlagOfAnOwnerThatIsGoneIsNotWritten)
{
    EngineHarness harness;
    ScreenFader& fader = *GameEngine::GetInstance()->fader;
    auto done = std::make_shared<bool>(true);
    std::weak_ptr<bool> watch = done;
    // At speed 20 one 50 ms pass adds 20 x 0.05 = 1, so the screen is black after the first pass
    // and the second finds it so. Three passes are enough.
    fader.StartFade("", 0, 20.0f, done);
    EXPECT_FALSE(*done);
    done.reset();
    EXPECT_TRUE(watch.expired()) << "the fader does not own the flag";
    for (int i = 0; i < 3 && fader.state == 0; ++i) {
        harness.Pass(50);
    }
    EXPECT_EQ(fader.state, 1) << "the fade completes without its flag";
}

// Speed 10 adds 0.5 per 50 ms pass, so one pass leaves quad 0 half opaque when the second fade, on
// quad 2, cuts in.
TEST(ScreenFader, ExitGameQuitsWhenOpaqueAndNewFadesResetThePreviousQuad)
{
    EngineHarness harness;
    CaptureFrames();
    ScreenFader& fader = *GameEngine::GetInstance()->fader;
    fader.StartFade("", 0, 10.0f);
    harness.Pass(50);
    EXPECT_FLOAT_EQ(fader.Alpha(0), 0.5f);
    fader.StartFade(ScreenFader::exitTarget, 2, 10.0f);
    EXPECT_FLOAT_EQ(fader.Alpha(0), 0.0f) << "the interrupted quad is cleared at once";
    // Two passes bring quad 2 to 0.5 and 1; the third finds it opaque and ends the game.
    for (int i = 0; i < 3; ++i) {
        harness.Pass(50);
    }
    EXPECT_FALSE(GameEngine::GetInstance()->running);
    EXPECT_EQ(fader.state, 2) << "no fade-out after ExitGame";
}

namespace {

// Runs the engine start-up with a copy of the resource tree whose engine
// shader folder was changed by `edit`, and returns Init's result.
bool InitWithShaders(const std::function<void(const fs::path&)>& edit)
{
    const fs::path root = fs::temp_directory_path() / ("vantric_shaders_" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left.
    fs::remove_all(root);
    fs::create_directories(root / "build");
    fs::create_directories(root / "Resources/Shaders");
    // DataPath still points at the real tree here, since the variable that redirects it is set
    // only after the copying. Only the engine's own data, shaders and textures are copied.
    fs::copy(Paths::DataPath("Data"), root / "Resources/Data", fs::copy_options::recursive);
    fs::copy(Paths::DataPath("Shaders/_Engine"), root / "Resources/Shaders/_Engine", fs::copy_options::recursive);
    fs::create_directories(root / "Resources/Textures");
    fs::copy(Paths::DataPath("Textures/_Engine"), root / "Resources/Textures/_Engine", fs::copy_options::recursive);
    // The change is made to the copy and before the engine starts, so the real resources stay as
    // they are.
    edit(root / "Resources/Shaders/_Engine");
    const fs::path previous = fs::current_path();
    fs::current_path(root / "build");
    ::setenv(Paths::dataVariable, (root / "Resources").c_str(), 1);
    Log::Enable(true);
    // Empties the log so that the messages the caller searches come from this start-up alone. They
    // stay readable after the return.
    Log::ClearText();
    bool result = false;
    {
        // Built with false so that Init can be called separately and its result kept. The inner
        // block destroys the harness while the folder and the variable are still in place.
        EngineHarness harness(false);
        result = harness.Init();
    }
    ::unsetenv(Paths::dataVariable);
    // The working directory is moved out of the copy before the copy is deleted.
    fs::current_path(previous);
    fs::remove_all(root);
    return result;
}

}  // namespace

// The failure is reported at three levels: the file that could not be opened, the Mesh2D shader
// that needed it and the loading step as a whole. The success message must be absent.
TEST(Renderer, MissingShaderFileFailsInitWithItsMessages)
{
    EXPECT_FALSE(InitWithShaders([](const fs::path& dir) { fs::remove(dir / "2DFragmentShader.fsh"); }));
    const std::string log = Log::Text();
    EXPECT_NE(log.find("Shaders \"2DVertexShader.vsh & 2DFragmentShader.fsh\" opening failed."), std::string::npos)
        << log;
    EXPECT_NE(log.find("Mesh2D shader load failed."), std::string::npos);
    EXPECT_NE(log.find("Shader loading failed."), std::string::npos);
    EXPECT_EQ(log.find("GraphicsEngine successfully initialised."), std::string::npos);
}

TEST(Renderer, BrokenShaderReportsTheCompilerLog)
{
    EXPECT_FALSE(InitWithShaders([](const fs::path& dir) {
        // The temporary stream closes at the end of the statement, so the broken file is
        // completely written before Init reads it.
        std::ofstream(dir / "screen.vsh") << "#version 330 core\nvoid main() { this is not glsl }\n";
    }));
    const std::string log = Log::Text();
    // Only the fixed beginning is searched for, because the text after the colon comes from the GL
    // driver and differs between machines.
    EXPECT_NE(log.find("Vertex shader compilation failed: "), std::string::npos) << log;
    EXPECT_NE(log.find("Screen shader load failed."), std::string::npos);
    EXPECT_NE(log.find("Shader loading failed."), std::string::npos);
}
