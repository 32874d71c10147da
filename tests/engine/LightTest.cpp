// Lights: counters by kind, files, the light-space matrix, and pictures: a
// lit model is brighter on the side facing its light and a specular map adds
// a tight highlight; a shadow-casting model darkens the ground under it only
// when "BaseLight" exists; the shadow pass draws casters as coarse as its map
// allows and skips those outside it.

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include <GL/glew.h>

#include <cstdlib>
#include <fstream>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "EngineHarness.h"
#include "RenderHelpers.h"
#include "ResourceSandbox.h"
#include "core/GameEngine.h"
#include "core/JSONFile.h"
#include "core/JSONWriter.h"
#include "core/ResourceManager.h"
#include "render/Camera.h"
#include "render/DrawCounter.h"
#include "render/GeometryArithmetic.h"
#include "render/GraphicsEngine.h"
#include "render/Light.h"
#include "render/Model.h"
#include "render/ShadowFrustum.h"
#include "scene/Entity.h"
#include "scene/SceneManager.h"
#include "scene/Transform.h"

using namespace Vantric;
using namespace Vantric::Testing;

namespace {

// JSON for an object whose one component is a light. `extra` is spliced in behind the last member,
// so it must begin with a comma, as in `,"NearPlaneDistance":0.5`.
std::string LightObject(const std::string& extra = {})
{
    return R"({"Components":[{"Name":"Light","Ambient":[0.25,0.5,0.75],"Diffuse":[1,1,1],"Specular":[0.5,0.5,0.5])" +
           extra + "}]}";
}

// Reads back an integer uniform from the lighting program, which shows what the latest frame set.
// The value starts at -1, and GL leaves it so when the name is not found, which matches neither
// the 0 nor the 1 that the tests expect.
int LightingUniform(const char* name)
{
    GraphicsEngine* graphics = GraphicsEngine::GetInstance();
    GLint value = -1;
    glGetUniformiv(graphics->lightingShader.programId,
                   glGetUniformLocation(graphics->lightingShader.programId, name), &value);
    return value;
}

}  // namespace

TEST(Lights, SceneLoadsNumberTheirLightsFromZero)
{
    ResourceSandbox sandbox;
    ResourceManager::GetInstance();
    SceneManager* scenes = SceneManager::GetInstance();
    scenes->Init();
    // The level lists its objects by file name. Their files lie in a folder named after the level,
    // and the entities are later found under the file names without the extension.
    ResourceSandbox::Write(sandbox.Resources("Levels/Mirewick/Lamps.json"),
                           R"({"Objects":[{"File":"A.json","Prefab":false},{"File":"B.json","Prefab":false}]})");
    ResourceSandbox::Write(sandbox.Resources("Objects/Mirewick/Lamps/A.json"), LightObject());
    ResourceSandbox::Write(sandbox.Resources("Objects/Mirewick/Lamps/B.json"), LightObject());
    const std::string level = ResourceManager::GetFolder(11) + "Lamps.json";

    // The counters are shared by the whole program, so lights made by earlier tests would
    // otherwise shift the numbers.
    Light::ResetCounters();
    Light stray;  // a light of an earlier scene
    EXPECT_EQ(stray.index, 0);
    scenes->LoadScene(level);
    ASSERT_NE(scenes->FindEntity("A"), nullptr);
    EXPECT_EQ(scenes->FindEntity("A")->GetComponent<Light>()->index, 0);
    EXPECT_EQ(scenes->FindEntity("B")->GetComponent<Light>()->index, 1);
    // Two and not three, although `stray` is still alive: loading a scene restarts the numbering.
    EXPECT_EQ(Light::Counters()[Light::Point], 2);

    // Without a restart this second load would number the lights 2 and 3.
    scenes->LoadScene(level);
    EXPECT_EQ(scenes->FindEntity("A")->GetComponent<Light>()->index, 0) << "numbered again after a reload";
    EXPECT_EQ(scenes->FindEntity("B")->GetComponent<Light>()->index, 1);

    // A destroyed light leaves the count; the next light takes the next index.
    scenes->FindEntity("A")->RemoveComponent<Light>();
    // Removing a light does not lower the counter. Index 0 is therefore not handed out again, and
    // the late light gets 2 while B keeps 1.
    EXPECT_EQ(Light::Counters()[Light::Point], 2);
    auto late = scenes->CreateEntity("Late", false);
    EXPECT_EQ(late->AddComponent<Light>()->index, 2);
    EXPECT_EQ(Light::Counters()[Light::Spot], 0);
    EXPECT_EQ(Light::Counters()[Light::Directional], 0);
}

