// Skeletal animation: the clock, its once-per-frame advance, the ends of
// non-looping clips, the interpolation fallbacks, and the pose of a real
// animated file against a direct computation from Assimp's own channels.

#include <gtest/gtest.h>

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>

#include "EngineHarness.h"
#include "core/GameEngine.h"
#include "core/Log.h"
#include "core/ResourceManager.h"
#include "render/Camera.h"
#include "render/GeometryArithmetic.h"
#include "render/GraphicsEngine.h"
#include "render/Light.h"
#include "render/Model.h"
#include "render/ModelManager.h"
#include "scene/Entity.h"
#include "scene/Transform.h"

using namespace Vantric;
using namespace Vantric::Testing;

namespace {

const std::string testModels = "/usr/share/assimp/models/";
const std::string huesitos = testModels + "FBX/huesitos.fbx";

// Fixture for models loaded from real files and stepped by the harness in milliseconds. The
// entities in `keep` own the components that the tests hold as raw pointers, and TearDown releases
// them before the harness member is destroyed.
class Animations : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The skip ends SetUp here and the test body does not run, but TearDown still does, so it
        // has to cope with an empty `keep`.
        if (!std::filesystem::exists(huesitos)) {
            GTEST_SKIP() << "assimp-testmodels is not installed (scripts/setup.sh installs it)";
        }
        Log::Enable(true);
        Log::ClearText();
        auto cameraEntity = std::make_shared<Entity>("camera", false);
        GeometryArithmetic::GetInstance()->activeCamera = cameraEntity->AddComponent<Camera>(false);
        keep.push_back(cameraEntity);
    }
    void TearDown() override
    {
        keep.clear();
        Log::Enable(false);
    }

    // Loads `path` into a new entity and returns a pointer that stays valid until TearDown.
    // Looping is turned on, so a test that wants a clip to end has to switch it off.
    Model* MakeModel(const std::string& path, bool castShadow)
    {
        auto entity = std::make_shared<Entity>("animated", false);
        entity->AddComponent<Transform>(false);
        Model* model = entity->AddComponent<Model>(path);
        model->castShadow = castShadow;
        model->CurrentType()->loop = true;
        keep.push_back(entity);
        return model;
    }

    void AddBaseLight()
    {
        auto entity = std::make_shared<Entity>("BaseLight", false);
        entity->AddComponent<Transform>(false)->position = {2.0f, 4.0f, 2.0f};
        entity->AddComponent<Light>()->UpdateLightSpaceMatrix();
        GraphicsEngine::GetInstance()->SetShadowLight(entity.get());
        keep.push_back(entity);
    }

    EngineHarness harness;
    std::vector<std::shared_ptr<Entity>> keep;
};

}  // namespace

TEST_F(Animations, TheClockAdvancesOncePerFrameThroughShadowAndLitPasses)
{
    AddBaseLight();
    Model* model = MakeModel(huesitos, true);
    int shadowPasses = 0;
    int id = -1;
    // The shadow list runs once per frame for moving (animated) casters.
    GraphicsEngine* graphics = GraphicsEngine::GetInstance();
    // Counts just the calls made during the moving pass. `id` is filled in by Subscribe and is
    // needed to unsubscribe before the captured locals go out of scope.
    graphics->ShadowDraw.Subscribe(
        [&](Shader&) { shadowPasses += graphics->CurrentShadowPass() == GraphicsEngine::ShadowPass::Moving ? 1 : 0; },
        id);
    ASSERT_TRUE(model->CurrentType()->data->animated);
    EXPECT_FLOAT_EQ(model->ticksPerSecond, 25.0f);
    EXPECT_FLOAT_EQ(model->duration, 39.0f / 25.0f);

    harness.Pass(16);
    EXPECT_EQ(shadowPasses, 1);
    EXPECT_EQ(model->animationUpdates, 1) << "shadow and lit passes share one advance";
    EXPECT_NEAR(model->time, 0.016f, 1e-6f);
    harness.Pass(16);
    harness.Pass(16);
    EXPECT_EQ(shadowPasses, 3);
    EXPECT_EQ(model->animationUpdates, 3);
    // Three frames of 16 ms give 0.048 s. A clock advanced by both the shadow and the lit pass
    // would stand at 0.096.
    EXPECT_NEAR(model->time, 0.048f, 1e-6f);
    EXPECT_EQ(model->boneTransforms.size(), 9u);
    GraphicsEngine::GetInstance()->ShadowDraw.Unsubscribe(id);
}

