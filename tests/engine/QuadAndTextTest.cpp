/*
 * Drives the engine through whole frames and checks its 2D drawing parts: textured quads,
 * sprite-sheet animation and font text. Each test builds an EngineHarness before anything else,
 * then makes entities, either through the scene manager's by-name tables with JSON (SceneEntity)
 * or directly with make_shared. harness.Pass runs a frame, after which the test reads window
 * pixels, GL object state or component fields. Tests that read pixels call CaptureFrames before
 * their first Pass. The sprite tests run no frames: they set the engine's deltaTime themselves and
 * call Update by hand.
 */
#include <gtest/gtest.h>

#include <GL/glew.h>

#include "EngineHarness.h"
#include "RenderHelpers.h"
#include "core/GameEngine.h"
#include "core/JSONFile.h"
#include "core/ResourceManager.h"
#include "render/FtFont.h"
#include "render/GlyphAtlas.h"
#include "render/GraphicsEngine.h"
#include "render/Mesh2D.h"
#include "render/SpriteAnim.h"
#include "render/Texture2D.h"
#include "render/Texture3D.h"
#include "scene/Entity.h"
#include "scene/SceneManager.h"
#include "scene/Transform.h"
#include "platform/Paths.h"

using namespace Vantric;
using namespace Vantric::Testing;

namespace {

// What a pixel shows where nothing was drawn: the clear colour 0.2, 0.3, 0.3 times 255 gives 51,
// 76.5, 76.5, the halves rounded up to 77.
const Rgb background{51, 77, 77};

// Takes the by-name route of the scene manager, so the JSON keys and the registered component
// names are tested along with the component. The scene manager holds the entity as well, so
// dropping the returned pointer alone does not remove it.
std::shared_ptr<Entity> SceneEntity(const char* component, const char* json)
{
    SceneManager* scenes = SceneManager::GetInstance();
    auto entity = scenes->CreateEntity("thing", false);
    scenes->AddComponent("Transform", entity);
    scenes->AddComponent(component, entity);
    // Kept in a local so that the parsed document outlives the deserialize call that walks its
    // root.
    auto file = ParseJSONString(json);
    scenes->deserializeByName[component](entity, file->Root());
    return entity;
}

// Counts pixels of one row whose red channel is above `threshold`.
int BrightPixelsInRow(int y, int from, int to, int threshold = 150)
{
    // The range is half-open: `to` itself is not read. Only red is looked at, so the background's
    // 51 stays under the default threshold of 150 while red text at 255 counts.
    int count = 0;
    for (int x = from; x < to; ++x) {
        count += ReadPixel(x, y)[0] > threshold ? 1 : 0;
    }
    return count;
}

}  // namespace

// One component is taken from hidden to shown and then saved, so the flag is checked in the
// picture and in the file.
TEST(Texture2D, RenderFlagShowsAndHidesTheScreenQuad)
{
    EngineHarness harness;
    CaptureFrames();
    auto entity = SceneEntity("Texture2D", R"({"Render":false,"TexPath":0,"TexFile":"white.dds"})");
    Transform* transform = entity->GetComponent<Transform>();
    EXPECT_FLOAT_EQ(transform->position.z, SceneManager::uiDepth);
    // Scales are fractions of the window: 0.2 of 1600 x 900 is 320 x 180 pixels, so the quad spans
    // x 640..959 and y 360..539 around the probed centre.
    transform->scale = {0.2f, 0.2f, 1.0f};
    harness.Pass(16);
    EXPECT_TRUE(Near(ReadPixel(800, 450), background)) << "authored hidden " << ToString(ReadPixel(800, 450));

    Texture2D* picture = entity->GetComponent<Texture2D>();
    picture->SetRender(true);
    harness.Pass(16);
    EXPECT_TRUE(Near(ReadPixel(800, 450), {255, 255, 255})) << ToString(ReadPixel(800, 450));
    EXPECT_TRUE(entity->GetComponent<Mesh2D>()->screenSpace);

    // Serialize writes just its members, so the caller has to open and close the surrounding
    // object. The text is compared whole, which also fixes the order of the keys, and Render is
    // now true because SetRender changes what gets saved.
    auto writer = CreateJSONWriter();
    writer->writer->StartObject();
    picture->Serialize(*writer->writer);
    writer->writer->EndObject();
    EXPECT_EQ(writer->Text(), R"({"Render":true,"TexPath":0,"TexFile":"white.dds"})");
}

