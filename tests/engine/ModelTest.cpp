// Model import with Assimp and the Model component's per-component state:
// real FBX files of Debian's assimp-testmodels package and of the game.

#include <gtest/gtest.h>

#include <assimp/Exporter.hpp>
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <filesystem>
#include <functional>
#include <set>

#include "EngineHarness.h"
#include "core/GameEngine.h"
#include "core/JSONFile.h"
#include "core/JSONWriter.h"
#include "core/Log.h"
#include "core/ResourceManager.h"
#include "render/GraphicsEngine.h"
#include "render/Model.h"
#include "render/ModelManager.h"
#include "scene/Entity.h"
#include "scene/Transform.h"

using namespace Vantric;
using namespace Vantric::Testing;
namespace fs = std::filesystem;

namespace {

// Paths below are built by plain concatenation, so the trailing slash is needed. The same string
// is also passed to GetModel as the root folder: what follows it, less the file name, becomes the
// record's subDirectory, here "FBX/".
const std::string testModels = "/usr/share/assimp/models/";

// A function, so that the folder is looked up inside a running test, after the fixture has built
// its engine. A constant at namespace scope would ask before main starts.
std::string GameModels() { return ResourceManager::GetFolder(8); }

// GoogleTest builds a new fixture for each test. The expectations count on a model manager without
// imports from earlier tests: one test wants exactly one cached model, and others depend on which
// file of a directory was loaded first.
class Models : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The check guards the whole fixture, so tests that read only game files are skipped as
        // well when the package is absent. TearDown still runs after a skip.
        if (!fs::exists(testModels + "FBX/huesitos.fbx")) {
            GTEST_SKIP() << "assimp-testmodels is not installed (scripts/setup.sh installs it)";
        }
        Log::Enable(true);
        // The harness member is constructed before SetUp runs, so clearing here drops what engine
        // start-up may have logged. Tests that search or count log text then see only messages
        // from their own imports.
        Log::ClearText();
    }
    void TearDown() override { Log::Enable(false); }

    // A running engine: GL context, so meshes get their buffers.
    EngineHarness harness;
    // Members are initialised in order of declaration, so this must stay below the harness: the
    // manager is then first requested with the engine already up. The pointer is not owned by the
    // fixture.
    ModelManager* manager = ModelManager::GetInstance();
};

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa". For the log messages searched here, which cannot overlap themselves, this equals
// the number of times each was written.
int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

}  // namespace

TEST_F(Models, AnimatedTestModelsHaveTheirBonesAndSkinning)
{
    ModelData* bones9 = manager->GetModel(testModels + "FBX/huesitos.fbx", testModels);
    ASSERT_NE(bones9, nullptr);
    EXPECT_TRUE(bones9->animated);
    EXPECT_EQ(bones9->boneCount, 9);
    EXPECT_EQ(bones9->boneMap.size(), 9u);
    EXPECT_FLOAT_EQ(bones9->ticksPerSecond, 25.0f);
    // The duration is in ticks, not seconds: 39 ticks at 25 per second play for 1.56 seconds.
    EXPECT_FLOAT_EQ(bones9->duration, 39.0f);
    EXPECT_EQ(bones9->subDirectory, "FBX/");
    ASSERT_EQ(bones9->meshes->size(), 1u);
    const Mesh& mesh = bones9->meshes->front();
    EXPECT_EQ(mesh.VertexCount(), 256u);
    EXPECT_EQ(mesh.faceCount, 120);
    // Three indices for each of the 120 triangles.
    EXPECT_EQ(mesh.IndexCount(), 360u);
    // Bone records run parallel to the vertices, one for each. This is an ASSERT because front()
    // below needs a record to exist.
    ASSERT_EQ(mesh.boneData->size(), mesh.VertexCount());
    EXPECT_NE(mesh.vertexArray, 0u);
    EXPECT_NE(mesh.boneBuffer, 0u);
    // At most four influences per vertex in this file: slots 0..3.
    EXPECT_EQ(mesh.boneData->front().highestSlot, 3);
    // Nine map entries that fill a set of exactly 0 to 8 leave no gap and no index used twice.
    std::set<int> indices;
    for (const auto& [name, bone] : bones9->boneMap) {
        indices.insert(bone.index);
        EXPECT_TRUE(bones9->nodeFlags[name].isBone) << name;
    }
    EXPECT_EQ(indices, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8})) << "indices in order of first appearance";
    // Only a lower bound is checked: a vertex that lost its bones, or a good part of its weight,
    // falls under 0.9, while small rounding losses pass.
    for (const Mesh::BoneRecord& record : *mesh.boneData) {
        float sum = 0.0f;
        for (float w : record.weights) {
            sum += w;
        }
        EXPECT_GT(sum, 0.9f);
    }

    // A second animated file of the same directory takes the first one's
    // meshes (the cache key is the directory) but registers its own bones.
    ModelData* bones14 = manager->GetModel(testModels + "FBX/animation_with_skeleton.fbx", testModels);
    ASSERT_NE(bones14, nullptr);
    EXPECT_EQ(bones14->boneCount, 14);
    // Both records point at the same list, so this compares addresses, not contents. The bone map
    // and the count remain separate for each file.
    EXPECT_EQ(bones14->meshes, bones9->meshes);
}

