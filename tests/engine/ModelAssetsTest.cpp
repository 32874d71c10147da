// The generated game models through the engine's own loaders: mesh count and
// order (by each mesh's diffuse file), bones, animation, skinned size in the
// engine's bone evaluation; and pictures: meshes without a diffuse texture
// show their colour, and the Frulet, pot and a building draw where they stand.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <glm/common.hpp>
#include <glm/vec3.hpp>

#include "EngineHarness.h"
#include "RenderHelpers.h"
#include "core/GameEngine.h"
#include "core/Log.h"
#include "core/ResourceManager.h"
#include "render/Camera.h"
#include "render/GeometryArithmetic.h"
#include "render/Light.h"
#include "render/Model.h"
#include "render/ModelManager.h"
#include "scene/Entity.h"
#include "scene/Transform.h"

using namespace Vantric;
using namespace Vantric::Testing;

namespace {

// File names are appended directly, so the folder string has to end with a separator. Folder 7,
// used further down, holds the engine's own models.
std::string GameModels() { return ResourceManager::GetFolder(8); }

// Positions matter as much as names: later tests hide meshes 1 to 3, and take mesh 6 for the feet
// and mesh 8 for the face.
const std::vector<std::string> frulet = {"FrutletTexture1.DDS", "Skullshroom.dds", "Skullshroom.dds",
                                         "Skullshroom.dds",     "FrutletParts.dds", "FrutletParts.dds",
                                         "FrutletParts.dds",    "FrutletTexture1.DDS", "FrutletFace1.dds"};

std::vector<std::string> Repeat(const std::string& file, int n) { return std::vector<std::string>(n, file); }

// Twelve meshes in all, with the face at index 1 and the common texture on the other eleven.
std::vector<std::string> Skullshroom()
{
    std::vector<std::string> files{"Skullshroom.dds", "Mushroomspoisonface.dds"};
    for (int i = 2; i < 12; ++i) {
        files.push_back("Skullshroom.dds");
    }
    return files;
}

// A zero bone count makes the import test skip the animation checks, so seconds and loops have no
// effect on static files.
struct ModelCase {
    const char* path;  // relative to the game models folder; "_Engine/" for the engine's
    int bones;         // 0: a static file
    float seconds;     // animation length
    bool loops;        // the last pose equals the first
    std::vector<std::string> diffuse;  // each mesh's diffuse file name, in mesh order ("" none)
    glm::vec3 size;    // at the first frame, to 0.015
    // When set, the lowest point must lie at y = 0 and the model must be centred on x; z is not
    // checked.
    bool standsOnOrigin;
};

// Built once on the first call and handed out by reference. Lengths written as a fraction of 30
// are frame counts: 40 / 30 is 40 frames, about 1.333 seconds.
const std::vector<ModelCase>& Cases()
{
    static const std::vector<ModelCase> cases = {
        {"FrutletUnwrapped/FrutletIdle.FBX", 9, 3.0f, true, frulet, {0.18f, 0.27f, 0.16f}, true},
        {"FrutletUnwrapped/FrutletWalk.FBX", 9, 1.6f, true, frulet, {0.18f, 0.28f, 0.16f}, true},
        {"FrutletUnwrapped/FrutletPlant.FBX", 9, 2.0f, false, frulet, {0.18f, 0.27f, 0.16f}, true},
        {"FrutletUnwrapped/FrutletBase.FBX", 9, 1.0f / 30.0f, true, frulet, {0.18f, 0.27f, 0.16f}, true},
        {"FrutletUnwrapped/FrutletWork.FBX", 9, 1.6f, true, frulet, {0.19f, 0.25f, 0.20f}, true},
        {"FrutletUnwrapped/FrutletWorkLily.FBX", 9, 1.6f, true, frulet, {0.17f, 0.27f, 0.16f}, true},
        {"FrutletUnwrapped/FrutletDeath.FBX", 9, 2.0f, false, frulet, {0.18f, 0.27f, 0.16f}, true},
        {"FrutletUnwrapped/FrutletSpawn.FBX", 9, 1.5f, false, frulet, {0.07f, 0.11f, 0.06f}, false},
        {"FrutletUnwrapped/FrutletVenusIn.FBX", 9, 40.0f / 30.0f, false, frulet, {0.18f, 0.27f, 0.16f}, true},
        {"FrutletUnwrapped/FrutletPitcherIn.FBX", 9, 40.0f / 30.0f, false, frulet, {0.18f, 0.27f, 0.16f}, true},
        {"FrutletUnwrapped/FrutletPitcherIdle.FBX", 9, 2.0f, true, frulet, {0.19f, 0.27f, 0.16f}, false},
        {"FrutletUnwrapped/FrutletPitcherOut.FBX", 9, 40.0f / 30.0f, false, frulet, {0.19f, 0.27f, 0.16f}, false},
        {"FrutletUnwrapped/FrutletMelonIn.FBX", 9, 40.0f / 30.0f, false, frulet, {0.18f, 0.27f, 0.16f}, true},
        {"FrutletUnwrapped/FrutletMelonIdle.FBX", 9, 3.0f, true, frulet, {0.18f, 0.19f, 0.25f}, false},
        {"FrutletUnwrapped/FrutletWin.FBX", 9, 1.0f, true, frulet, {0.18f, 0.27f, 0.16f}, true},
        {"PeaceLily/PeaceLilyAnim.FBX", 13, 2.0f, true, {"PeaceLily.dds"}, {0.54f, 0.52f, 0.41f}, true},
        {"PeaceLily/SM_PeaceLily.FBX", 0, 0, false, {"PeaceLily.dds"}, {0.55f, 0.52f, 0.41f}, true},
        {"Farm/SM_FarmPatch.FBX", 0, 0, false, {"FarmPatch.dds", "PeaceLily.dds"}, {1.04f, 0.61f, 0.57f}, true},
        {"Pitcher/PitcherOpenAnim.FBX", 4, 1.0f, false, {"Pitcher.dds"}, {0.95f, 0.51f, 0.54f}, true},
        {"Pitcher/PitcherCloseAnim.FBX", 4, 1.0f, false, {"Pitcher.dds"}, {0.95f, 0.62f, 0.55f}, true},
        {"VenusFlytrap/SM_VenusFlytrapShut.FBX", 0, 0, false, {"VenusFlytrap.dds"}, {0.99f, 0.51f, 0.56f}, true},
        {"VenusFlytrap/SM_VenusFlytrapBase.FBX", 0, 0, false, {"VenusFlytrap.dds"}, {1.01f, 0.49f, 0.68f}, true},
        {"BuildingMelonLink/SM_MelonHammock.FBX", 0, 0, false, {"Hammock.dds", "MelonDeactivated.dds"},
         {1.13f, 0.56f, 0.40f}, true},
        {"RoomMarker/SM_RoomMarkerBaseOpen.FBX", 6, 20.0f / 30.0f, false, {"RoomMarker.dds"}, {0.16f, 0.08f, 0.16f},
         true},
        {"RoomMarker/SM_RoomMarkerBaseClosed.FBX", 6, 20.0f / 30.0f, false, {"RoomMarker.dds"},
         {0.22f, 0.02f, 0.21f}, true},
        {"Mushroom/SM_SkullshroomMain.FBX", 0, 0, false, Skullshroom(), {1.15f, 0.64f, 0.67f}, true},
        {"AdjacencyLinks/SM_VineLink.FBX", 0, 0, false,
         {"VineDeactivated.dds", "White.dds", "BerryCleaningDeactivated.dds"}, {0.43f, 0.15f, 0.07f}, false},
        {"Pot/SM_Pot.FBX", 0, 0, false, {"Pot_Diffuse.dds"}, {6.24f, 3.56f, 3.12f}, false},
        {"Pot/SM_RoomWall.FBX", 0, 0, false, {"Pot_Room.DDS"}, {1.2f, 0.705f, 0.0f}, false},
        {"InfectedRoom/SM_InfectedRoom.FBX", 0, 0, false, {"InfectedRoom.dds"}, {1.14f, 0.64f, 0.71f}, false},
        {"Rock/SM_Rock.FBX", 0, 0, false, {"Rock.dds"}, {1.03f, 0.57f, 0.58f}, true},
        {"FairyCircle/SM_FairyCircle.FBX", 0, 0, false, {"FairyCircle.dds"}, {1.04f, 0.14f, 0.56f}, true},
        {"Tree/SM_Tree.FBX", 0, 0, false, {"Tree.dds"}, {1.02f, 1.74f, 0.63f}, false},
        {"Tree/SM_TreeLeaves.FBX", 0, 0, false, Repeat("Leaves.dds", 3), {1.80f, 1.14f, 0.89f}, false},
        {"_Engine/sphere.obj", 0, 0, false, {""}, {2.0f, 2.0f, 2.0f}, false},
    };
    return cases;
}

std::string FullPath(const ModelCase& c)
{
    const std::string path = c.path;
    // 8 is the length of "_Engine/", so "_Engine/sphere.obj" becomes the engine folder followed by
    // "sphere.obj".
    return path.starts_with("_Engine/") ? ResourceManager::GetFolder(7) + path.substr(8) : GameModels() + path;
}

// The vertices of the current type as the lighting program places them
// (skinned with the engine's bone matrices at the model's current time).
struct Box {
    // Inverted limits let the first vertex set both corners. A model without vertices would keep
    // them and report a negative size.
    glm::vec3 lo{1e9f}, hi{-1e9f};
    glm::vec3 Size() const { return hi - lo; }
};

// Repeats on the CPU what the vertex stage does: each vertex is moved by each of its bones and the
// results are blended by weight. The entity's Transform is not applied, so the box is in the
// model's own space.
Box PosedBox(Model& model)
{
    std::vector<Matrix4> bones;
    model.UpdateAnimation(bones);
    Box box;
    for (const Mesh& mesh : model.CurrentType()->meshes) {
        for (std::size_t v = 0; v < mesh.VertexCount(); ++v) {
            const glm::vec3 p((*mesh.vertices)[v].position[0], (*mesh.vertices)[v].position[1],
                              (*mesh.vertices)[v].position[2]);
            glm::vec3 out = p;
            // A static model leaves the matrix list empty; its positions are then taken as stored
            // and boneData is not touched.
            if (!bones.empty()) {
                const Mesh::BoneRecord& record = (*mesh.boneData)[v];
                // The sum starts from the origin, so it is a true position only if the weights add
                // up to 1, which the import test checks for each vertex.
                out = glm::vec3(0.0f);
                for (int s = 0; s < ModelManager::maxInfluences; ++s) {
                    // Unused slots carry weight 0 and are skipped before their bone id is looked
                    // up, as at() throws on an id outside the list.
                    if (record.weights[s] != 0.0f) {
                        out += record.weights[s] * bones.at(record.ids[s]).TransformPoint(p);
                    }
                }
            }
            box.lo = glm::min(box.lo, out);
            box.hi = glm::max(box.hi, out);
        }
    }
    return box;
}

// Gives each test a running engine and an empty log. The harness is a member, so it stands before
// SetUp and lasts until after TearDown.
class ModelAssets : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with an
        // engine that did not start.
        ASSERT_TRUE(harness.initResult);
        Log::Enable(true);
        // Cleared so that the searches for load errors at the end of a test see only its own
        // messages.
        Log::ClearText();
    }
    void TearDown() override { Log::Enable(false); }

    // The file name of a GL texture the model manager loaded.
    std::string TextureFile(unsigned glId) const
    {
        // The cache maps path to id, so finding a path by id means walking all of it; that is fine
        // for a few textures in a test.
        for (const auto& [path, id] : ModelManager::GetInstance()->textureCache) {
            if (id == glId) {
                return ResourceManager::FileName(path);
            }
        }
        // Differs from the empty string that stands for a mesh without a diffuse texture, so an
        // unknown id shows up as a mismatch.
        return "?";
    }

    EngineHarness harness;
};

}  // namespace