// Buttons, pictures and meters re-texture their quads. Each image keeps its
// own cached record: X, Y, X shows X again, and a later quad loading X shows
// X too.
TEST(Mesh2D, RetexturingAQuadKeepsEveryImageIntact)
{
    EngineHarness harness;
    CaptureFrames();
    const std::string white = ResourceManager::GetFolder(1) + "white.dds";
    const std::string other = ResourceManager::GetFolder(2) + "AssignMarker.dds";
    auto entity = SceneEntity("Texture2D", R"({"Render":true,"TexPath":0,"TexFile":"white.dds"})");
    entity->GetComponent<Transform>()->scale = {0.2f, 0.2f, 1.0f};
    Mesh2D* quad = entity->GetComponent<Mesh2D>();
    harness.Pass(16);
    ASSERT_TRUE(Near(ReadPixel(800, 450), {255, 255, 255})) << ToString(ReadPixel(800, 450));
    // The GL name identifies the cached image: getting the same name back later proves that the
    // record was reused and neither reloaded nor overwritten.
    const unsigned whiteId = quad->texture->glId;

    quad->SetTexture(other);
    harness.Pass(16);
    const Rgb otherPixel = ReadPixel(800, 450);
    // A precondition for the rest: were the second image white at the centre too, the pixel checks
    // could not tell the two apart.
    ASSERT_FALSE(Near(otherPixel, {255, 255, 255})) << "the second image must differ";
    EXPECT_NE(quad->texture->glId, whiteId);

    quad->SetTexture(white);
    harness.Pass(16);
    EXPECT_TRUE(Near(ReadPixel(800, 450), {255, 255, 255})) << ToString(ReadPixel(800, 450));
    EXPECT_EQ(quad->texture->glId, whiteId);

    auto later = SceneEntity("Texture2D", R"({"Render":true,"TexPath":0,"TexFile":"white.dds"})");
    later->GetComponent<Transform>()->scale = {0.1f, 0.1f, 1.0f};
    // Both quads are centred on the probed pixel. With the first one hidden, white there can come
    // only from the later quad.
    entity->GetComponent<Texture2D>()->SetRender(false);
    harness.Pass(16);
    EXPECT_EQ(later->GetComponent<Mesh2D>()->texture->glId, whiteId);
    EXPECT_TRUE(Near(ReadPixel(800, 450), {255, 255, 255})) << ToString(ReadPixel(800, 450));
    // The cache is keyed by the bare file name, although SetTexture was given a path with its
    // folder.
    const unsigned otherId = ResourceManager::GetInstance()->textureCache.at("AssignMarker.dds")->glId;
    EXPECT_NE(otherId, whiteId);
    EXPECT_EQ(glIsTexture(otherId), GL_TRUE) << "the second image keeps its GL texture";
}

