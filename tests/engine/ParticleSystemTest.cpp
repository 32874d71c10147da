// Particle systems: the pool, spawn shapes and direction rules, the life of
// a particle, files, and the glow pass selection in pictures.

#include <gtest/gtest.h>

#include <utility>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "EngineHarness.h"
#include "RenderHelpers.h"
#include "core/GameEngine.h"
#include "core/JSONFile.h"
#include "core/JSONWriter.h"
#include "core/Log.h"
#include "core/ResourceManager.h"
#include "core/SingletonMem.h"
#include "render/Camera.h"
#include "render/GeometryArithmetic.h"
#include "render/GraphicsEngine.h"
#include "render/ParticleSystem.h"
#include "scene/Entity.h"
#include "scene/Transform.h"

using namespace Vantric;
using namespace Vantric::Testing;

namespace {

float Length(const glm::vec4& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z + v.w * v.w); }

class Particles : public ::testing::Test {
protected:
    void SetUp() override
    {
        GameEngine::gameTitle = "Mirewick";
        ResourceManager::GetInstance();
        std::srand(7);
    }
    void TearDown() override { DestroySingletons(); }
};

}  // namespace

TEST_F(Particles, ThePoolFollowsTheAmountClampedToItsReserve)
{
    ParticleSystem system("");
    EXPECT_EQ(system.resourceFile, "Test2DParticle.dds");
    EXPECT_EQ(system.pool.size(), 10u);
    system.amount = 150;
    system.Reload();
    EXPECT_EQ(system.pool.size(), 150u);
    system.amount = 3;
    system.Reload();
    EXPECT_EQ(system.pool.size(), 3u);
    for (const auto& particle : system.pool) {
        EXPECT_EQ(particle->texture, system.texture) << "one shared texture";
        EXPECT_EQ(particle->age, 0.0f);
        EXPECT_EQ(particle->alpha, 0.0f);
    }
    // A file's amount is held to what the inspector allows.
    for (const auto& [json, expected] : {std::pair{R"({"ParticleAmount":100000000})", 300u},
                                         std::pair{R"({"ParticleAmount":-5})", 0u},
                                         std::pair{R"({"ParticleAmount":1e300})", 300u}}) {
        system.Deserialize(ParseJSONString(json)->Root());
        EXPECT_EQ(system.pool.size(), expected) << json;
        EXPECT_EQ(system.amount, static_cast<int>(expected)) << json;
    }
}

TEST_F(Particles, SpawnShapesAndDirectionRules)
{
    ParticleSystem system("");
    system.amount = 200;
    system.minSpeed = system.maxSpeed = 0.75f;  // a zero range gives exactly that speed
    system.minLifetime = system.maxLifetime = 3.0f;

    system.emitterAnglesDegrees = {0.0f, 90.0f, 0.0f};
    system.UpdateEmitterDirection();
    EXPECT_NEAR(system.emitterDirection.x, 1.0f, 1e-6f) << "z turned 90 degrees about y";
    EXPECT_NEAR(system.emitterDirection.z, 0.0f, 1e-6f);
    system.Reload();
    for (const auto& p : system.pool) {
        EXPECT_EQ(p->spawnPosition, glm::vec4(0.0f)) << "point shape";
        EXPECT_NEAR(p->direction.x, 1.0f, 1e-6f) << "single direction";
        EXPECT_FLOAT_EQ(p->speed, 0.75f);
        EXPECT_FLOAT_EQ(p->lifetime, 3.0f);
    }

    system.spawnShape = 1;  // circle of radius 2 in the rotated plane
    system.circleRadius = 2.0f;
    system.directionRule = 0;
    system.Reload();
    for (const auto& p : system.pool) {
        EXPECT_LE(Length(p->spawnPosition), 2.0f + 1e-4f);
        EXPECT_NEAR(p->spawnPosition.x, 0.0f, 1e-5f) << "the xy disk turned about y lies in the yz plane";
        EXPECT_NEAR(Length(p->direction), 1.0f, 1e-5f);
    }

    system.spawnShape = 2;
    system.cubeHalfExtents = {0.5f, 1.0f, 0.0f};
    system.directionRule = 2;
    system.Reload();
    for (const auto& p : system.pool) {
        EXPECT_LE(std::abs(p->spawnPosition.x), 0.5f);
        EXPECT_LE(std::abs(p->spawnPosition.y), 1.0f);
        EXPECT_EQ(p->spawnPosition.z, 0.0f) << "a zero half extent";
        EXPECT_GT(p->direction.x, 0.0f) << "the cone opens around the emitter direction";
    }

    // Common point: every particle heads for it; one spawned on it gets a fixed direction.
    system.spawnShape = 0;
    system.directionRule = 3;
    system.commonPoint = {0.0f, 2.0f, 0.0f};
    system.Reload();
    EXPECT_NEAR(system.pool[0]->direction.y, 1.0f, 1e-6f);
    system.commonPoint = {0.0f, 0.0f, 0.0f};
    system.Reload();
    for (const auto& p : system.pool) {
        EXPECT_TRUE(std::isfinite(p->direction.x) && std::isfinite(p->direction.y) && std::isfinite(p->direction.z));
        EXPECT_NEAR(Length(p->direction), 1.0f, 1e-5f);
    }
}