// Loads each listed file through a Model component and compares what the importer made of it with
// the table. The checks go from meshes and textures to the skeleton and then to the posed size,
// because the posing relies on the bone data checked before it.
TEST_F(ModelAssets, EveryModelImportsWithItsMeshesBonesAndAnimation)
{
    // Holds plain pointers beyond the life of each pass's entity, so it relies on model data
    // outliving the entity that loaded it.
    std::map<std::string, const ModelData*> firstOfFolder;
    for (const ModelCase& c : Cases()) {
        SCOPED_TRACE(c.path);
        auto entity = std::make_shared<Entity>("model", false);
        Model* model = entity->AddComponent<Model>(FullPath(c));
        ModelType* type = model->CurrentType();
        ASSERT_NE(type, nullptr);
        // The log text is printed on failure because it carries the importer's own reason.
        ASSERT_NE(type->data, nullptr) << Log::Text();
        const ModelData& data = *type->data;

        // Mesh count and order: each mesh's diffuse file.
        std::vector<std::string> diffuse;
        for (const Mesh& mesh : type->meshes) {
            EXPECT_NE(mesh.vertexArray, 0u);
            std::string file;
            for (const Texture& texture : mesh.textures) {
                // Kind 0 is the diffuse texture. A mesh without one leaves the name empty, which
                // matches "" in the table.
                if (texture.kind == 0) {
                    EXPECT_NE(texture.glId, 0u);
                    file = TextureFile(texture.glId);
                }
            }
            diffuse.push_back(file);
            // One vertex off (0, 0) is enough for the texture coordinates, since that is a valid
            // coordinate; a zero normal is never valid, so each vertex must have one.
            bool uv = false, normals = true;
            for (const Mesh::Vertex& v : *mesh.vertices) {
                uv = uv || v.texCoord[0] != 0.0f || v.texCoord[1] != 0.0f;
                normals = normals && (v.normal[0] != 0.0f || v.normal[1] != 0.0f || v.normal[2] != 0.0f);
            }
            EXPECT_TRUE(uv) << mesh.name;
            EXPECT_TRUE(normals) << mesh.name;
        }
        // Comparing whole lists checks the number of meshes, their order and their files at once.
        EXPECT_EQ(diffuse, c.diffuse);

        // Skeleton and animation.
        EXPECT_EQ(data.animated, c.bones > 0);
        EXPECT_EQ(data.boneCount, c.bones);
        if (c.bones > 0) {
            EXPECT_FLOAT_EQ(data.ticksPerSecond, 30.0f);
            // The duration is stored in ticks: a 1.6 second walk at 30 ticks per second is 48
            // ticks.
            EXPECT_NEAR(data.duration / data.ticksPerSecond, c.seconds, 1e-3f);
            EXPECT_FALSE(data.channels.empty());
            // A bone without a channel would have no keys to take its pose from.
            for (const auto& [bone, info] : data.boneMap) {
                EXPECT_TRUE(data.channels.contains(bone)) << bone << " has no keys";
            }
            for (const Mesh& mesh : type->meshes) {
                // The records run parallel to the vertices; PosedBox reads both with the same
                // index.
                ASSERT_EQ(mesh.boneData->size(), mesh.VertexCount());
                // highestSlot counts from 0, so 3 means four influences. Only the first record is
                // asked for it.
                EXPECT_LE(mesh.boneData->front().highestSlot, 3) << mesh.name << ": at most 4 influences";
                for (const Mesh::BoneRecord& record : *mesh.boneData) {
                    float sum = 0.0f;
                    for (float w : record.weights) {
                        sum += w;
                    }
                    ASSERT_NEAR(sum, 1.0f, 1e-3f) << mesh.name;
                }
            }
            // Files of one folder share the first file's meshes and bone numbering.
            const std::string folder = data.subDirectory;
            // Only animated files get here, so a static file never becomes the reference for its
            // folder. The first animated one does, and later ones are compared with it.
            if (auto first = firstOfFolder.find(folder); first != firstOfFolder.end()) {
                EXPECT_EQ(data.meshes, first->second->meshes);
                for (const auto& [bone, info] : first->second->boneMap) {
                    ASSERT_TRUE(data.boneMap.contains(bone)) << bone;
                    // Vertices in the shared meshes store bone numbers, so a bone with another
                    // number in one file would be posed by the wrong matrix there.
                    EXPECT_EQ(data.boneMap.at(bone).index, info.index) << bone;
                }
            } else {
                firstOfFolder[folder] = &data;
            }
        }

        // Size and placement at the first frame, posed by the engine.
        model->playing = false;
        model->time = 0.0f;
        const Box box = PosedBox(*model);
        for (int axis = 0; axis < 3; ++axis) {
            // Indexing the literal picks the axis letter for the message: axis 1 prints y.
            EXPECT_NEAR(box.Size()[axis], c.size[axis], 0.015f) << "axis " << "xyz"[axis];
        }
        if (c.standsOnOrigin) {
            EXPECT_NEAR(box.lo.y, 0.0f, 0.012f);
            // The sum of both ends is twice the centre, so a tolerance of 0.1 lets the centre be
            // 0.05 off.
            EXPECT_NEAR(box.lo.x + box.hi.x, 0.0f, 0.1f) << "centred on x";
        }
        // Poses the model at both ends of the clip and compares the matrices element by element; a
        // difference would be seen as a jump at each repeat.
        if (c.bones > 0 && c.loops) {
            std::vector<Matrix4> start, end;
            model->time = 0.0f;
            model->UpdateAnimation(start);
            model->time = model->duration;
            model->UpdateAnimation(end);
            ASSERT_EQ(start.size(), end.size());
            for (std::size_t b = 0; b < start.size(); ++b) {
                for (int k = 0; k < 16; ++k) {
                    ASSERT_NEAR(start[b].m[k], end[b].m[k], 2e-3f) << "bone " << b << ": the loop ends on its start";
                }
            }
        }
    }
    // Searched once after the loop, so a failed texture or import of any listed model is caught
    // here even if the checks above let it pass.
    EXPECT_EQ(Log::Text().find("Model texture load failed."), std::string::npos) << Log::Text();
    EXPECT_EQ(Log::Text().find("Assimp model loading failed"), std::string::npos) << Log::Text();
}