TEST(Lights, FileKeysAndTheLightSpaceMatrix)
{
    auto entity = std::make_shared<Entity>("lamp", false);
    // The light's matrix is worked out from its entity's position, so the transform is in place
    // before the light is read.
    entity->AddComponent<Transform>(false)->position = {1.0f, 5.0f, 2.0f};
    Light* light = entity->AddComponent<Light>();
    EXPECT_EQ(light->lightSpaceMatrix, (std::array<float, 16>{})) << "zero until computed";
    auto file = ParseJSONString(LightObject(R"(,"OverallLightIntensity":2,"NearPlaneDistance":0.5)"));
    // This is a reference into the parsed document, so `file` has to outlive it. The unsigned
    // index avoids an ambiguity in rapidjson, where a plain 0 could also be a null pointer to a
    // member name.
    const rapidjson::Value& element = file->Root()["Components"][0u];
    light->Deserialize(element);
    EXPECT_FLOAT_EQ(light->ambient[2], 0.75f);
    EXPECT_FLOAT_EQ(light->specular[0], 0.5f);
    EXPECT_FLOAT_EQ(light->overallIntensity, 2.0f);
    EXPECT_FLOAT_EQ(light->nearPlane, 0.5f);
    EXPECT_FLOAT_EQ(light->farPlane, 7.5f) << "absent: default kept";
    EXPECT_EQ(light->target, (std::array<float, 3>{0.0f, 0.0f, -1.0f})) << "absent LightTargetPosition";

    // The shadow map looks from the light (1, 5, 2) at the target (0, 0, -1)
    // over a 20 x 20 square from the near plane 0.5 to the far plane 7.5:
    // points on the view line land in the centre at depths -1 (near), 0
    // (half way) and 1 (far); 10 units to the light's right land on x = 1.
    const glm::mat4 matrix = glm::make_mat4(light->lightSpaceMatrix.data());
    const glm::vec3 eye(1, 5, 2);
    // Target minus eye is (-1, -5, -3), with length sqrt(1 + 25 + 9) = sqrt(35).
    const glm::vec3 forward = glm::vec3(-1, -5, -3) / std::sqrt(35.0f);
    // Forward crossed with the world's up (0, 1, 0) gives (3, 0, -1), with length sqrt(10).
    const glm::vec3 right = glm::vec3(3, 0, -1) / std::sqrt(10.0f);
    // Distance 4 is half way between the planes, (0.5 + 7.5) / 2. The square reaches 10 units to
    // either side of the view line, so 5 units to the left land on -5 / 10 = -0.5.
    const struct {
        glm::vec3 point;
        glm::vec3 expected;
    } cases[] = {
        {eye + 0.5f * forward, {0, 0, -1}},
        {eye + 4.0f * forward, {0, 0, 0}},
        {eye + 7.5f * forward, {0, 0, 1}},
        {eye + 4.0f * forward + 10.0f * right, {1, 0, 0}},
        {eye + 4.0f * forward - 5.0f * right, {-0.5f, 0, 0}},
    };
    for (const auto& c : cases) {
        const glm::vec4 clip = matrix * glm::vec4(c.point, 1.0f);
        // The projection is orthographic, so w stays 1 and the coordinates can be compared without
        // dividing by it.
        EXPECT_NEAR(clip.w, 1.0f, 1e-6f);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(clip[axis], c.expected[axis], 1e-5f) << "axis " << axis;
        }
    }
    // Up in the map is towards the world's up.
    const glm::vec4 above = matrix * glm::vec4(eye + 4.0f * forward + glm::vec3(0, 1, 0), 1.0f);
    EXPECT_GT(above.y, 0.0f);
    // Element 3 is the bottom of the first column. Stored by rows it would hold the x translation,
    // which is about -0.03 here and not zero.
    EXPECT_FLOAT_EQ(light->lightSpaceMatrix[0 * 4 + 3], 0.0f) << "column-major: the translation is in 12..14";

    // Moving the light changes nothing until the matrix is recomputed.
    const auto before = light->lightSpaceMatrix;
    entity->GetComponent<Transform>()->position = {4.0f, 4.0f, 4.0f};
    EXPECT_EQ(light->lightSpaceMatrix, before);
    // The matrix is a stored result. Whoever changes the position, the target or the planes
    // directly must call this before the matrix is used.
    light->UpdateLightSpaceMatrix();
    EXPECT_NE(light->lightSpaceMatrix, before);

    auto writer = CreateJSONWriter();
    (*writer)->StartObject();
    light->Serialize(**writer);
    (*writer)->EndObject();
    // The exact text pins the order of the keys and the number format: a value read as the integer
    // 1 is written as 1.0.
    EXPECT_EQ(writer->Text(),
              R"({"Ambient":[0.25,0.5,0.75],"Diffuse":[1.0,1.0,1.0],)"
              R"("Specular":[0.5,0.5,0.5],"OverallLightIntensity":2.0,"NearPlaneDistance":0.5,)"
              R"("FarPlaneDistance":7.5,"LightTargetPosition":[0.0,0.0,-1.0]})");
}