// Here the skeleton file is the first of its directory to load, so the mesh list is its own. Had
// huesitos.fbx been loaded before it, the record would point at that file's 256 vertices instead
// of these 4224.
TEST_F(Models, SkeletonWithSixInfluencesPerVertex)
{
    ModelData* bones14 = manager->GetModel(testModels + "FBX/animation_with_skeleton.fbx", testModels);
    ASSERT_NE(bones14, nullptr);
    EXPECT_TRUE(bones14->animated);
    EXPECT_EQ(bones14->boneCount, 14);
    EXPECT_FLOAT_EQ(bones14->ticksPerSecond, 24.0f);
    EXPECT_FLOAT_EQ(bones14->duration, 20.0f);
    ASSERT_EQ(bones14->meshes->size(), 1u);
    EXPECT_EQ(bones14->meshes->front().VertexCount(), 4224u);
    EXPECT_EQ(bones14->meshes->front().boneData->front().highestSlot, 5) << "six influences: slots 0..5";
    // Six influences fit into the twelve slots of a bone record, so nothing is cut off.
    EXPECT_EQ(bones14->droppedWeights, 0);
}

TEST_F(Models, AnimatedFilesOfOneDirectoryShareTheFirstFilesMeshes)
{
    const std::string folder = GameModels();
    ModelData* walk = manager->GetModel(folder + "FrutletUnwrapped/FrutletWalk.FBX", folder);
    ModelData* idle = manager->GetModel(folder + "FrutletUnwrapped/FrutletIdle.FBX", folder);
    ASSERT_NE(walk, nullptr);
    ASSERT_NE(idle, nullptr);
    EXPECT_NE(walk, idle);
    EXPECT_EQ(walk->meshes, idle->meshes) << "one mesh list for the directory";
    // For animated files the cache key is the sub-directory with its trailing slash, and the
    // record points straight at the cached list. at() throws when the key is absent, which also
    // fails the test.
    EXPECT_EQ(walk->meshes, &manager->meshCache.at("FrutletUnwrapped/"));
    EXPECT_EQ(walk->meshes->size(), 9u);
    EXPECT_EQ(walk->boneCount, 9);
    EXPECT_EQ(idle->boneCount, 9) << "the second file registers its bones without new meshes";
    // The shared meshes carry bone ids in their vertex records. A bone must therefore have the
    // same index in both files, or the idle animation would move vertices with the wrong bone.
    for (const auto& [name, bone] : walk->boneMap) {
        EXPECT_EQ(idle->boneMap.at(name).index, bone.index) << name;
    }
    // Every mesh of the Frulet is called "Frulet": names are made unique.
    EXPECT_EQ((*walk->meshes)[0].name, "Frulet");
    EXPECT_EQ((*walk->meshes)[1].name, "Frulet <1>");
    EXPECT_EQ((*walk->meshes)[8].name, "Frulet <8>");
    // The same file name is served from the cache without a new import.
    EXPECT_EQ(manager->GetModel(folder + "FrutletUnwrapped/FrutletWalk.FBX", folder), walk);
    // Material textures are loaded relative to the file's directory.
    EXPECT_FALSE(walk->materialTextures.empty());
    for (const auto& [path, texture] : walk->materialTextures) {
        EXPECT_NE(texture.glId, 0u) << path;
    }
    EXPECT_EQ(Count(Log::Text(), "Model texture load failed."), 0) << Log::Text();
}