TEST_F(ModelAssets, TheFruletStandsUpAndFacesPlusZ)
{
    // The face mesh (8) sits in front of the body, high on the creature.
    auto entity = std::make_shared<Entity>("frulet", false);
    Model* model = entity->AddComponent<Model>(GameModels() + "FrutletUnwrapped/FrutletIdle.FBX");
    model->playing = false;
    // Taken before the mesh list is cut down, as the parts are measured against the whole body.
    const Box all = PosedBox(*model);
    // PosedBox reads every mesh: measure one at a time.
    ModelType& type = *model->CurrentType();
    std::vector<Mesh> everything = type.meshes;
    type.meshes = {everything[8]};
    const Box face = PosedBox(*model);
    type.meshes = {everything[6]};
    const Box feet = PosedBox(*model);
    // The full list has to go back, because the type itself was changed and not a private copy.
    type.meshes = everything;
    EXPECT_GT(face.lo.z, 0.0f) << "the face is on the +z side";
    // At a height of about 0.27 the face must begin more than 0.108 above the lowest point, and
    // the feet must end less than 0.081 above it.
    EXPECT_GT(face.lo.y, all.lo.y + 0.4f * all.Size().y) << "the face is in the upper part";
    EXPECT_LT(feet.hi.y, all.lo.y + 0.3f * all.Size().y) << "the feet are at the bottom";
}