namespace {

// Stage for tests that render frames and compare pixels. Helpers place spheres and lamps, turn
// world points into window pixels and work out where a shadow must fall. Tests set up a scene, run
// a pass, then read the captured frame, so a pixel read before the next pass still shows the old
// picture.
class LitPictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        CaptureFrames();
        ASSERT_TRUE(harness.initResult);
        // Starts the numbering afresh, so lights of earlier tests are not counted in this one's
        // pictures.
        Light::ResetCounters();
        camera = ActivateTargetCamera(keep);
    }

    // The qualifier is needed: inside the class this method hides the free function of the same
    // name, and a bare call would not find it.
    void LookFrom(glm::vec3 eye, glm::vec3 target) { Testing::LookFrom(*camera, eye, target); }

    // A white sphere of the engine's models folder.
    Model* Sphere(glm::vec3 position, glm::vec3 scale, bool castShadow)
    {
        // Made outside the scene manager, so `keep` is what holds the entity alive. The returned
        // model pointer is valid as long as that entry is.
        auto entity = std::make_shared<Entity>("sphere", false);
        Transform* transform = entity->AddComponent<Transform>(false);
        transform->position = position;
        transform->scale = scale;
        Model* model = entity->AddComponent<Model>(ResourceManager::GetFolder(7) + "sphere.obj");
        // A white texture leaves the brightness of a pixel to the lighting and the model's colour.
        model->SetCustomTexture(ResourceManager::GetFolder(1) + "white.dds", 0, 0, true);
        model->castShadow = castShadow;
        keep.push_back(entity);
        return model;
    }

    std::shared_ptr<Entity> Lamp(SceneManager* scenes, glm::vec3 position, glm::vec3 target)
    {
        // Created through the scene manager, unlike the spheres, so that it can be looked up by
        // name.
        auto entity = scenes->CreateEntity("Lamp", false);
        entity->AddComponent<Transform>(false)->position = position;
        Light* light = entity->AddComponent<Light>();
        light->ambient = {0.1f, 0.1f, 0.1f};
        light->overallIntensity = 2.0f;
        light->target = {target.x, target.y, target.z};
        // Needed after the direct assignments above, because the stored matrix does not follow
        // them by itself.
        light->UpdateLightSpaceMatrix();
        return entity;
    }

    std::pair<int, int> Project(glm::vec3 world) const { return ProjectToWindow(*camera, world); }

    // The shadow scenes: a lamp above and to the right, a flat ground with
    // its top at y = -0.95 and a shadow-casting sphere above it.
    static constexpr float groundTop = -0.95f;
    static glm::vec3 LampPosition() { return {3.0f, 4.0f, 0.0f}; }
    static glm::vec3 CasterCentre() { return {0.0f, 0.2f, 0.0f}; }
    Model* ShadowStage()
    {
        // The ground is a sphere too, flattened to a disc 4 units in radius and 0.05 in half
        // height, which puts its top at -1 + 0.05 = -0.95. It casts no shadow, so the returned
        // sphere is the one caster.
        LookFrom({0.0f, 2.5f, 6.0f}, {0.0f, -0.5f, 0.0f});
        Sphere({0.0f, -1.0f, 0.0f}, {4.0f, 0.05f, 4.0f}, false);
        return Sphere(CasterCentre(), glm::vec3(0.5f), true);
    }
    std::shared_ptr<Entity> ShadowLamp(SceneManager* scenes)
    {
        return Lamp(scenes, LampPosition(), {0.0f, -1.0f, 0.0f});
    }
    // The shadow lamp named "BaseLight" and made the renderer's shadow light.
    std::shared_ptr<Entity> BaseLight(SceneManager* scenes)
    {
        auto lamp = ShadowLamp(scenes);
        // A fatal assertion cannot stand here, since it returns without a value and this function
        // returns the lamp.
        EXPECT_TRUE(lamp->Rename("BaseLight"));
        GraphicsEngine::GetInstance()->SetShadowLight(lamp.get());
        return lamp;
    }
    // Where the lamp's ray through `point` meets the ground.
    static glm::vec3 ShadowOf(glm::vec3 point)
    {
        // Follows the ray from the lamp through the point until y equals groundTop. For the
        // caster's centre the factor is (4 + 0.95) / (4 - 0.2) = 1.303, so x is 3 - 1.303 * 3 =
        // -0.91 and z stays 0. The point must lie below the lamp, as equal heights would divide by
        // zero.
        const glm::vec3 light = LampPosition();
        return light + (light.y - groundTop) / (light.y - point.y) * (point - light);
    }

    // The sum of the three channels, from 0 to 765. The margins in the tests are in this unit, so
    // 120 means 40 per channel.
    static int Brightness(const Rgb& c) { return c[0] + c[1] + c[2]; }

    // With VANTRIC_DUMP set, writes the last captured frame as a PPM file.
    static void Dump(const std::string& name)
    {
        if (std::getenv("VANTRIC_DUMP") == nullptr) {
            return;
        }
        std::ofstream out("/tmp/" + name + ".ppm", std::ios::binary);
        out << "P6 1600 900 255\n";
        for (int y = 0; y < 900; ++y) {
            for (int x = 0; x < 1600; ++x) {
                const Rgb c = ReadPixel(x, y);
                out.put(static_cast<char>(c[0])).put(static_cast<char>(c[1])).put(static_cast<char>(c[2]));
            }
        }
    }

    // Declared before `keep`, so it is destroyed after it: the entities held there are released
    // while the engine still exists.
    EngineHarness harness;
    Camera* camera = nullptr;
    std::vector<std::shared_ptr<Entity>> keep;
};

}  // namespace