TEST_F(Models, StaticFilesAreImportedAgainWithPreTransformedVertices)
{
    const std::string path = testModels + "FBX/cubes_with_mirroring_and_pivot.fbx";
    ModelData* spider = manager->GetModel(path, testModels);
    ASSERT_NE(spider, nullptr);
    EXPECT_FALSE(spider->animated);
    EXPECT_EQ(spider->boneCount, 0);
    // Because this key includes the file name, static files of one directory do not share meshes:
    // spider.fbx, loaded further down from the same folder, gets its own list.
    EXPECT_EQ(&manager->meshCache.at("FBX/cubes_with_mirroring_and_pivot.fbx"), spider->meshes)
        << "static key: sub-directory + file name";

    Assimp::Importer raw;
    const aiScene* hierarchy = raw.ReadFile(path, aiProcess_Triangulate | aiProcess_FlipUVs | aiProcess_CalcTangentSpace);
    ASSERT_NE(hierarchy, nullptr);
    // The lambda calls itself, so it needs a named std::function to capture. It counts levels
    // below the node: a leaf gives 0, a root whose children are all leaves gives 1.
    std::function<int(const aiNode*)> depth = [&](const aiNode* node) {
        int deepest = 0;
        for (unsigned i = 0; i < node->mNumChildren; ++i) {
            deepest = std::max(deepest, 1 + depth(node->mChildren[i]));
        }
        return deepest;
    };
    EXPECT_GE(depth(hierarchy->mRootNode), 5) << "the file itself has a deep node hierarchy";
    EXPECT_EQ(hierarchy->mNumMeshes, 4u);
    const aiMesh* rawFirst = hierarchy->mMeshes[0];
    // Copied by value because the importer owns its scene and frees it at the next ReadFile. After
    // the second import below, hierarchy and rawFirst point to freed memory and must not be used.
    const aiVector3D rawVertex = rawFirst->mVertices[0];

    // In the record the hierarchy is flattened: no node below the root's children.
    std::function<int(const NodeData&)> recordDepth = [&](const NodeData& node) {
        int deepest = 0;
        for (const NodeData& child : node.children) {
            deepest = std::max(deepest, 1 + recordDepth(child));
        }
        return deepest;
    };
    EXPECT_LE(recordDepth(spider->rootNode), 1);

    // The vertices carry the node transforms: equal to Assimp's own pre-transformed import.
    const aiScene* flat = raw.ReadFile(path, aiProcess_Triangulate | aiProcess_FlipUVs | aiProcess_CalcTangentSpace |
                                                 aiProcess_PreTransformVertices);
    ASSERT_NE(flat, nullptr);
    ASSERT_EQ(spider->meshes->size(), flat->mNumMeshes);
    std::size_t vertices = 0;
    for (const Mesh& mesh : *spider->meshes) {
        vertices += mesh.VertexCount();
    }
    std::size_t flatVertices = 0;
    bool found = false;
    for (unsigned m = 0; m < flat->mNumMeshes; ++m) {
        flatVertices += flat->mMeshes[m]->mNumVertices;
    }
    EXPECT_EQ(vertices, flatVertices);
    // Looks for one pair of meshes whose first vertices agree exactly, without assuming that both
    // lists have the same order. Once a pair is found the inner loop no longer runs, so the result
    // cannot be overwritten.
    for (const Mesh& mesh : *spider->meshes) {
        for (unsigned m = 0; m < flat->mNumMeshes && !found; ++m) {
            const aiVector3D& v = flat->mMeshes[m]->mVertices[0];
            const Mesh::Vertex& ours = mesh.vertices->front();
            found = ours.position[0] == v.x && ours.position[1] == v.y && ours.position[2] == v.z;
        }
    }
    EXPECT_TRUE(found);
    const Mesh::Vertex& ours = (*spider->meshes)[0].vertices->front();
    // True as soon as one coordinate differs from the untransformed import, which shows that the
    // node transform was really applied.
    EXPECT_FALSE(ours.position[0] == rawVertex.x && ours.position[1] == rawVertex.y && ours.position[2] == rawVertex.z)
        << "the first vertex moved by its node's transform";

    // Pre-transformed meshes of one material are joined: 19 meshes become 4.
    ModelData* joined = manager->GetModel(testModels + "FBX/spider.fbx", testModels);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(joined->meshes->size(), 4u);

    // A game file: one mesh per material, in material order.
    ModelData* shroom = manager->GetModel(GameModels() + "Mushroom/SM_SkullshroomMain.FBX", GameModels());
    ASSERT_NE(shroom, nullptr);
    EXPECT_EQ(shroom->meshes->size(), 12u);
    EXPECT_EQ((*shroom->meshes)[1].name, "Skullshroom <1>");
}