// ---- Pictures ------------------------------------------------------------------

namespace {

// Adds a camera and helpers for placing models, lighting them and reading the pixel at a world
// position. Tests set up the scene, run one or more passes and only then read pixels.
class ModelPictures : public ModelAssets {
protected:
    void SetUp() override
    {
        // The base set-up comes first because capturing and the camera need the engine running.
        ModelAssets::SetUp();
        CaptureFrames();
        Light::ResetCounters();
        camera = ActivateTargetCamera(keep);
    }

    void LookFrom(glm::vec3 eye, glm::vec3 target) { Testing::LookFrom(*camera, eye, target); }

    // Builds an entity with a Transform and a Model and stores it in keep. The returned pointer is
    // valid only as long as keep holds that entity.
    Model* Place(const std::string& path, glm::vec3 position, glm::vec3 scale = glm::vec3(1.0f))
    {
        auto entity = std::make_shared<Entity>("model", false);
        Transform* transform = entity->AddComponent<Transform>(false);
        transform->position = position;
        transform->scale = scale;
        Model* model = entity->AddComponent<Model>(path);
        keep.push_back(entity);
        return model;
    }

    // Strong ambient light keeps faces turned away from the lamp from going black, so the colour
    // checks do not hang on the exact angle.
    void Lamp(glm::vec3 position)
    {
        auto entity = std::make_shared<Entity>("Lamp", false);
        entity->AddComponent<Transform>(false)->position = position;
        Light* light = entity->AddComponent<Light>();
        light->ambient = {0.35f, 0.35f, 0.35f};
        light->overallIntensity = 1.5f;
        keep.push_back(entity);
    }

