/*
 * Creates meters from JSON the way a scene does, steps them by hand and checks the value, the
 * bar's transform and the pixels on screen. The value moves with the engine's deltaTime, which the
 * tests set directly, and UpdateMeter turns value / maximum into the size and place of a separate
 * bar entity over the background. The harness has to exist before a meter is made, as the helpers
 * go through the engine's singletons.
 */
#include <gtest/gtest.h>

#include "EngineHarness.h"
#include "RenderHelpers.h"
#include "core/GameEngine.h"
#include "core/JSONFile.h"
#include "render/Mesh2D.h"
#include "render/Texture3D.h"
#include "scene/Entity.h"
#include "scene/PlayMode.h"
#include "scene/SceneManager.h"
#include "scene/Transform.h"
#include "ui/Meter.h"
#include "ui/Meter3D.h"

using namespace Vantric;
using namespace Vantric::Testing;

namespace {

// Blue background and red bar share a white texture, so the pixels show the plain colours and the
// two are easy to tell apart.
std::string MeterJson(int mode, int layout, float maxValue, float rate)
{
    return R"({"MaxValue":)" + std::to_string(maxValue) + R"(,"RateOfChange":)" + std::to_string(rate) +
           R"(,"Mode":)" + std::to_string(mode) + R"(,"Layout":)" + std::to_string(layout) +
           R"(,"BackColour":[0.0,0.0,1.0,1.0],"FrontColour":[1.0,0.0,0.0,1.0],"BGTexPath":0,"MeterTexPath":0,)"
           R"("BackTexFile":"white.dds","FrontTexFile":"white.dds","MeterPos":[0.2,0.1,0.0],)"
           R"("MeterScale":[0.4,0.05,1.0],"Modifier":1.5})";
}

// Adds Transform before Meter, then runs the deserializer registered under the name, which sets
// the start value from the mode. The caller gets a plain pointer and does not own the component.
Meter* MakeMeter(const std::string& json)
{
    SceneManager* scenes = SceneManager::GetInstance();
    auto entity = scenes->CreateEntity("meter", false);
    scenes->AddComponent("Transform", entity);
    scenes->AddComponent("Meter", entity);
    auto file = ParseJSONString(json);
    scenes->deserializeByName["Meter"](entity, file->Root());
    return entity->GetComponent<Meter>();
}

}  // namespace

TEST(Meter, StartsFullOrEmptyByModeAndSteps)
{
    EngineHarness harness;
    GameEngine* engine = GameEngine::GetInstance();
    EXPECT_FLOAT_EQ(MakeMeter(MeterJson(1, 2, 10, 0))->value, 10.0f);
    Meter* filling = MakeMeter(MeterJson(0, 2, 10, 2));
    EXPECT_FLOAT_EQ(filling->value, 0.0f);

    engine->deltaTime = 0.2;  // capped at 0.05
    filling->UpdateMeter();
    // 2 per second x the capped 0.05 s gives 0.1; the uncapped step would have been 0.4.
    EXPECT_FLOAT_EQ(filling->value, 0.1f);

    Meter* bar = MakeMeter(MeterJson(2, 2, 10, 2));
    // 9.95 + 2 x 0.05 = 10.05: the limit is tested on the value a frame starts with, so the
    // overshoot shows for one frame.
    bar->value = 9.95f;
    engine->deltaTime = 0.05;
    bar->UpdateMeter();
    EXPECT_NEAR(bar->value, 10.05f, 1e-5) << "one frame past full";
    bar->UpdateMeter();
    EXPECT_FLOAT_EQ(bar->value, 10.0f) << "clamped on the next frame";

    filling->value = 50.0f;
    filling->UpdateMeter();
    EXPECT_FLOAT_EQ(filling->value, 10.0f) << "a script's value above the maximum is clamped";

    PlayMode::GetInstance()->editMode = true;
    filling->value = 1.0f;
    filling->UpdateMeter();
    EXPECT_FLOAT_EQ(filling->value, 1.0f) << "frozen in edit mode";
}