TEST_F(Models, TwoComponentsShareOneImportButNotMeshVisibilityOrTextures)
{
    const std::string path = GameModels() + "FrutletUnwrapped/FrutletWalk.FBX";
    auto first = std::make_shared<Entity>("first", false);
    first->AddComponent<Transform>(false);
    Model* a = first->AddComponent<Model>(path);
    auto second = std::make_shared<Entity>("second", false);
    second->AddComponent<Transform>(false);
    Model* b = second->AddComponent<Model>(path);

    ASSERT_TRUE(a->loaded);
    ASSERT_NE(a->CurrentType(), nullptr);
    EXPECT_EQ(a->CurrentType()->data, b->CurrentType()->data) << "one import";
    EXPECT_EQ(manager->models.size(), 1u);
    // Each component has its own Mesh entries, but they name the same GL vertex array: the
    // geometry is on the graphics card once.
    EXPECT_EQ(a->CurrentType()->meshes[2].vertexArray, b->CurrentType()->meshes[2].vertexArray);

    // The type is looked up by the bare file name, although the component was created with the
    // full path.
    a->SetMeshVisible("FrutletWalk.FBX", 2, false);
    EXPECT_FALSE(a->CurrentType()->meshes[2].visible);
    EXPECT_TRUE(b->CurrentType()->meshes[2].visible) << "visibility is per component";
    EXPECT_TRUE((*a->CurrentType()->data->meshes)[2].visible) << "the cache is untouched";
    a->SetMeshVisible("FrutletWalk.FBX", 99, false);  // ignored
    a->SetMeshVisible("NotLoaded.FBX", 0, false);     // ignored

    // Custom textures are per component too; kind 1 goes between kinds 0 and 2.
    const std::string image = GameModels() + "FrutletUnwrapped/FrutletFace3.dds";
    // Kind 2 is added before kind 1 on purpose. Simply appending would give the order 2, 1, so the
    // sorted check below passes only if each texture is inserted at its kind's place.
    a->SetCustomTexture(GameModels() + "FrutletUnwrapped/FrutletTexture2.DDS", 0, 2, true);
    a->SetCustomTexture(image, 0, 1, true);
    const auto& textures = a->CurrentType()->meshes[0].textures;
    ASSERT_GE(textures.size(), 3u);
    std::vector<int> kinds;
    for (const Texture& texture : textures) {
        kinds.push_back(texture.kind);
    }
    EXPECT_TRUE(std::is_sorted(kinds.begin(), kinds.end())) << "kinds 0, 1, 2 in order";
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), 1), 1);
    EXPECT_NE(b->CurrentType()->meshes[0].textures.size(), textures.size());
    ASSERT_EQ(a->CurrentType()->customTextures.size(), 2u);
    // Unlike the mesh's texture list, customTextures keeps the order of the calls, so the second
    // call is at index 1. Its path is stored relative to the game's model folder.
    EXPECT_EQ(a->CurrentType()->customTextures[1].path, "FrutletUnwrapped/FrutletFace3.dds");

    // Hidden components leave the draw lists; shown again they return.
    GraphicsEngine* graphics = GraphicsEngine::GetInstance();
    // The size is taken as a baseline, so the checks don't depend on what else is registered; the
    // second component is in the list too.
    const std::size_t lit = graphics->LitDraw.Size();
    a->SetDisplayed(false);
    EXPECT_EQ(graphics->LitDraw.Size(), lit - 1);
    // Hiding twice must remove the model only once; a second removal would bring the count to lit
    // - 2.
    a->SetDisplayed(false);
    EXPECT_EQ(graphics->LitDraw.Size(), lit - 1);
    a->SetDisplayed(true);
    EXPECT_EQ(graphics->LitDraw.Size(), lit);
    // A displayed model moves between lists with its draw type: it leaves the lit list for the
    // solid colour one, leaves that for the cube map type, and comes back to the lit list at the
    // end.
    a->SetDrawType(Model::SolidColour);
    EXPECT_EQ(graphics->LitDraw.Size(), lit - 1);
    EXPECT_EQ(graphics->SolidColorDraw.Size(), 1u);
    a->SetDrawType(Model::CubeMap);
    EXPECT_EQ(graphics->SolidColorDraw.Size(), 0u);
    a->SetDrawType(Model::Lighting);
    EXPECT_EQ(graphics->LitDraw.Size(), lit);
}