    std::pair<int, int> Project(glm::vec3 world) const { return ProjectToWindow(*camera, world); }

    // Reads whatever is drawn at that place on screen, which may be something in front of the
    // point or behind it.
    Rgb PixelAt(glm::vec3 world) const
    {
        const auto [x, y] = Project(world);
        return ReadPixel(x, y);
    }

    Camera* camera = nullptr;
    // Owns everything placed, the camera included. As a member of the derived class it is
    // destroyed before the harness, so the entities go while the engine still exists.
    std::vector<std::shared_ptr<Entity>> keep;
};

// The background is 0.2, 0.3, 0.3 in bytes: 0.3 x 255 = 76.5, rounded to 77. A pixel near it means
// that nothing was drawn there.
const Rgb clearColour{51, 77, 77};

}  // namespace

TEST_F(ModelPictures, MeshesWithoutADiffuseTextureShowTheirColour)
{
    // Without lights the lighting program shows the material flat: the
    // diffuse sample times the model colour.
    LookFrom({0.0f, 0.0f, 5.0f}, {0.0f, 0.0f, 0.0f});
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, int>> textures;  // (file, kind) set on mesh 0
    };
    const std::string frulets = GameModels() + "FrutletUnwrapped/";
    const Case cases[] = {
        {"no texture at all", {}},
        {"only a specular texture", {{frulets + "FrutletTexture1.DDS", 1}}},
        {"specular and normal textures", {{frulets + "FrutletParts.dds", 1}, {frulets + "FrutletFace1.dds", 2}}},
    };
    // Times a white sample this gives 229.5, 127.5 and 51, hence the expected pixel of 230, 128,
    // 51.
    const std::array<float, 4> colour{0.9f, 0.5f, 0.2f, 1.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the sphere of the previous case and keeps the first entry, the camera.
        keep.resize(1);
        Model* sphere = Place(ResourceManager::GetFolder(7) + "sphere.obj", {0.0f, 0.0f, 0.0f});
        // The sphere has to start bare in each case, which also shows that custom textures set on
        // an earlier sphere do not stay on the loaded meshes.
        ASSERT_TRUE(sphere->CurrentType()->meshes[0].textures.empty());
        for (const auto& [file, kind] : c.textures) {
            sphere->SetCustomTexture(file, 0, kind, true);
        }
        sphere->color = colour;
        harness.Pass(16);
        harness.Pass(16);
        // The point of the sphere nearest to the camera, which looks straight down the z axis.
        EXPECT_TRUE(Near(PixelAt({0.0f, 0.0f, 1.0f}), {230, 128, 51}, 4)) << ToString(PixelAt({0.0f, 0.0f, 1.0f}));
        // Also on the surface, since 0.7² + 0.714² is about 1, but tilted away from the camera;
        // the same colour here shows that no shading is applied.
        EXPECT_TRUE(Near(PixelAt({0.0f, 0.7f, 0.714f}), {230, 128, 51}, 4));
        EXPECT_TRUE(Near(PixelAt({0.0f, 1.3f, 0.0f}), clearColour, 2)) << "outside the sphere";
    }

    // A diffuse texture still wins over the white one.
    keep.resize(1);
    Model* textured = Place(ResourceManager::GetFolder(7) + "sphere.obj", {0.0f, 0.0f, 0.0f});
    textured->SetCustomTexture(GameModels() + "Rock/Rock.dds", 0, 0, true);
    // White leaves the texture sample unchanged, so a near-white pixel would mean that the
    // fallback was used in place of the file.
    textured->color = {1.0f, 1.0f, 1.0f, 1.0f};
    harness.Pass(16);
    const Rgb rock = PixelAt({0.0f, 0.0f, 1.0f});
    EXPECT_FALSE(Near(rock, {255, 255, 255}, 30)) << ToString(rock);
    EXPECT_FALSE(Near(rock, clearColour, 10)) << ToString(rock);
}