TEST(Meter, LaysTheBarOutFromItsAnchoredSide)
{
    EngineHarness harness;
    // The bar keeps one edge of the background, which spans x 0.0 to 0.4 and y 0.075 to 0.125.
    // Layout 2 holds the low x edge (0.05 - 0.05 = 0.0), 3 the high x edge (0.35 + 0.05 = 0.4), 0
    // the high y edge and 1 the low y edge.
    struct Case {
        int layout;
        float scaleX, scaleY, x, y;
    };
    // value / max = 0.25 with pos (0.2, 0.1) and scale (0.4, 0.05).
    const Case cases[] = {
        {2, 0.1f, 0.05f, 0.05f, 0.1f},
        {3, 0.1f, 0.05f, 0.35f, 0.1f},
        {0, 0.4f, 0.0125f, 0.2f, 0.11875f},
        {1, 0.4f, 0.0125f, 0.2f, 0.08125f},
    };
    for (const Case& c : cases) {
        Meter* meter = MakeMeter(MeterJson(1, c.layout, 10, 0));
        // Rate 0 keeps the update from moving the value, so the fraction stays exactly a quarter.
        meter->value = 2.5f;
        meter->UpdateMeter();
        const Transform* bar = meter->bar->GetComponent<Transform>();
        EXPECT_NEAR(bar->scale.x, c.scaleX, 1e-6) << "layout " << c.layout;
        EXPECT_NEAR(bar->scale.y, c.scaleY, 1e-6) << "layout " << c.layout;
        EXPECT_NEAR(bar->position.x, c.x, 1e-6) << "layout " << c.layout;
        EXPECT_NEAR(bar->position.y, c.y, 1e-6) << "layout " << c.layout;
    }

    // With value and maximum both zero the plain quotient would be 0 / 0, so the width must come
    // out as 0 and not as NaN.
    Meter* broken = MakeMeter(MeterJson(1, 2, 0, 0));
    broken->UpdateMeter();
    EXPECT_FLOAT_EQ(broken->bar->GetComponent<Transform>()->scale.x, 0.0f) << "no maximum: an empty bar";
}

TEST(Meter, QuarterBarOnScreen)
{
    EngineHarness harness;
    CaptureFrames();
    Meter* meter = MakeMeter(MeterJson(1, 2, 10, 0));
    // The meter's own entity is the background; it gets the same place and size as MeterPos and
    // MeterScale in the JSON, and its depth is left alone.
    Transform* background = meter->owner->GetComponent<Transform>();
    background->position = {0.2f, 0.1f, background->position.z};
    background->scale = {0.4f, 0.05f, 1.0f};
    meter->value = 2.5f;
    harness.Pass(16);
    harness.Pass(16);
    // The bar spans x 0.0 .. 0.1 (pixels 800 .. 960) at y 0.1 (row 360).
    const Rgb red{255, 0, 0}, blue{0, 0, 255};
    // One unit is 1600 pixels wide, so the background reaches from 800 to 1440. The probes lie 5
    // pixels inside both ends of the bar, 5 pixels past its right end, and further out on the
    // background.
    EXPECT_TRUE(Near(ReadPixel(805, 360), red)) << ToString(ReadPixel(805, 360));
    EXPECT_TRUE(Near(ReadPixel(955, 360), red)) << ToString(ReadPixel(955, 360));
    EXPECT_TRUE(Near(ReadPixel(965, 360), blue)) << "the background beyond the bar " << ToString(ReadPixel(965, 360));
    EXPECT_TRUE(Near(ReadPixel(1115, 360), blue)) << ToString(ReadPixel(1115, 360));
}

TEST(Meter, RoundTripKeepsEverythingButTheValue)
{
    EngineHarness harness;
    const std::string json = MeterJson(0, 3, 8, 1.5f);
    Meter* meter = MakeMeter(json);
    // Neither the start value nor the maximum, so a saved value would show up in the copy.
    meter->value = 4.0f;
    auto writer = CreateJSONWriter();
    // Serialize writes only the members, so the caller must open and close the object around it.
    writer->writer->StartObject();
    meter->Serialize(*writer->writer);
    writer->writer->EndObject();
    Meter* again = MakeMeter(writer->Text());
    EXPECT_FLOAT_EQ(again->maxValue, 8.0f);
    EXPECT_FLOAT_EQ(again->rateOfChange, 1.5f);
    EXPECT_EQ(again->layout, 3);
    EXPECT_FLOAT_EQ(again->modifier, 1.5f);
    EXPECT_FLOAT_EQ(again->meterScale.x, 0.4f);
    EXPECT_EQ(again->frontColour, (Meter::Colour{1, 0, 0, 1}));
    EXPECT_EQ(again->backTexFile, "white.dds");
    EXPECT_FLOAT_EQ(again->value, 0.0f) << "an increasing meter restarts empty";
}

TEST(Meter3D, SetupBuildsUndrawnWorldQuads)
{
    EngineHarness harness;
    SceneManager* scenes = SceneManager::GetInstance();
    auto entity = scenes->CreateEntity("hospital meter", false);
    // Adding the component is enough here: no JSON is read, yet the bar entity and both quads must
    // already exist.
    scenes->AddComponent("Meter3D", entity);
    Meter3D* meter = entity->GetComponent<Meter3D>();
    ASSERT_NE(meter->bar->GetComponent<Texture3D>(), nullptr);
    EXPECT_FALSE(meter->bar->GetComponent<Mesh2D>()->screenSpace);
    // An unsubscribed Mesh2D is not drawn on its own, which is what the test's name means by
    // undrawn.
    EXPECT_FALSE(meter->bar->GetComponent<Mesh2D>()->subscribed);
    EXPECT_NE(entity->GetComponent<Texture3D>(), nullptr);
    EXPECT_FALSE(entity->GetComponent<Mesh2D>()->subscribed);
}