TEST_F(Particles, AParticleFadesInShrinksAndIsSpawnedAgain)
{
    ParticleSystem system("");
    system.amount = 1;
    system.startingScale = {0.4f, 0.2f, 0.0f};
    system.minLifetime = system.maxLifetime = 1.0f;
    system.Reload();
    Particle2D& p = *system.pool[0];
    for (int i = 0; i < 15; ++i) {
        p.Step(0.05f, system.startingColour);
    }
    EXPECT_NEAR(p.age, 0.75f, 1e-5f);
    EXPECT_NEAR(p.scale.x, 0.1f, 1e-5f) << "a quarter of the start scale at 75 % of the life";
    EXPECT_NEAR(p.scale.y, 0.05f, 1e-5f);
    EXPECT_NEAR(p.alpha, 1.5f, 1e-5f) << "alpha grows by the fade rate, unbounded";
    EXPECT_NEAR(p.position.z, 0.75f * p.speed, 1e-4f);
    p.age = p.lifetime;  // the end of its life
    p.Step(0.05f, system.startingColour);
    EXPECT_EQ(p.age, 0.0f) << "spawned again";
    EXPECT_NEAR(p.alpha, 0.1f, 1e-6f);
}

TEST_F(Particles, MissingTexturesFallBackAndFilesRoundTrip)
{
    ParticleSystem system("NoSuchSparkle.dds");
    EXPECT_EQ(system.resourceFile, "Test2DParticle.dds");
    EXPECT_NE(system.texture->pixels, nullptr);

    auto json = ParseJSONString(R"({"ParticleResourceFile":"SporeParticle.dds","ParticleAmount":40,
        "EmitterParticleDirectionType":3,"EmitterRandomDirectionEnabled":true,"EmitterPosOffset":[0,1,2],
        "EmitterRotAnglesDeg":[90,0,0],"ParticleStartingColor":[0,1,0,1],"ParticleSystemEmissive":true})");
    system.Deserialize(json->Root());
    EXPECT_EQ(system.resourceFile, "SporeParticle.dds");
    EXPECT_EQ(system.pool.size(), 40u);
    EXPECT_EQ(system.directionRule, 0) << "EmitterRandomDirectionEnabled true means random";
    EXPECT_TRUE(system.emissive);
    EXPECT_NEAR(system.emitterDirection.y, -1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(system.minSpeed, 0.5f) << "absent keys keep their values";

    auto writer = CreateJSONWriter();
    (*writer)->StartObject();
    system.Serialize(**writer);
    (*writer)->EndObject();
    const std::string text = writer->Text();
    EXPECT_EQ(text.find("EmitterRandomDirectionEnabled"), std::string::npos);
    EXPECT_NE(text.find(R"("ParticleAmount":40)"), std::string::npos);
    EXPECT_LT(text.find("ParticleResourcePath"), text.find("ParticleSystemEmissive"));

    ParticleSystem copy("");
    copy.Deserialize(ParseJSONString(text)->Root());
    EXPECT_EQ(copy.amount, 40);
    EXPECT_EQ(copy.emitterOffset, glm::vec3(0, 1, 2));
    EXPECT_EQ(copy.startingColour[1], 1.0f);

    auto off = ParseJSONString(R"({"ParticleAmount":5,"EmitterParticleDirectionType":2,"EmitterRandomDirectionEnabled":false})");
    copy.Deserialize(off->Root());
    EXPECT_EQ(copy.directionRule, 1);
}