// No frame is run: everything checked here must already hold once the JSON is read. The one Alpha
// value is copied into each of the quad's four vertices, and the quad is a world one that is
// already signed up for drawing.
TEST(Texture3D, AlphaReachesEveryVertexAndTheColourUniform)
{
    EngineHarness harness;
    auto entity = SceneEntity("Texture3D", R"({"Render":true,"Alpha":0.5,"TexPath":1,"TexFile":"Tallowen.dds"})");
    Mesh2D* mesh = entity->GetComponent<Mesh2D>();
    ASSERT_EQ(mesh->vertices.size(), 4u);
    for (const auto& vertex : mesh->vertices) {
        EXPECT_FLOAT_EQ(vertex.a, 0.5f);
    }
    EXPECT_FALSE(mesh->screenSpace);
    EXPECT_TRUE(mesh->subscribed);
    // TexPath is an index that picks the folder; 1 stands for Textures/Mirewick/.
    EXPECT_EQ(entity->GetComponent<Texture3D>()->fullPath, Paths::DataPath("Textures/Mirewick/Tallowen.dds"));
    EXPECT_GT(mesh->texture->width, 0);
}

// A file's counts are held to what a sheet can have, and a quad removed in
// the editor is never drawn through a stale pointer.
TEST(SpriteAnim, CountsAreClampedAndARemovedQuadIsLeftAlone)
{
    EngineHarness harness;
    auto entity = std::make_shared<Entity>("sprite", false);
    entity->AddComponent<Transform>(false);
    entity->AddComponent<Mesh2D>(true, true, false);
    SpriteAnim* sprite = entity->AddComponent<SpriteAnim>(false);
    // Two billion still fits a 32-bit int (at most 2147483647), so the value arrives intact and it
    // is the clamp that cuts it. Each row has its own variant record, so an unclamped count would
    // also size that list.
    sprite->Deserialize(ParseJSONString(R"({"Frames":4,"Variants":2000000000,"AnimSpeed":0.1,"Loop":true})")->Root());
    EXPECT_EQ(sprite->rows, SpriteAnim::maxCount);
    EXPECT_EQ(sprite->variants.size(), static_cast<std::size_t>(SpriteAnim::maxCount));
    // A negative count is raised to 0 columns.
    sprite->Setup(-3, 2, 0.1f, true);
    EXPECT_EQ(sprite->columns, 0);
    sprite->Setup(4, 1, 0.1f, true);
    ASSERT_TRUE(sprite->ready);

    // The sprite is already set up at this point, so it has to notice on later updates that its
    // quad is gone.
    entity->RemoveComponent<Mesh2D>();
    GameEngine::GetInstance()->deltaTime = 0.05;
    sprite->Update();
    sprite->Update();
    sprite->UpdateUVs();
    EXPECT_EQ(sprite->currentColumn, 0) << "no quad, no animation";
    entity->AddComponent<Mesh2D>(true, true, false);
    sprite->Update();
    sprite->Update();
    // Two updates of 0.05 s with the new quad make one 0.1 s step. The result is 1 and not 2, so
    // the updates made without a quad did not advance the animation.
    EXPECT_EQ(sprite->currentColumn, 1) << "a new quad is picked up";
}

// Four columns are numbered 0 to 3. After 3 a looping sprite goes back to 0, while one that does
// not loop holds 3 and marks its row's variant as stopped.
TEST(SpriteAnim, StepsColumnsThenLoopsOrStops)
{
    EngineHarness harness;
    GameEngine* engine = GameEngine::GetInstance();
    for (const bool loop : {true, false}) {
        auto entity = std::make_shared<Entity>("sprite", false);
        entity->AddComponent<Transform>(false);
        entity->AddComponent<Mesh2D>(true, true, false);
        SpriteAnim* sprite = entity->AddComponent<SpriteAnim>(false);
        sprite->Setup(4, 1, 0.1f, loop);
        ASSERT_TRUE(sprite->ready);
        std::vector<int> columns;
        // Frames integrate at most 0.05 s: two 0.1 s frames make one step.
        engine->deltaTime = 0.1;
        for (int step = 0; step < 6; ++step) {
            sprite->Update();
            sprite->Update();
            columns.push_back(sprite->currentColumn);
        }
        if (loop) {
            EXPECT_EQ(columns, (std::vector<int>{1, 2, 3, 0, 1, 2}));
        } else {
            EXPECT_EQ(columns, (std::vector<int>{1, 2, 3, 3, 3, 3}));
            EXPECT_TRUE(sprite->variants[0]->stopped);
        }
    }

    auto still = std::make_shared<Entity>("still", false);
    still->AddComponent<Mesh2D>(true, true, false);
    SpriteAnim* stopped = still->AddComponent<SpriteAnim>(false);
    // With a frame time of 0 no amount of elapsed time may cause a step, so even a full second
    // leaves column 0.
    stopped->Setup(4, 1, 0.0f, true);
    engine->deltaTime = 1.0;
    stopped->Update();
    EXPECT_EQ(stopped->currentColumn, 0) << "a frame time of 0 stays on the first frame";
    EXPECT_TRUE(stopped->variants[0]->stopped);
    // Column 1 of 4 on row 0: u from 0.25 to 0.5.
    stopped->currentColumn = 1;
    // The column is set by hand above, so this checks the mapping from column to texture
    // coordinates apart from the timing.
    stopped->UpdateUVs();
    const auto& v = still->GetComponent<Mesh2D>()->vertices;
    EXPECT_FLOAT_EQ(v[0].u, 0.25f);
    EXPECT_FLOAT_EQ(v[1].u, 0.5f);
}