TEST_F(Models, JsonInBothFormsAndTheRoundTrip)
{
    auto entity = std::make_shared<Entity>("frulet", false);
    entity->AddComponent<Transform>(false);
    Model* model = entity->AddComponent<Model>();
    // In a raw string both backslashes reach the parser, which reads them as one escaped
    // backslash. The file name is therefore cut from a path with Windows separators.
    auto single = ParseJSONString(R"({"ModelPath":1,"ModelFile":"Mushroom\\SM_SkullshroomMain.FBX",
        "LoadModelFileTex":true,"Color":[1,0.5,0.25,1],"Shader":0,
        "CustomTex":[{"TexPath":"Mushroom\\Mushroomspoisonface.dds","TexMeshIndex":1,"TexType":0}],
        "MeshSettings":[{"DrawOnStartup":true},{"DrawOnStartup":false}]})");
    model->Deserialize(single->Root());
    ASSERT_NE(model->CurrentType(), nullptr);
    EXPECT_EQ(model->currentFileName, "SM_SkullshroomMain.FBX");
    // MeshSettings entries apply by position: the second one hides mesh 1. Mesh 2 has no entry and
    // stays visible.
    EXPECT_FALSE(model->CurrentType()->meshes[1].visible);
    EXPECT_TRUE(model->CurrentType()->meshes[2].visible);
    EXPECT_FALSE(model->castShadow) << "absent CastShadow";
    EXPECT_FLOAT_EQ(model->emissiveIntensity, 1.0f);
    EXPECT_FLOAT_EQ(model->color[2], 0.25f);
    ASSERT_EQ(model->CurrentType()->customTextures.size(), 1u);
    EXPECT_TRUE(model->CurrentType()->customTextures[0].active) << "absent TexActive means active";

    auto other = std::make_shared<Entity>("frulet2", false);
    Model* typed = other->AddComponent<Model>();
    auto list = ParseJSONString(R"({"ModelTypes":[
        {"ModelPath":1,"ModelFile":"FrutletUnwrapped\\FrutletIdle.FBX","LoadModelFileTex":true,"Shader":0,"AnimLoop":true},
        {"ModelPath":1,"ModelFile":"FrutletUnwrapped\\FrutletWalk.FBX","LoadModelFileTex":false,"Shader":0,"AnimLoop":false}],
        "CastShadow":true,"EmissiveIntensity":2.5})");
    typed->Deserialize(list->Root());
    EXPECT_EQ(typed->modelTypes.size(), 2u);
    EXPECT_EQ(typed->currentFileName, "FrutletWalk.FBX") << "the last type is current";
    EXPECT_TRUE(typed->modelTypes.at("FrutletIdle.FBX").loop);
    // The flag belongs to the type, not to the shared import: both files use one directory's
    // meshes, yet only FrutletWalk.FBX comes without textures.
    EXPECT_TRUE(typed->CurrentType()->meshes[0].textures.empty()) << "LoadModelFileTex false";
    EXPECT_FALSE(typed->modelTypes.at("FrutletIdle.FBX").meshes[0].textures.empty());
    EXPECT_TRUE(typed->castShadow);
    EXPECT_FLOAT_EQ(typed->emissiveIntensity, 2.5f);

    auto writer = CreateJSONWriter();
    (*writer)->StartObject();
    // Serialize writes its keys into an object that the caller has already opened, and leaves
    // closing it to the caller.
    typed->Serialize(**writer);
    (*writer)->EndObject();
    const std::string text = writer->Text();
    EXPECT_NE(text.find(R"("ModelFile":"FrutletUnwrapped\\FrutletIdle.FBX")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("AnimLoop":true)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("CastShadow":true)"), std::string::npos) << text;

    auto copy = std::make_shared<Entity>("copy", false);
    Model* reread = copy->AddComponent<Model>();
    // The temporary document lives until the end of the full statement, so it outlasts the
    // Deserialize call that reads from it.
    reread->Deserialize(ParseJSONString(text)->Root());
    // The last type read becomes current, so this also requires the writer to put FrutletWalk.FBX
    // after FrutletIdle.FBX.
    EXPECT_EQ(reread->currentFileName, "FrutletWalk.FBX");
    EXPECT_EQ(reread->modelTypes.size(), 2u);
    EXPECT_TRUE(reread->modelTypes.at("FrutletIdle.FBX").loop);
}