TEST_F(LitPictures, ALitModelIsBrighterOnTheSideFacingItsLight)
{
    SceneManager* scenes = SceneManager::GetInstance();
    LookFrom({0.0f, 0.0f, 5.0f}, {0.0f, 0.0f, 0.0f});
    Sphere({0.0f, 0.0f, 0.0f}, glm::vec3(1.0f), false);
    auto lamp = Lamp(scenes, {4.0f, 0.0f, 2.0f}, {0.0f, 0.0f, 0.0f});
    harness.Pass(16);
    harness.Pass(16);
    // Both points lie on the unit sphere, as 0.7² + 0.714² is about 1, mirrored left and right and
    // turned towards the camera. The lamp is on the right.
    const auto [rx, ry] = Project({0.7f, 0.0f, 0.714f});
    const auto [lx, ly] = Project({-0.7f, 0.0f, 0.714f});
    const Rgb right = ReadPixel(rx, ry);
    const Rgb left = ReadPixel(lx, ly);
    EXPECT_GT(Brightness(right), Brightness(left) + 150) << "right " << ToString(right) << " left " << ToString(left);
    EXPECT_GT(Brightness(left), 0) << "the ambient part lights the far side";
    EXPECT_EQ(LightingUniform("numPointLights"), 1);

    // The light moved to the other side lights the other half.
    lamp->GetComponent<Transform>()->position = {-4.0f, 0.0f, 2.0f};
    // No matrix update is needed for this: the lighting takes the lamp's position from its
    // transform when the frame is drawn.
    harness.Pass(16);
    EXPECT_GT(Brightness(ReadPixel(lx, ly)), Brightness(ReadPixel(rx, ry)) + 150);
}