TEST_F(Animations, ModelsWithoutShadowsAndSolidColourModelsAlsoAdvanceOnce)
{
    // Neither model casts a shadow, so the advance cannot depend on the shadow pass. Each model
    // has its own clock: four frames of 10 ms give 0.04 s.
    Model* lit = MakeModel(huesitos, false);
    Model* solid = MakeModel(huesitos, false);
    solid->SetDrawType(Model::SolidColour);
    for (int i = 0; i < 4; ++i) {
        harness.Pass(10);
    }
    EXPECT_EQ(lit->animationUpdates, 4);
    EXPECT_EQ(solid->animationUpdates, 4);
    EXPECT_NEAR(solid->time, 0.04f, 1e-6f);
}

TEST_F(Animations, HeadlessFramesAdvanceDisplayedModelsAndDrawNothing)
{
    AddBaseLight();
    Model* shown = MakeModel(huesitos, true);
    Model* hidden = MakeModel(huesitos, true);
    hidden->SetDisplayed(false);
    GraphicsEngine* graphics = GraphicsEngine::GetInstance();
    int draws = 0;
    int shadowId = -1, setupId = -1;
    graphics->ShadowDraw.Subscribe(
        [&](Shader&) { draws += graphics->CurrentShadowPass() == GraphicsEngine::ShadowPass::Moving ? 1 : 0; },
        shadowId);
    graphics->LitSetup.Subscribe([&](Shader&) { ++draws; }, setupId);
    // The flag is static and outlives the test, so it is set back to false before the drawing
    // frame and before other tests run.
    GraphicsEngine::headless = true;
    for (int i = 0; i < 3; ++i) {
        harness.Pass(16);
    }
    GraphicsEngine::headless = false;
    EXPECT_EQ(draws, 0);
    EXPECT_EQ(shown->animationUpdates, 3) << "once per frame, as a drawn model";
    EXPECT_NEAR(shown->time, 0.048f, 1e-6f);
    EXPECT_EQ(hidden->animationUpdates, 0);
    harness.Pass(16);
    EXPECT_EQ(draws, 2) << "drawing resumes";
    EXPECT_EQ(shown->animationUpdates, 4);
    graphics->ShadowDraw.Unsubscribe(shadowId);
    graphics->LitSetup.Unsubscribe(setupId);
}

TEST_F(Animations, LongFramesAdvanceTheClockByAtMostFiftyMilliseconds)
{
    Model* model = MakeModel(huesitos, false);
    model->speed = 2.0f;
    harness.Pass(200);
    // The 200 ms frame is cut to 50 ms before the speed is applied; uncut it would give 0.4 s.
    EXPECT_NEAR(model->time, 0.1f, 1e-6f) << "0.05 s x speed 2";
}

TEST_F(Animations, ANonLoopingClipStopsJustBeforeItsEnd)
{
    Model* model = MakeModel(huesitos, false);
    model->CurrentType()->loop = false;
    model->duration = 2.0f;  // a 2.0 s clip
    model->time = 1.97f;
    harness.Pass(40);  // 2.01 s
    // 1.97 + 0.04 = 2.01 passes the end at 2.0, so the clock is set 0.01 s before the end and
    // playback stops.
    EXPECT_FALSE(model->playing);
    EXPECT_NEAR(model->time, 1.99f, 1e-5f);
    harness.Pass(40);
    EXPECT_NEAR(model->time, 1.99f, 1e-5f) << "stopped: the pose stays";
    EXPECT_EQ(model->animationUpdates, 2) << "the pose is still evaluated every frame";

    // Selecting a type restarts playback at time 0 and takes the duration from the file's data
    // again, which is why the duration is set to 2.0 a second time below.
    model->SelectModelType("huesitos.fbx");
    EXPECT_TRUE(model->playing);
    EXPECT_EQ(model->time, 0.0f);

    model->CurrentType()->loop = true;
    model->duration = 2.0f;
    model->time = 1.97f;
    harness.Pass(40);
    EXPECT_TRUE(model->playing);
    EXPECT_NEAR(model->time, 0.01f, 1e-5f) << "looping wraps";
}

TEST_F(Animations, ZeroTicksPerSecondMeansTwentyFive)
{
    Model* model = MakeModel(huesitos, false);
    ModelData* data = model->CurrentType()->data;
    // Changes the loaded data, then selects the type again, since that is when the rate and
    // duration are worked out. Without a fallback, 39 ticks would be divided by 0.
    data->ticksPerSecond = 0.0f;
    model->SelectModelType("huesitos.fbx");
    EXPECT_FLOAT_EQ(model->ticksPerSecond, 25.0f);
    EXPECT_FLOAT_EQ(model->duration, 39.0f / 25.0f);
}