// Expected rows and columns are worked out from the atlas's own glyph measures, so the checks hold
// for whatever size the font has. Rows count downwards from the top of the window, so a lower line
// has a larger y.
TEST(FtFont, PenRulesPlaceGlyphsAndLines)
{
    EngineHarness harness;
    CaptureFrames();
    auto entity = std::make_shared<Entity>("text", false);
    entity->AddComponent<Transform>(false);
    FtFont* font = entity->AddComponent<FtFont>(false);
    ASSERT_NE(font->atlas->Find('A'), nullptr) << "the game font loads";
    // Pure red, because BrightPixelsInRow looks at the red channel alone.
    font->color[0] = 1.0f;
    font->color[1] = font->color[2] = 0.0f;
    font->text = "A\nB";
    font->SetRender(true);
    harness.Pass(16);

    // The pen starts at the window centre: A's glyph begins just right of
    // x = 800 and sits on the baseline y = 450 (from the top).
    const Character& a = *font->atlas->Find('A');
    // bearingLeft is the gap from the pen to the glyph's left edge and bearingTop its height above
    // the baseline. With a bearingTop of 30, the middle row would be 450 - 15 = 435.
    const int aLeft = 800 + a.bearingLeft;
    const int aMiddleRow = 450 - a.bearingTop / 2;
    EXPECT_GT(BrightPixelsInRow(aMiddleRow, aLeft - 2, aLeft + a.width + 2), 2) << "A drawn at the pen";
    EXPECT_EQ(BrightPixelsInRow(aMiddleRow, 0, 790), 0) << "nothing left of the pen";
    // B one line lower, at the same x.
    const Character& b = *font->atlas->Find('B');
    const int lineHeight = font->atlas->sizeLineHeight;
    // Guards the next checks: with lines too close together, A's own pixels could pass for B's.
    ASSERT_GT(lineHeight, font->pixelHeight / 2) << "a line is at least half the pixel height";
    const int bMiddleRow = 450 + lineHeight - b.bearingTop / 2;
    EXPECT_GT(BrightPixelsInRow(bMiddleRow, 800 + b.bearingLeft - 2, 800 + b.bearingLeft + b.width + 2), 2);

    // A text at half scale keeps its lines half as far apart (the hover
    // texts are drawn at 0.3 and must stay inside their backdrop).
    font->scaleRatio[0] = font->scaleRatio[1] = 0.5f;
    harness.Pass(16);
    // Halving the scale halves the line step and the glyph alike: half of bearingTop / 2 is
    // bearingTop / 4.
    const int halfRow = 450 + lineHeight / 2 - b.bearingTop / 4;
    const int halfLeft = 800 + b.bearingLeft / 2;
    EXPECT_GT(BrightPixelsInRow(halfRow, halfLeft - 2, halfLeft + b.width / 2 + 2), 1);
    EXPECT_EQ(BrightPixelsInRow(bMiddleRow, 780, 900), 0) << "nothing left at the full-size line";
    font->scaleRatio[0] = font->scaleRatio[1] = 1.0f;

    // Characters above 127 draw nothing and do not move the pen.
    font->text = std::string("A") + static_cast<char>(0xE9) + "A";
    harness.Pass(16);
    // FreeType gives the advance in 1/64 pixel, so >> 6 turns 1280 into 20 pixels. The second A is
    // expected one advance after the first, as if the character between them were not there.
    const int second = 800 + static_cast<int>(a.advance >> 6) + a.bearingLeft;
    EXPECT_GT(BrightPixelsInRow(aMiddleRow, second, second + a.width), 2);

    font->SetRender(false);
    harness.Pass(16);
    EXPECT_EQ(BrightPixelsInRow(aMiddleRow, 780, 900), 0) << "a hidden text draws nothing";
}