TEST_F(LitPictures, ASpecularMapAddsATightHighlightWhereTheLightReflectsToTheEye)
{
    SceneManager* scenes = SceneManager::GetInstance();
    // Light and eye on the same line: the highlight sits where the sphere
    // faces them, and a 32nd power leaves almost nothing of it 25 degrees
    // away (an 8th power would still add half of it there).
    LookFrom({0.0f, 0.0f, 5.0f}, {0.0f, 0.0f, 0.0f});
    Model* sphere = Sphere({0.0f, 0.0f, 0.0f}, glm::vec3(1.0f), false);
    // A dark surface leaves room for the highlight. On a white one the pixel could already be near
    // full brightness, and the extra 300 could not show.
    sphere->color = {0.2f, 0.2f, 0.2f, 1.0f};
    auto lamp = Lamp(scenes, {0.0f, 0.0f, 5.0f}, {0.0f, 0.0f, 0.0f});
    // The cosine of 25 degrees is about 0.906. Its 32nd power is 0.04 and its 8th power 0.46, so
    // this point tells a tight highlight from a broad one.
    const float tilt = glm::radians(25.0f);
    const glm::vec3 points[] = {{0.0f, 0.0f, 1.0f}, {std::sin(tilt), 0.0f, std::cos(tilt)}};
    // Renders a frame first, so each call measures the model as it is then: once without and once
    // with the specular map.
    const auto brightness = [&] {
        harness.Pass(16);
        std::array<int, 2> values{};
        for (int i = 0; i < 2; ++i) {
            const auto [x, y] = Project(points[i]);
            values[i] = Brightness(ReadPixel(x, y));
        }
        return values;
    };
    const std::array<int, 2> matte = brightness();
    // The 1 selects the specular map, where the sphere's white colour texture was set with 0.
    sphere->SetCustomTexture(ResourceManager::GetFolder(1) + "white.dds", 0, 1, true);
    const std::array<int, 2> shiny = brightness();
    EXPECT_GT(shiny[0], matte[0] + 300) << "the highlight's centre";
    EXPECT_LT(shiny[1], matte[1] + 40) << "25 degrees off it";
    // A highlight adds light, so the pixel must not get darker either.
    EXPECT_GE(shiny[1], matte[1]);
}

TEST_F(LitPictures, AShadowFallsOnTheGroundOnlyWithBaseLight)
{
    SceneManager* scenes = SceneManager::GetInstance();
    GraphicsEngine* graphics = GraphicsEngine::GetInstance();
    ShadowStage();
    auto lamp = ShadowLamp(scenes);
    const glm::vec3 shadowPoint = ShadowOf(CasterCentre());
    // A spot on the ground away from the shadow. It serves as a control: switching the shadow on
    // must not change it.
    const glm::vec3 openGround(1.8f, groundTop, 1.6f);

    // The lamp is still called "Lamp", so the lookup finds nothing and the renderer is given a
    // null shadow light.
    graphics->SetShadowLight(scenes->FindEntity("BaseLight").get());
    harness.Pass(16);
    const auto [sx, sy] = Project(shadowPoint);
    const auto [ox, oy] = Project(openGround);
    const Rgb unshadowed = ReadPixel(sx, sy);
    Dump("shadow_off");
    const Rgb openBefore = ReadPixel(ox, oy);
    EXPECT_EQ(LightingUniform("useShadow"), 0);

    ASSERT_TRUE(lamp->Rename("BaseLight"));
    graphics->SetShadowLight(scenes->FindEntity("BaseLight").get());
    harness.Pass(16);
    const Rgb shadowed = ReadPixel(sx, sy);
    Dump("shadow_on");
    const Rgb openAfter = ReadPixel(ox, oy);
    EXPECT_EQ(LightingUniform("useShadow"), 1);
    EXPECT_LT(Brightness(shadowed) + 120, Brightness(unshadowed))
        << "shadowed " << ToString(shadowed) << " without BaseLight " << ToString(unshadowed);
    // Allows a difference of 9 in the sum, about 3 per channel, for rounding.
    EXPECT_NEAR(Brightness(openAfter), Brightness(openBefore), 9)
        << "open ground " << ToString(openAfter) << " vs " << ToString(openBefore);

    // Without a Light component on "BaseLight" no shadow pass runs.
    lamp->RemoveComponent<Light>();
    // A second lamp keeps the ground lit. Without it the spot would be dark for lack of light, and
    // the brightness check below could not show that the shadow is gone.
    auto other = ShadowLamp(scenes);
    harness.Pass(16);
    EXPECT_EQ(LightingUniform("useShadow"), 0);
    EXPECT_GT(Brightness(ReadPixel(sx, sy)), Brightness(shadowed) + 120);
}