TEST_F(Particles, SystemsDrawOnlyInThePassOfTheirGlowFlagAndHideOnRequest)
{
    GraphicsEngine* graphics = GraphicsEngine::GetInstance();
    ParticleSystem plain("");
    ParticleSystem glowing("");
    glowing.emissive = true;
    EXPECT_EQ(graphics->Particle2DDraw.Size(), 2u);
    Shader shader;  // no program: the uniforms go nowhere
    GameEngine::GetInstance()->deltaTime = 0.02;
    graphics->Particle2DDraw.Invoke(shader, true);
    EXPECT_NEAR(glowing.pool[0]->alpha, 0.04f, 1e-6f);
    EXPECT_EQ(plain.pool[0]->alpha, 0.0f) << "a plain system waits for the second pass";
    graphics->Particle2DDraw.Invoke(shader, false);
    EXPECT_NEAR(plain.pool[0]->alpha, 0.04f, 1e-6f);
    EXPECT_NEAR(glowing.pool[0]->alpha, 0.04f, 1e-6f) << "once per frame";

    plain.SetDisplayed(4, false);
    plain.SetDisplayed(4, false);
    EXPECT_EQ(graphics->Particle2DDraw.Size(), 1u);
    graphics->Particle2DDraw.Invoke(shader, false);
    EXPECT_NEAR(plain.pool[0]->alpha, 0.04f, 1e-6f) << "a hidden system is frozen";
    plain.SetDisplayed(4, true);
    EXPECT_EQ(graphics->Particle2DDraw.Size(), 2u);
}

namespace {

const Rgb background{51, 77, 77};

// One still, long-lived grey square particle at the origin, seen by the
// default camera. Its hard edge shows how far a glow reaches: the soft
// default dot fades out over 170 pixels, far more than the bloom's reach.
std::shared_ptr<Entity> StillParticle(bool emissive)
{
    auto entity = std::make_shared<Entity>("particles", false);
    entity->AddComponent<Transform>(false);
    ParticleSystem* system = entity->AddComponent<ParticleSystem>(std::string());
    system->amount = 1;
    system->minSpeed = system->maxSpeed = 0.0f;
    system->minLifetime = system->maxLifetime = 1000.0f;
    system->startingScale = {0.5f, 0.5f, 0.0f};
    system->startingColour = {0.4f, 0.4f, 0.4f, 1.0f};
    system->resourceFile = "White.dds";
    system->emissive = emissive;
    system->Reload();
    return entity;
}

// A running engine with the default camera active, every frame captured.
class ParticlePictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        CaptureFrames();
        ASSERT_TRUE(harness.initResult);
        GeometryArithmetic::GetInstance()->activeCamera = cameraEntity->AddComponent<Camera>(false);
    }

    EngineHarness harness;
    std::shared_ptr<Entity> cameraEntity = std::make_shared<Entity>("camera", false);
};

}  // namespace

TEST_F(ParticlePictures, AnEmissiveSystemGlowsInTheBloomPassAndAPlainOneDoesNot)
{
    auto particles = StillParticle(false);
    for (int i = 0; i < 30; ++i) {
        harness.Pass(20);  // alpha fades in to past 1
    }
    const Rgb centre = ReadPixel(800, 450);
    EXPECT_GT(centre[0] + centre[1] + centre[2], 3 * 77 + 60) << "the particle shows: " << ToString(centre);
    // The first background pixel to the right of the centre marks the
    // square's edge.
    int edge = 800;
    while (edge < 1599 && !Near(ReadPixel(edge, 450), background, 1)) {
        ++edge;
    }
    const int probe = edge + 6;
    EXPECT_LT(edge, 1000);
    EXPECT_TRUE(Near(ReadPixel(probe, 450), background, 1)) << "no glow: " << ToString(ReadPixel(probe, 450));

    std::vector<int> plainRow;
    for (int x = 800; x <= edge + 40; ++x) {
        plainRow.push_back(ReadPixel(x, 450)[0]);
    }

    particles->GetComponent<ParticleSystem>()->emissive = true;
    harness.Pass(20);
    // The bloom adds the blurred bright part onto the dot and around it.
    int brighter = 0;
    int gain = 0;
    for (int x = 800; x <= edge + 40; ++x) {
        const int difference = ReadPixel(x, 450)[0] - plainRow[static_cast<std::size_t>(x - 800)];
        EXPECT_GE(difference, -2) << "at " << x;
        brighter += difference > 4 ? 1 : 0;
        gain = std::max(gain, difference);
    }
    EXPECT_GT(gain, 20) << "the glowing dot is brighter than the plain one";
    EXPECT_GT(brighter, (edge - 800) / 2) << "over much of its width";
    // The glow reaches past the plain dot's visible edge, where the plain
    // picture showed only background.
    int bleed = 0;
    for (int x = edge + 1; x <= edge + 40; ++x) {
        bleed = std::max(bleed, ReadPixel(x, 450)[0] - background[0]);
    }
    EXPECT_GT(bleed, 3) << "the bloom spreads beyond the dot";
    EXPECT_TRUE(Near(ReadPixel(5, 5), background, 2)) << "far pixels stay untouched";

    // The mesh-particle mode is not used by the game, but switching it on must not crash.
    particles->GetComponent<ParticleSystem>()->SetMeshParticles(true);
    harness.Pass(20);
    harness.Pass(20);
    EXPECT_GT(particles->GetComponent<ParticleSystem>()->drawnLastPass, 0);
    particles->GetComponent<ParticleSystem>()->SetMeshParticles(false);
    harness.Pass(20);
}

