#pragma once
// Imports model files with Assimp, builds their GPU meshes, loads their
// material textures and caches all of it per file name, so that any number
// of Model components share one import. Animated files of one directory
// share one set of meshes (the directory is the mesh cache key).

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/vec3.hpp>

#include "core/ISystem.h"
#include "core/Matrix4.h"
#include "core/Texture.h"

struct aiMesh;
struct aiNode;
struct aiScene;
namespace Assimp {
class Importer;
}

namespace Vantric {

// One GPU mesh. The geometry lives in shared read-only buffers, so the
// per-component copies a Model keeps cost little; visibility and textures
// are per copy.
struct Mesh {
    // 80 bytes, each vector in its own 16-byte slot.
    struct Vertex {
        float position[4];
        float normal[4];
        float texCoord[4];
        float tangent[4];
        float bitangent[4];
    };
    static_assert(sizeof(Vertex) == 80);

    // 100 bytes: 12 ids, 12 weights, the mesh's highest used slot.
    struct BoneRecord {
        int ids[12];
        float weights[12];
        int highestSlot;
    };
    static_assert(sizeof(BoneRecord) == 100);

    unsigned vertexArray = 0, vertexBuffer = 0, indexBuffer = 0, boneBuffer = 0;
    std::shared_ptr<const std::vector<Vertex>> vertices;
    std::shared_ptr<const std::vector<unsigned>> indices;
    std::shared_ptr<const std::vector<BoneRecord>> boneData;
    std::vector<Texture> textures;
    std::string name;
    bool drawOnStartup = true;
    bool visible = true;
    int faceCount = 0;
    // A sphere around the rest pose in model space; radius 0 means unknown.
    glm::vec3 boundsCentre{0.0f};
    float boundsRadius = 0.0f;

    // Coarser versions for drawing the mesh small, finest first: clustered
    // index lists over the same vertices, kept after the full list in the
    // index buffer.
    struct Detail {
        int firstIndex = 0;
        int indexCount = 0;
        float cellSize = 0.0f;  // model units
    };
    std::vector<Detail> coarser;
    std::shared_ptr<const std::vector<unsigned>> coarserIndices;
    // A coarse level is used while its cells cover no more than this many
    // pixels of the scene target.
    static constexpr float maxCellPixels = 1.5f;

    struct IndexRange {
        int firstIndex = 0;
        int indexCount = 0;
    };
    // The coarsest level that looks the same where one model unit covers
    // `pixelsPerUnit` pixels; the full list when none does.
    IndexRange RangeFor(float pixelsPerUnit) const;
    // Builds `coarser` from the vertices and full indices.
    void BuildCoarserLevels();

    std::size_t IndexCount() const { return indices ? indices->size() : 0; }
    std::size_t VertexCount() const { return vertices ? vertices->size() : 0; }
};

struct BoneInfo {
    int index = 0;
    Matrix4 offset;  // row-major, mesh space to bone space
};

struct VectorKey {
    double time = 0.0;
    glm::vec3 value{0.0f};
};

struct QuaternionKey {
    double time = 0.0;
    float w = 1.0f, x = 0.0f, y = 0.0f, z = 0.0f;
};

struct AnimationChannel {
    std::vector<VectorKey> positions;
    std::vector<QuaternionKey> rotations;
    std::vector<VectorKey> scalings;
};

struct NodeData {
    std::string name;
    Matrix4 transform;  // row-major, local
    std::vector<NodeData> children;
};

struct NodeFlags {
    bool hasChannel = false;
    bool isBone = false;
};

// One imported file.
struct ModelData {
    std::string fileName;
    std::string fullPath;
    std::string subDirectory;
    std::vector<Mesh>* meshes = nullptr;  // an entry of the manager's mesh cache
    std::unordered_map<std::string, Texture> materialTextures;
    bool animated = false;
    float ticksPerSecond = 0.0f;
    float duration = 0.0f;  // ticks
    Matrix4 globalInverse;
    int boneCount = 0;
    std::unordered_map<std::string, BoneInfo> boneMap;
    NodeData rootNode;
    bool hasRootNode = false;
    std::unordered_map<std::string, AnimationChannel> channels;
    std::unordered_map<std::string, NodeFlags> nodeFlags;
    // Weights dropped because their vertex had 12 already (reported once per mesh).
    int droppedWeights = 0;
};

class ModelManager : public ISystem<ModelManager> {
public:
    static constexpr int maxBones = 50;
    static constexpr int maxInfluences = 12;