TEST_F(LitPictures, TheCachedShadowFollowsAStaticCasterThatMovesOrHides)
{
    SceneManager* scenes = SceneManager::GetInstance();
    GraphicsEngine* graphics = GraphicsEngine::GetInstance();
    Model* caster = ShadowStage();
    auto lamp = BaseLight(scenes);

    harness.Pass(16);
    const auto [ax, ay] = Project(ShadowOf(CasterCentre()));
    // Where the shadow will fall once the caster has moved, at about x -1.69, z 0.65. It is a full
    // unit from the first spot at x -0.91, z 0, so one can be lit while the other is shadowed.
    const auto [bx, by] = Project(ShadowOf({-0.6f, 0.2f, 0.5f}));
    // Taken after the first frame, which had to draw the map; from here the count rises when the
    // cached map is drawn again.
    const int rendersAfterFirstFrame = graphics->staticShadowRenders;
    const int shadowedA = Brightness(ReadPixel(ax, ay));
    const int openB = Brightness(ReadPixel(bx, by));
    for (int i = 0; i < 3; ++i) {
        harness.Pass(16);
    }
    EXPECT_EQ(graphics->staticShadowRenders, rendersAfterFirstFrame) << "nothing moved: the map is reused";
    EXPECT_EQ(Brightness(ReadPixel(ax, ay)), shadowedA) << "the reused map casts the same shadow";
    EXPECT_GT(openB, shadowedA + 120);

    // Nothing tells the renderer of the move; it has to notice the changed transform itself and
    // redraw the map once.
    caster->owner->GetComponent<Transform>()->position = {-0.6f, 0.2f, 0.5f};
    harness.Pass(16);
    EXPECT_EQ(graphics->staticShadowRenders, rendersAfterFirstFrame + 1);
    EXPECT_LT(Brightness(ReadPixel(bx, by)) + 120, openB) << "the shadow moved with its caster";
    EXPECT_GT(Brightness(ReadPixel(ax, ay)), shadowedA + 120) << "and left its old place";

    caster->owner->hidden = true;
    harness.Pass(16);
    EXPECT_NEAR(Brightness(ReadPixel(bx, by)), openB, 9) << "a hidden caster casts nothing";
}