TEST(AnimationKeys, PastTheLastKeyPositionsUseTheFirstPairAndRotationsTheLastAtHalf)
{
    Log::Enable(true);
    Log::ClearText();
    // The keys tell the pairs apart: the first pair at half gives (1, 0, 0), while the last pair
    // at half would give (6, 5, 5).
    const std::vector<VectorKey> positions{{0.0, {0, 0, 0}}, {1.0, {2, 0, 0}}, {2.0, {10, 10, 10}}};
    const glm::vec3 p = Animation::InterpolatePosition(5.0f, positions);
    EXPECT_FLOAT_EQ(p.x, 1.0f);
    EXPECT_FLOAT_EQ(p.y, 0.0f);
    EXPECT_NE(Log::Text().find("Position factor not within the range of 0.0f and 1.0f for interpolation computation!"),
              std::string::npos);
    const glm::vec3 s = Animation::InterpolateScaling(5.0f, positions);
    EXPECT_FLOAT_EQ(s.x, 1.0f);
    EXPECT_NE(Log::Text().find("Scaling factor not within"), std::string::npos);

    // Inside the keys: plain interpolation, no message.
    Log::ClearText();
    EXPECT_FLOAT_EQ(Animation::InterpolatePosition(1.5f, positions).x, 6.0f);
    EXPECT_EQ(Log::Text().find("factor"), std::string::npos);

    // Rotations: about z by 0, 90 and 180 degrees; past the end the last pair at 0.5 gives 135.
    const float h = std::sqrt(0.5f);
    // Each key is time, w, x, y, z, with w and z the cosine and sine of half the angle; h is both
    // for 90 degrees. Using the first pair at half would give 45 degrees instead of 135.
    const std::vector<QuaternionKey> rotations{{0.0, 1, 0, 0, 0}, {1.0, h, 0, 0, h}, {2.0, 0, 0, 0, 1}};
    const QuaternionKey r = Animation::InterpolateRotation(7.0f, rotations);
    const float angle = 2.0f * std::atan2(r.z, r.w);
    EXPECT_NEAR(angle, 3.0f * 3.14159265f / 4.0f, 1e-4f);
    EXPECT_NE(Log::Text().find("Rotation factor not within"), std::string::npos);

    // No keys: the neutral values and a message.
    Log::ClearText();
    EXPECT_EQ(Animation::InterpolatePosition(1.0f, {}), glm::vec3(0.0f));
    EXPECT_EQ(Animation::InterpolateScaling(1.0f, {}), glm::vec3(1.0f));
    EXPECT_FLOAT_EQ(Animation::InterpolateRotation(1.0f, {}).w, 1.0f);
    EXPECT_NE(Log::Text().find("No translation keys for interpolation computation!"), std::string::npos);
    EXPECT_NE(Log::Text().find("No rotation keys for interpolation computation!"), std::string::npos);
    // One key: its value.
    EXPECT_FLOAT_EQ(Animation::InterpolatePosition(9.0f, {{3.0, {4, 5, 6}}}).y, 5.0f);

    // The rotation matrix of a quarter turn about z maps x to y.
    const Matrix4 m = Animation::RotationMatrix({0.0, h, 0, 0, h});
    const glm::vec3 x = m.TransformPoint({1, 0, 0});
    EXPECT_NEAR(x.x, 0.0f, 1e-6f);
    // A transposed matrix would turn the other way and give y = -1.
    EXPECT_NEAR(x.y, 1.0f, 1e-6f);
    Log::Enable(false);
}

namespace {

// Bone matrices of `path` at `tick`, computed straight from Assimp's scene:
// its keys, its own quaternion slerp and its matrix composition.
std::map<std::string, aiMatrix4x4> AssimpPose(const std::string& path, double tick)
{
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(path, aiProcess_Triangulate | aiProcess_FlipUVs | aiProcess_CalcTangentSpace);
    std::map<std::string, aiMatrix4x4> offsets;
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
        for (unsigned b = 0; b < scene->mMeshes[m]->mNumBones; ++b) {
            const aiBone* bone = scene->mMeshes[m]->mBones[b];
            offsets[bone->mName.C_Str()] = bone->mOffsetMatrix;
        }
    }
    std::map<std::string, const aiNodeAnim*> channels;
    const aiAnimation* animation = scene->mAnimations[0];
    for (unsigned c = 0; c < animation->mNumChannels; ++c) {
        channels[animation->mChannels[c]->mNodeName.C_Str()] = animation->mChannels[c];
    }
    // Each bone matrix is globalInverse * global * offset. The offset takes a vertex from the mesh
    // into the bone's space, the node's global matrix takes it out in the animated pose, and this
    // inverse cancels the transform of the root node.
    aiMatrix4x4 globalInverse = scene->mRootNode->mTransformation;
    globalInverse.Inverse();