// Every text of the font shares one atlas; scene loads used to leave 128
// glyph textures behind per text.
TEST(FtFont, TextsShareOneAtlasThatIsFreedWithTheLastText)
{
    EngineHarness harness;
    CaptureFrames();
    // Takes a texture name and gives it straight back. Names left in use push the next one up, so
    // the difference between two probes shows how many textures were left behind.
    const auto probeId = [] {
        GLuint id = 0;
        glGenTextures(1, &id);
        glDeleteTextures(1, &id);
        return id;
    };
    auto first = std::make_shared<Entity>("first", false);
    auto second = std::make_shared<Entity>("second", false);
    FtFont* a = first->AddComponent<FtFont>(false);
    FtFont* b = second->AddComponent<FtFont>(false);
    EXPECT_EQ(a->atlas, b->atlas);
    EXPECT_EQ(GlyphAtlas::LiveCount(), 1);
    a->text = "Hello";
    a->SetRender(true);
    harness.Pass(16);
    // The GL name is copied out now, because a and b point into entities that the resets below
    // destroy.
    const GLuint atlasTexture = a->atlas->Texture();
    ASSERT_NE(atlasTexture, 0u);
    EXPECT_EQ(glIsTexture(atlasTexture), GL_TRUE);
    first.reset();
    second.reset();
    EXPECT_EQ(GlyphAtlas::LiveCount(), 0);
    EXPECT_EQ(glIsTexture(atlasTexture), GL_FALSE) << "the last text frees the atlas";

    // Ten texts made and dropped leave no textures behind.
    const GLuint before = probeId();
    // No other text is alive here, so each round builds an atlas and frees it again. Even one
    // texture left per round would add up to 10, over the limit of 8.
    for (int i = 0; i < 10; ++i) {
        auto text = std::make_shared<Entity>("text", false);
        text->AddComponent<FtFont>(false);
    }
    EXPECT_LT(probeId() - before, 8u);
}

// The numbers in the JSON are exact in binary (0.5, 0.25, 0.125), so they print back unchanged and
// the whole text can be compared, key order included. The component is registered as "Font"
// although its type is FtFont.
TEST(FtFont, JsonRoundTripKeepsItsKeys)
{
    EngineHarness harness;
    const char* json =
        R"({"Text":"Hello","Render":true,"Color":[1.0,0.5,0.25,1.0],"Position Offset":[0.125,-0.25],"Scale Ratio":[2.0,0.5]})";
    auto entity = SceneEntity("Font", json);
    FtFont* font = entity->GetComponent<FtFont>();
    EXPECT_TRUE(font->render);
    auto writer = CreateJSONWriter();
    writer->writer->StartObject();
    font->Serialize(*writer->writer);
    writer->writer->EndObject();
    EXPECT_EQ(writer->Text(), json);
}