TEST_F(LitPictures, AnAnimatedCasterShadowsFromItsOwnMapBesideTheCachedOne)
{
    SceneManager* scenes = SceneManager::GetInstance();
    GraphicsEngine* graphics = GraphicsEngine::GetInstance();
    ShadowStage();
    auto lamp = BaseLight(scenes);
    const auto [sx, sy] = Project(ShadowOf(CasterCentre()));

    harness.Pass(16);
    EXPECT_EQ(LightingUniform("useMovingShadow"), 0) << "nothing animated: one map is sampled";
    const int staticShadow = Brightness(ReadPixel(sx, sy));

    // A walking Frulet, five times its size; its body's middle is about 0.5 above its feet.
    auto walker = std::make_shared<Entity>("walker", false);
    Transform* transform = walker->AddComponent<Transform>(false);
    transform->position = {-0.8f, -0.3f, 0.8f};
    transform->scale = glm::vec3(5.0f);
    Model* frulet = walker->AddComponent<Model>(ResourceManager::GetFolder(8) + "FrutletUnwrapped/FrutletWalk.FBX");
    frulet->castShadow = true;
    keep.push_back(walker);
    // The feet stand at y -0.3 and the body's middle is 0.5 higher, so the ray is taken through y
    // 0.2.
    const auto [wx, wy] = Project(ShadowOf({-0.8f, 0.2f, 0.8f}));
    // Still reads the frame drawn before the walker was added, so this is the lit ground at the
    // place of its later shadow.
    const int openGround = Brightness(ReadPixel(wx, wy));
    harness.Pass(16);
    // The baseline is taken after the walker's first frame, so that a redraw caused by its arrival
    // is not counted. The next frame must then add none.
    const int rendersWithFrulet = graphics->staticShadowRenders;
    harness.Pass(16);
    Dump("moving_shadow");
    EXPECT_EQ(LightingUniform("useMovingShadow"), 1);
    EXPECT_EQ(graphics->staticShadowRenders, rendersWithFrulet) << "an animated caster leaves the cached map alone";
    EXPECT_LT(Brightness(ReadPixel(wx, wy)) + 120, openGround) << "the Frulet's shadow";
    // Exact equality, with no tolerance: the cached map and the ground under it must be unaffected
    // by the second map.
    EXPECT_EQ(Brightness(ReadPixel(sx, sy)), staticShadow) << "the static shadow stays as it was";

    walker->hidden = true;
    harness.Pass(16);
    EXPECT_EQ(LightingUniform("useMovingShadow"), 0);
    EXPECT_NEAR(Brightness(ReadPixel(wx, wy)), openGround, 9) << "a hidden Frulet casts nothing";
}

TEST_F(LitPictures, TheShadowPassDrawsCastersCoarseAndSkipsThoseOutsideItsMap)
{
    SceneManager* scenes = SceneManager::GetInstance();
    Model* caster = ShadowStage();
    auto lamp = BaseLight(scenes);
    const Mesh& sphere = caster->CurrentType()->meshes.at(0);
    ASSERT_FALSE(sphere.coarser.empty()) << "the sphere is dense enough for coarser levels";

    // The vertices the caster adds to a frame: each switch of castShadow
    // changes the static casters, so both frames draw the cached map anew.
    Transform* transform = caster->owner->GetComponent<Transform>();
    transform->scale = glm::vec3(0.1f);
    // Draws one frame without and one with the caster's shadow and returns the difference in
    // vertices. What the camera's view draws is the same in both frames and cancels out, so the
    // shadow pass remains.
    const auto shadowVertices = [&](glm::vec3 position) {
        transform->position = position;
        caster->castShadow = false;
        harness.Pass(16);
        const std::uint64_t without = DrawCounter::LastFrame().vertices;
        caster->castShadow = true;
        harness.Pass(16);
        return DrawCounter::LastFrame().vertices - without;
    };

    // A sphere 0.2 units across in a map of 51 texels per unit: its
    // silhouette needs no more than a coarse level.
    const ShadowFrustum map(lamp->GetComponent<Light>()->lightSpaceMatrix, GraphicsEngine::shadowSize);
    // The scaled sphere has a radius of 0.1, which covers about 51 * 0.1 = 5 texels. The level is
    // chosen from that size in the map, not from the size on screen.
    const int expected = sphere.RangeFor(map.TexelsPerUnit() * 0.1f).indexCount;
    EXPECT_LT(expected, static_cast<int>(sphere.IndexCount()));
    EXPECT_EQ(shadowVertices(CasterCentre()), static_cast<std::uint64_t>(expected));
    // The latest frame is the one with castShadow on and the caster at its usual place, so both
    // pixels can be read without another pass.
    const auto [sx, sy] = Project(ShadowOf(CasterCentre()));
    const auto [ox, oy] = Project({1.8f, groundTop, 1.6f});
    EXPECT_LT(Brightness(ReadPixel(sx, sy)) + 120, Brightness(ReadPixel(ox, oy)))
        << "the coarse caster still shadows the ground";

    // Thirty units aside, far outside the map's 20 x 20 box.
    EXPECT_EQ(shadowVertices({30.0f, 0.2f, 0.0f}), 0u);
}