TEST_F(Models, EmissiveTexturesFollowTheSwitch)
{
    auto entity = std::make_shared<Entity>("frulet", false);
    Model* model = entity->AddComponent<Model>(GameModels() + "FrutletUnwrapped/FrutletWalk.FBX");
    model->SetCustomTexture(GameModels() + "FrutletUnwrapped/FrutletGlow.dds", 0, 4, false);
    // Returns false both when the kind 4 texture is inactive and when there is none. The
    // EXPECT_TRUE after switching on is what proves that the texture is present.
    auto emissive = [&] {
        for (const Texture& t : model->CurrentType()->meshes[0].textures) {
            if (t.kind == 4) {
                return t.active;
            }
        }
        return false;
    };
    EXPECT_FALSE(emissive());
    model->SetEmissiveActive(true);
    EXPECT_TRUE(emissive());
    // The active flag is held twice, in the mesh's texture list and in the custom texture entry;
    // the switch has to change both.
    EXPECT_TRUE(model->CurrentType()->customTextures[0].active);
    model->SetEmissiveActive(false);
    EXPECT_FALSE(emissive());
}

TEST_F(Models, AVertexWithThirteenInfluencesKeepsTwelveAndReportsOnce)
{
    // Derived from the package's skeleton file: vertex 0 of its mesh is given
    // a weight from each of 13 bones, then the scene is written as (ASCII) FBX.
    Assimp::Importer source;
    const aiScene* read = source.ReadFile(testModels + "FBX/animation_with_skeleton.fbx", 0);
    ASSERT_NE(read, nullptr);
    // Ownership passes from the importer to this test, which may now edit the scene and must
    // delete it. The pointer read refers to the same scene.
    aiScene* scene = source.GetOrphanedScene();
    aiMesh* mesh = scene->mMeshes[0];
    ASSERT_GE(mesh->mNumBones, 13u);
    // Every bone first loses its old weight on vertex 0, then the first 13 bones get 1/13 each.
    // That leaves exactly 13 influences summing to 1, one more than the twelve slots. The new
    // array has one spare element for the added weight and comes from new[], because the scene's
    // destructor releases it with delete[].
    for (unsigned b = 0; b < mesh->mNumBones; ++b) {
        aiBone* bone = mesh->mBones[b];
        auto* weights = new aiVertexWeight[bone->mNumWeights + 1];
        unsigned kept = 0;
        for (unsigned w = 0; w < bone->mNumWeights; ++w) {
            if (bone->mWeights[w].mVertexId != 0) {
                weights[kept++] = bone->mWeights[w];
            }
        }
        if (b < 13) {
            weights[kept++] = aiVertexWeight(0, 1.0f / 13.0f);
        }
        delete[] bone->mWeights;
        bone->mWeights = weights;
        bone->mNumWeights = kept;
    }
    // The process id keeps test runs at the same time from writing into each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("vantric_influences_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string file = (dir / "Thirteen.fbx").string();
    Assimp::Exporter exporter;
    const aiReturn written = exporter.Export(scene, "fbxa", file);
    // Deleted before the ASSERT, which returns from the test on failure and would otherwise leak
    // the scene.
    delete scene;
    ASSERT_EQ(written, aiReturn_SUCCESS) << exporter.GetErrorString();

    Log::ClearText();
    ModelData* data = manager->GetModel(file, dir.string() + "/");
    // The import is complete and the record is in memory, so the files can go now, before an
    // ASSERT could leave them behind.
    fs::remove_all(dir);
    ASSERT_NE(data, nullptr) << Log::Text();
    ASSERT_TRUE(data->animated);
    EXPECT_EQ(data->droppedWeights, 1) << "one weight over the twelve slots";
    EXPECT_EQ(Count(Log::Text(), "Exceeded number of bone weights for this vertex..."), 1) << Log::Text();
    int full = 0;
    // Searches all records instead of a fixed index, since the vertex numbering after export and
    // import is not assumed to match the source.
    for (const Mesh& m : *data->meshes) {
        for (const Mesh::BoneRecord& record : *m.boneData) {
            int used = 0;
            for (float w : record.weights) {
                // A weight of zero marks an unused slot.
                used += w != 0.0f ? 1 : 0;
            }
            EXPECT_LE(used, 12);
            if (used == 12) {
                ++full;
                std::set<int> ids(record.ids, record.ids + 12);
                EXPECT_EQ(ids.size(), 12u) << "twelve different bones kept";
                EXPECT_EQ(record.highestSlot, 11);
            }
        }
    }
    // Without this, the checks inside the loop could pass by never meeting a full record.
    EXPECT_GE(full, 1);
}