TEST_F(ModelPictures, FruletPotAndBuildingDrawWhereTheyStand)
{
    LookFrom({0.0f, 3.0f, 6.5f}, {0.0f, 1.0f, 0.0f});
    Lamp({0.0f, 4.0f, 4.0f});
    Place(GameModels() + "Pot/SM_Pot.FBX", {0.0f, 0.0f, 0.0f});
    // The Hospital plant (animated) in the room of column 2, floor 3 (y centre 0.94).
    const glm::vec3 room(0.6f, 0.94f - 0.3375f, -0.37f);
    Model* building = Place(GameModels() + "Pitcher/PitcherCloseAnim.FBX", room);
    // A Frulet beside the pot, against the clear background, scaled up to be measurable.
    const glm::vec3 feet(3.9f, 0.0f, 1.0f);
    Model* frulet = Place(GameModels() + "FrutletUnwrapped/FrutletIdle.FBX", feet, glm::vec3(2.0f));
    const std::string folder = GameModels() + "FrutletUnwrapped/";
    // The body meshes 0 and 7 and the face mesh 8 get their diffuse files set by hand, the same
    // ones the import table lists for them.
    frulet->SetCustomTexture(folder + "FrutletTexture1.DDS", 0, 0, true);
    frulet->SetCustomTexture(folder + "FrutletTexture1.DDS", 7, 0, true);
    frulet->SetCustomTexture(folder + "FrutletFace1.dds", 8, 0, true);
    // Meshes 1 to 3 are the Skullshroom growths; hidden, they cannot cover the body at the point
    // probed below.
    for (int growth = 1; growth <= 3; ++growth) {
        frulet->SetMeshVisible("FrutletIdle.FBX", growth, false);
    }
    harness.Pass(16);
    harness.Pass(16);

    // The Frulet (0.54 tall at scale 2): its body is drawn, above its head is clear.
    const Rgb body = PixelAt(feet + glm::vec3(0.0f, 0.25f, 0.15f));
    EXPECT_FALSE(Near(body, clearColour, 12)) << "Frulet body " << ToString(body);
    // Channels are in red, green, blue order, so this asks for more green than blue.
    EXPECT_GT(body[1], body[2]) << "green skin " << ToString(body);
    EXPECT_TRUE(Near(PixelAt(feet + glm::vec3(0.0f, 0.75f, 0.0f)), clearColour, 2)) << "above the Frulet";

    // The pot: its rim and its side are drawn, the air above the soil is clear.
    const Rgb side = PixelAt({-2.8f, 1.5f, 0.0f});
    EXPECT_FALSE(Near(side, clearColour, 12)) << "pot side " << ToString(side);
    // A margin of 20 between red and blue keeps a grey or nearly grey pixel from passing.
    EXPECT_GT(side[0], side[2] + 20) << "terracotta " << ToString(side);
    EXPECT_TRUE(Near(PixelAt({3.5f, 2.0f, 0.0f}), clearColour, 2)) << "beside the pot";

    // The building changes its room's pixels: drawn, then hidden.
    std::vector<Rgb> with;
    const glm::vec3 probes[] = {room + glm::vec3(0.0f, 0.3f, 0.0f), room + glm::vec3(0.0f, 0.15f, 0.1f),
                                room + glm::vec3(0.3f, 0.2f, 0.0f)};
    for (const glm::vec3& p : probes) {
        with.push_back(PixelAt(p));
        EXPECT_FALSE(Near(with.back(), clearColour, 12)) << ToString(with.back());
    }
    building->SetDisplayed(false);
    harness.Pass(16);
    int changed = 0;
    for (std::size_t i = 0; i < with.size(); ++i) {
        // Counts a probe as changed when its colour moved by more than the tolerance of 10.
        changed += Near(PixelAt(probes[i]), with[i], 10) ? 0 : 1;
    }
    // Two of three are enough, because what lies behind one probe may happen to look like the
    // building.
    EXPECT_GE(changed, 2) << "the building covers its room";
}