    ModelManager();
    ~ModelManager() override;

    bool Init() override { return true; }
    void Update() override {}
    void FixedUpdate(float) override {}
    // Frees the importer's last scene.
    void Free() override;

    // The cached record of the file name, or a fresh import; null on failure.
    ModelData* GetModel(const std::string& path, const std::string& folder);
    // Every imported mesh, by file, shown by a model or not.
    const std::unordered_map<std::string, std::vector<Mesh>>& LoadedMeshes() const { return meshCache; }
    ModelData* ImportModel(const std::string& path, const std::string& folder);
    // A GL texture id for an image file, cached by path (also when decoding failed).
    unsigned LoadTextureFile(const std::string& fullPath);
    // The engine's plain white texture ("white.dds" through the resource
    // manager's cache): the diffuse of meshes that have none.
    unsigned WhiteTexture();

    // The bone uniform locations of a program, looked up once ("gBones[%d]").
    // The depth program has its own table; the lit table is kept per program
    // (lighting and solid colour programs need not agree on locations).
    const std::vector<int>& BoneLocations(bool depthProgram, unsigned programId);

    std::unique_ptr<Assimp::Importer> importer;
    std::unordered_map<std::string, std::unique_ptr<ModelData>> models;
    std::unordered_map<std::string, std::vector<Mesh>> meshCache;
    std::vector<int> depthBoneLocations;
    std::unordered_map<unsigned, std::vector<int>> litBoneLocations;
    std::unordered_map<std::string, unsigned> textureCache;
    unsigned whiteTexture = 0;

    // Model files beyond this are refused before the importer sees them.
    static constexpr std::uintmax_t maxModelFileBytes = 64ULL << 20;
    // A damaged file can make the importer abort or ask for gigabytes: a
    // model that is not one of the shipped ones (by content hash, listed in
    // Models/shipped-models.txt) is first imported in a child process with
    // this much memory and time.
    static constexpr std::size_t probeMemoryBudget = 1ULL << 30;
    static constexpr unsigned probeTimeoutMs = 30000;
    // FNV-1a, 64 bits: the content hash of the shipped-models list.
    static std::uint64_t ContentHash(const std::string& bytes);
    static std::string ShippedModelsList();

private:
    // Empty when the path is a regular file of an accepted size, else why not.
    static std::string CheckModelFile(const std::string& path);
    const aiScene* ReadScene(const std::string& path, unsigned flags);
    // Empty when the file may be imported in this process, else why not.
    std::string ProbeUnknownModel(const std::string& path, unsigned flags);
    // Hashes of files that went through the probe in this run.
    std::unordered_set<std::uint64_t> probedModels;
    void ProcessNode(ModelData& data, const aiScene* scene, const aiNode* node, NodeData* parent,
                     std::vector<Mesh>* target, bool buildMeshes);
    Mesh ProcessMesh(ModelData& data, const aiScene* scene, const aiMesh* mesh, bool animated);
    void RegisterBones(ModelData& data, const aiMesh* mesh, std::vector<Mesh::BoneRecord>* records);
    void LoadMaterialTextures(ModelData& data, const aiScene* scene, const aiMesh* mesh, Mesh& out);
    static void SetUpMesh(Mesh& mesh);
    std::string UniqueMeshName(const std::string& name);
    std::vector<std::string> meshNamesOfCurrentImport;
};

}  // namespace Vantric