TEST_F(Models, FailedImportsReportAndDrawNothing)
{
    auto entity = std::make_shared<Entity>("broken", false);
    Model* model = entity->AddComponent<Model>(GameModels() + "Nowhere/Missing.FBX");
    EXPECT_NE(Log::Text().find("Assimp model loading failed: "), std::string::npos);
    // A failed import still leaves a current type, with null data and no meshes. Code that uses
    // CurrentType() must therefore check data separately.
    ASSERT_NE(model->CurrentType(), nullptr);
    EXPECT_EQ(model->CurrentType()->data, nullptr);
    EXPECT_TRUE(model->CurrentType()->meshes.empty());
    harness.Pass(16);  // draws nothing, does not crash
}

TEST_F(Models, EngineSphereIsImported)
{
    const std::string folder = ResourceManager::GetFolder(7);
    auto entity = std::make_shared<Entity>("sphere", false);
    Model* model = entity->AddComponent<Model>(folder + "sphere.obj");
    ASSERT_NE(model->CurrentType(), nullptr);
    EXPECT_FALSE(model->CurrentType()->gameModel);
    ASSERT_NE(model->CurrentType()->data, nullptr);
    EXPECT_EQ(model->CurrentType()->meshes.size(), 1u);
    float radius = 0.0f;
    for (const Mesh::Vertex& v : *model->CurrentType()->meshes[0].vertices) {
        radius = std::max(radius, std::sqrt(v.position[0] * v.position[0] + v.position[1] * v.position[1] +
                                            v.position[2] * v.position[2]));
    }
    // The largest distance from the origin is 1 within 0.0001: no vertex lies outside the unit
    // sphere and at least one reaches it.
    EXPECT_NEAR(radius, 1.0f, 1e-4f);
}
