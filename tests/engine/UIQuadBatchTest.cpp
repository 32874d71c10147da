/*
 * Checks that UI quads gathered into one batch are drawn in few calls without changing which quad
 * lies on top. The first two tests use the batch alone: quads go in through Add with a look and a
 * model matrix, and the vertices, indices and runs are read back. The last test sends entities
 * through a whole engine pass and judges the same promise by pixels and by the number of draw
 * calls.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EngineHarness.h"
#include "RenderHelpers.h"
#include "core/JSONFile.h"
#include "render/DrawCounter.h"
#include "render/Mesh2D.h"
#include "render/UIQuadBatch.h"
#include "scene/Entity.h"
#include "scene/SceneManager.h"
#include "scene/Transform.h"

using namespace Vantric;
using namespace Vantric::Testing;

namespace {

// A quad of side 1 about the origin. The corner order is lower left, lower right, upper left,
// upper right, which quadTriangles and the tests' use of corners 0 and 3 depend on.
std::vector<Mesh2D::Vertex> UnitQuad(float r, float g, float b, float a)
{
    return {
        {-0.5f, -0.5f, 0.0f, r, g, b, a, 0.0f, 0.0f},
        {0.5f, -0.5f, 0.0f, r, g, b, a, 1.0f, 0.0f},
        {-0.5f, 0.5f, 0.0f, r, g, b, a, 0.0f, 1.0f},
        {0.5f, 0.5f, 0.0f, r, g, b, a, 1.0f, 1.0f},
    };
}

// Two triangles sharing the edge from corner 1 to corner 2, both wound the same way. The numbers
// are relative to one quad.
const std::vector<unsigned> quadTriangles{0, 1, 2, 2, 1, 3};

// Scales about the origin, then moves: Placed(0.1, -0.2, 0.4) takes the corner (-0.5, -0.5) to
// (-0.1, -0.4).
Matrix4 Placed(float x, float y, float scale)
{
    Matrix4 model;
    model(0, 0) = model(1, 1) = scale;
    model(0, 3) = x;
    model(1, 3) = y;
    return model;
}

}  // namespace

TEST(UIQuadBatch, NeighboursOfOneLookShareARunAndOrderIsKept)
{
    // The other two looks differ from this one in a single value, the first or the last, so a
    // change in either has to end a run.
    const UIQuadBatch::Look white{1, 0x302, 0x303};
    const UIQuadBatch::Look other{2, 0x302, 0x303};
    const UIQuadBatch::Look additive{1, 0x302, 1};
    UIQuadBatch batch;
    // The fourth quad has the look of the first two but must not join them, since that would draw
    // it before the third.
    const UIQuadBatch::Look order[] = {white, white, other, white, additive, additive};
    for (const UIQuadBatch::Look& look : order) {
        batch.Add(UnitQuad(1, 1, 1, 1), quadTriangles, Matrix4::Identity(), look);
    }

    struct Expected {
        UIQuadBatch::Look look;
        int firstIndex;
        int indexCount;
    };
    // A quad has six indices, so the runs cover 0-11, 12-17, 18-23 and 24-35.
    const Expected expected[] = {{white, 0, 12}, {other, 12, 6}, {white, 18, 6}, {additive, 24, 12}};
    // Fatal on a mismatch, because the loop below indexes the runs by the expected count.
    ASSERT_EQ(batch.Runs().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const UIQuadBatch::Run& run = batch.Runs()[i];
        EXPECT_TRUE(run.look == expected[i].look) << "run " << i;
        EXPECT_EQ(run.firstIndex, expected[i].firstIndex) << "run " << i;
        EXPECT_EQ(run.indexCount, expected[i].indexCount) << "run " << i;
    }
    // Each quad's triangles point at its own corners.
    EXPECT_EQ(batch.Indices()[18], 12u);
    // Index 35 is the last of the sixth quad, whose corners start at 5 * 4 = 20, giving 20 + 3.
    // Likewise index 18 opens the fourth quad, at 3 * 4 = 12.
    EXPECT_EQ(batch.Indices()[35], 23u);

    batch.Clear();
    EXPECT_TRUE(batch.Runs().empty());
    batch.Add(UnitQuad(1, 1, 1, 1), quadTriangles, Matrix4::Identity(), other);
    ASSERT_EQ(batch.Runs().size(), 1u) << "a cleared batch starts a fresh run";
    // Corner numbering restarts as well: counting on from the six earlier quads would give 24 + 3
    // = 27.
    EXPECT_EQ(batch.Indices().back(), 3u);
}

TEST(UIQuadBatch, CornersArePlacedByTheModelInTheFirstCornersColour)
{
    UIQuadBatch batch;
    std::vector<Mesh2D::Vertex> corners = UnitQuad(0.25f, 0.5f, 0.75f, 0.5f);
    corners[3].r = 1.0f;  // only the first corner's colour counts, as for a single quad
    batch.Add(corners, quadTriangles, Placed(0.1f, -0.2f, 0.4f), {1, 0x302, 0x303});
    // The look is new and the triangles are not empty, so a run opened before the corners are
    // checked would show up in the counts below.
    batch.Add({}, quadTriangles, Matrix4::Identity(), {2, 0x302, 0x303});
    ASSERT_EQ(batch.Vertices().size(), 4u) << "an empty mesh adds nothing";
    ASSERT_EQ(batch.Runs().size(), 1u);

    const UIQuadBatch::Vertex& low = batch.Vertices()[0];
    const UIQuadBatch::Vertex& high = batch.Vertices()[3];
    EXPECT_FLOAT_EQ(low.x, 0.1f - 0.2f);
    EXPECT_FLOAT_EQ(low.y, -0.2f - 0.2f);
    EXPECT_FLOAT_EQ(high.x, 0.1f + 0.2f);
    EXPECT_FLOAT_EQ(high.y, -0.2f + 0.2f);
    EXPECT_FLOAT_EQ(high.u, 1.0f);
    EXPECT_FLOAT_EQ(high.v, 1.0f);
    // Corner 3 was given red 1.0 above, so 0.25 here can only be the first corner's.
    EXPECT_FLOAT_EQ(high.r, 0.25f);
    EXPECT_FLOAT_EQ(high.b, 0.75f);
    EXPECT_FLOAT_EQ(high.a, 0.5f);
}

// Four overlapping screen quads in one layer: two of one image, one of a
// second image, one of the first again. Each overlap shows the later quad,
// and the two neighbours of one image cost one draw.
TEST(UIQuadBatch, OverlappingQuadsOfTwoImagesDrawInOrder)
{
    EngineHarness harness;
    CaptureFrames();
    struct Quad {
        const char* image;
        float x;
        float scale;
        Rgb colour;
    };
    const Quad quads[] = {
        {"white.dds", -0.1f, 0.2f, {255, 0, 0}},
        {"white.dds", 0.0f, 0.2f, {0, 255, 0}},
        {"White.png", 0.1f, 0.2f, {0, 0, 255}},
        {"white.dds", 0.2f, 0.1f, {255, 255, 0}},
    };
    // Holds the entities alive until the pixels have been read.
    std::vector<std::shared_ptr<Entity>> keep;
    SceneManager* scenes = SceneManager::GetInstance();
    for (const Quad& quad : quads) {
        auto entity = scenes->CreateEntity("quad", false);
        scenes->AddComponent("Transform", entity);
        scenes->AddComponent("Texture2D", entity);
        const std::string json = std::string(R"({"Render":true,"TexPath":0,"TexFile":")") + quad.image + "\"}";
        auto file = ParseJSONString(json);
        scenes->deserializeByName["Texture2D"](entity, file->Root());
        Transform* transform = entity->GetComponent<Transform>();
        transform->position.x = quad.x;
        transform->scale = {quad.scale, quad.scale, 1.0f};
        entity->GetComponent<Mesh2D>()->SetColor(quad.colour[0] / 255.0f, quad.colour[1] / 255.0f,
                                                 quad.colour[2] / 255.0f, 1.0f);
        keep.push_back(entity);
    }
    harness.Pass(16);

    // Window x of each sample at the middle row: the quads span
    // [480, 800], [640, 960], [800, 1120] and [1040, 1200].
    const struct {
        // Window x is (position + 0.5) * 1600 and a scale of 0.2 is 320 pixels wide, so the first
        // quad is centred on 640 and spans 480 to 800.
        int x;
        Rgb colour;
    } samples[] = {
        {560, {255, 0, 0}}, {720, {0, 255, 0}}, {880, {0, 0, 255}}, {1080, {255, 255, 0}}, {1160, {255, 255, 0}},
    };
    // The samples at 720, 880 and 1080 lie where two neighbours overlap and must show the later
    // one. Those at 560 and 1160 lie on a single quad.
    for (const auto& sample : samples) {
        EXPECT_TRUE(Near(ReadPixel(sample.x, 450), sample.colour))
            << "x " << sample.x << ": " << ToString(ReadPixel(sample.x, 450));
    }
    // The runs are quads 1 and 2, then 3, then 4. Four calls would mean the neighbours were not
    // joined, two that the last quad was moved ahead of the third.
    EXPECT_EQ(DrawCounter::LastFrame().calls, 3u);
}