TEST_F(ModelPictures, AnAnimatedFruletMovesBetweenTwoTicksAndAStoppedOneDoesNot)
{
    LookFrom({0.0f, 0.5f, 2.5f}, {0.0f, 0.5f, 0.0f});
    Lamp({0.0f, 3.0f, 3.0f});
    // At scale 2.5 the Frulet is about 0.7 tall, which leaves room around it in the region sampled
    // below.
    Model* frulet = Place(GameModels() + "FrutletUnwrapped/FrutletWalk.FBX", {0.0f, 0.0f, 0.0f}, glm::vec3(2.5f));
    frulet->SetCustomTexture(GameModels() + "FrutletUnwrapped/FrutletTexture1.DDS", 0, 0, true);
    harness.Pass(16);
    // World y goes up while window rows go down, so the corner with the higher y gives the top
    // row.
    const auto [left, top] = Project({-0.8f, 1.5f, 0.0f});
    const auto [right, bottom] = Project({0.8f, -0.1f, 0.0f});
    // Samples every fourth pixel in both directions over a fixed rectangle, so the same index
    // means the same place in each grab.
    const auto grab = [&] {
        std::vector<Rgb> pixels;
        for (int y = top; y <= bottom; y += 4) {
            for (int x = left; x <= right; x += 4) {
                pixels.push_back(ReadPixel(x, y));
            }
        }
        return pixels;
    };
    // Both lists must come from the same rectangle, as they are compared index by index over the
    // length of the first.
    const auto changed = [](const std::vector<Rgb>& a, const std::vector<Rgb>& b) {
        int count = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            count += Near(a[i], b[i], 8) ? 0 : 1;
        }
        return count;
    };
    harness.Pass(16);
    const std::vector<Rgb> first = grab();
    int drawn = 0;
    for (const Rgb& pixel : first) {
        drawn += Near(pixel, clearColour, 2) ? 0 : 1;
    }
    // Makes sure there is something to compare: an empty view would pass the stopped check at the
    // end without showing anything.
    EXPECT_GT(drawn, 50) << "the Frulet is in view";
    // Several passes let the pose move far enough to change more than 20 samples.
    harness.Pass(50);
    harness.Pass(50);
    harness.Pass(50);
    const std::vector<Rgb> later = grab();
    EXPECT_GT(changed(first, later), 20) << "the walk cycle moves the body between ticks";

    frulet->playing = false;
    // One pass after stopping, before the grab, so the reference picture already shows the held
    // pose and not the last moving one.
    harness.Pass(50);
    const std::vector<Rgb> stopped = grab();
    harness.Pass(50);
    harness.Pass(50);
    // Not one sample may change here, while the moving case above had to change more than 20.
    EXPECT_EQ(changed(stopped, grab()), 0) << "a stopped animation holds its pose";
}