TEST_F(ParticlePictures, OverlappingParticlesBlendInPoolOrderWithTheirOwnColourSizeAndPlace)
{
    // Four still squares in a row, each overlapping the next and each a
    // little nearer the camera than the last, so that the depth test lets
    // every one blend over the earlier ones; the third is invisible and must
    // leave no trace. Colours are exact in 8 bits after blending at alpha 0.5.
    auto particles = StillParticle(false);
    ParticleSystem* system = particles->GetComponent<ParticleSystem>();
    system->amount = 4;
    system->Reload();
    const struct {
        glm::vec3 place;
        float size;
        glm::vec3 colour;
        float alpha;  // after the frame's step
    } squares[] = {
        {{-0.15f, 0.0f, -0.03f}, 0.4f, {1, 0, 0}, 0.5f},
        {{0.0f, 0.0f, -0.02f}, 0.3f, {0, 1, 0}, 0.5f},
        {{0.05f, 0.0f, 0.01f}, 0.6f, {1, 1, 1}, 0.0f},
        {{0.15f, 0.0f, 0.0f}, 0.4f, {0, 0, 1}, 0.5f},
    };
    const float dt = 0.02f;
    for (std::size_t i = 0; i < std::size(squares); ++i) {
        Particle2D& p = *system->pool[i];
        p.spawnPosition = glm::vec4(squares[i].place, 0.0f);
        p.startScale = {squares[i].size, squares[i].size, 0.0f, 0.0f};
        p.colour = squares[i].colour;
        p.alpha = squares[i].alpha - dt * p.fadeRate;
        p.age = 0.0f;
    }
    harness.Pass(20);
    ASSERT_NEAR(system->pool[2]->alpha, 0.0f, 1e-6f);
    EXPECT_EQ(system->drawnLastPass, 3) << "the invisible square is left out";

    const Camera& camera = *GeometryArithmetic::GetInstance()->activeCamera;
    auto at = [&](float x) {
        const auto [px, py] = ProjectToWindow(camera, {x, 0.0f, 0.0f});
        return ReadPixel(px, py);
    };
    // Each region, from left to right, blends its squares over the
    // background in pool order: red, then green, then blue on top. In the
    // opposite order the nearer squares would hide the later, farther ones.
    auto over = [](Rgb under, Rgb colour) {
        return Rgb{(under[0] + colour[0]) / 2, (under[1] + colour[1]) / 2, (under[2] + colour[2]) / 2};
    };
    const Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255};
    const struct {
        float x;
        Rgb expected;
        const char* where;
    } probes[] = {
        {-0.45f, background, "left of every square"},
        {-0.25f, over(background, red), "red alone"},
        {-0.1f, over(over(background, red), green), "green over red"},
        {0.02f, over(over(over(background, red), green), blue), "blue over green over red"},
        {0.1f, over(over(background, green), blue), "blue over green"},
        {0.25f, over(background, blue), "blue alone"},
        {0.45f, background, "right of every square"},
    };
    for (const auto& probe : probes) {
        EXPECT_TRUE(Near(at(probe.x), probe.expected, 2))
            << probe.where << ": " << ToString(at(probe.x)) << " against " << ToString(probe.expected);
    }
}