    // Finds the key pair around `tick` and the fraction between them. With keys at 0, 10 and 20,
    // tick 13.3 gives i = 1 and f = 0.33. The index is held at count - 2 so that i + 1 stays in
    // range, and past the last key f exceeds 1. A single key gives 0 and 0.
    auto pair = [tick](auto* keys, unsigned count) {
        unsigned i = 0;
        while (i + 1 < count && !(tick < keys[i + 1].mTime)) {
            ++i;
        }
        i = std::min(i, count >= 2 ? count - 2 : 0u);
        const double f = count > 1 ? (tick - keys[i].mTime) / (keys[i + 1].mTime - keys[i].mTime) : 0.0;
        return std::pair{i, static_cast<float>(f)};
    };
    std::map<std::string, aiMatrix4x4> pose;
    std::function<void(const aiNode*, const aiMatrix4x4&)> walk = [&](const aiNode* node, const aiMatrix4x4& parent) {
        // A node without a channel keeps its own transform. A channel replaces that transform
        // completely; it is not multiplied onto it.
        aiMatrix4x4 local = node->mTransformation;
        if (auto it = channels.find(node->mName.C_Str()); it != channels.end()) {
            const aiNodeAnim* ch = it->second;
            auto vec = [&](const aiVectorKey* keys, unsigned count) {
                if (count == 1) {
                    return keys[0].mValue;
                }
                const auto [i, f] = pair(keys, count);
                return keys[i].mValue + f * (keys[i + 1].mValue - keys[i].mValue);
            };
            aiQuaternion rotation = ch->mRotationKeys[0].mValue;
            if (ch->mNumRotationKeys > 1) {
                const auto [i, f] = pair(ch->mRotationKeys, ch->mNumRotationKeys);
                aiQuaternion::Interpolate(rotation, ch->mRotationKeys[i].mValue, ch->mRotationKeys[i + 1].mValue, f);
                rotation.Normalize();
            }
            local = aiMatrix4x4(vec(ch->mScalingKeys, ch->mNumScalingKeys), rotation,
                                vec(ch->mPositionKeys, ch->mNumPositionKeys));
        }
        // With column vectors the parent stands on the left. Nodes that are no bones get no entry
        // in `pose`, but their transform still counts for the bones below them.
        const aiMatrix4x4 global = parent * local;
        if (auto it = offsets.find(node->mName.C_Str()); it != offsets.end()) {
            pose[it->first] = globalInverse * global * it->second;
        }
        for (unsigned i = 0; i < node->mNumChildren; ++i) {
            walk(node->mChildren[i], global);
        }
    };
    walk(scene->mRootNode, aiMatrix4x4());
    return pose;
}

}  // namespace

TEST_F(Animations, ThePoseOfARealFileMatchesAssimpsOwnChannels)
{
    for (const std::string& path : {huesitos, ResourceManager::GetFolder(8) + "FrutletUnwrapped/FrutletWalk.FBX"}) {
        Model* model = MakeModel(path, false);
        const ModelData& data = *model->CurrentType()->data;
        // Fractional ticks, so that the pose is likely to fall between keys and the interpolation
        // is compared too.
        const double tick = path == huesitos ? 13.3 : 21.7;
        // With playback stopped the pose is evaluated at the time set here. The clock counts
        // seconds: tick 13.3 at 25 ticks a second is 0.532 s.
        model->playing = false;
        model->time = static_cast<float>(tick) / model->ticksPerSecond;
        std::vector<Matrix4> bones;
        model->UpdateAnimation(bones);
        ASSERT_EQ(bones.size(), static_cast<std::size_t>(data.boneCount));

        // The tick is worked back from the model's float time instead of passing `tick`, so both
        // sides carry the same rounding.
        const auto expected = AssimpPose(path, static_cast<double>(model->ticksPerSecond * model->time));
        ASSERT_EQ(expected.size(), data.boneMap.size()) << path;
        // At the bind pose the matrices would be the identity and could match without any
        // animation, so at least one has to differ.
        bool moved = false;
        for (const auto& [name, matrix] : expected) {
            const Matrix4& ours = bones[data.boneMap.at(name).index];
            // aiMatrix4x4 stores its sixteen floats row by row starting at a1, so they can be read
            // as an array in the same order as `m`.
            const float* theirs = &matrix.a1;
            for (int k = 0; k < 16; ++k) {
                // The tolerance grows with the element: a translation of 250 may be off by 0.025,
                // while elements up to 1 get 1e-4.
                EXPECT_NEAR(ours.m[k], theirs[k], 1e-4f * std::max(1.0f, std::abs(theirs[k])))
                    << path << " bone " << name << " element " << k;
            }
            moved = moved || !(ours == Matrix4::Identity());
        }
        EXPECT_TRUE(moved) << "the chosen tick is not the bind pose";
    }
}
