/*
 * Imports 3D model files through Assimp into engine records and GPU buffers, and keeps them cached
 * for later requests. A lookup by file name comes first; on a miss the file is size-checked, tried
 * out in a child process when its content hash is unknown, then read, walked node by node into
 * meshes, bones and animation keys, and stored. Meshes and textures have caches of their own that
 * outlast a single import, while the list of mesh names is restarted for each one. GL work is
 * skipped when no GL functions are loaded, so the CPU side of an import still runs without a
 * context.
 */
#include "render/ModelManager.h"

#include <GL/glew.h>
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <filesystem>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "core/DiskFile.h"
#include "core/Log.h"
#include "core/ImageDecoder.h"
#include "core/ResourceManager.h"
#include "platform/ChildProcess.h"
#include "render/MeshSimplifier.h"
#include "scene/EditorLists.h"

namespace Vantric {

namespace {

Matrix4 ToMatrix(const aiMatrix4x4& m)
{
    // Assimp's matrices are row-major, as ours.
    Matrix4 out;
    // A translation of (5, 6, 7) sits in a4, b4 and c4, and so lands at elements 3, 7 and 11.
    out.m = {m.a1, m.a2, m.a3, m.a4, m.b1, m.b2, m.b3, m.b4, m.c1, m.c2, m.c3, m.c4, m.d1, m.d2, m.d3, m.d4};
    return out;
}

std::string Lower(std::string text)
{
    // Works byte by byte, so the length never changes; ImportModel relies on that when it cuts the
    // folder's length off the unlowered path. The unsigned char parameter keeps bytes above 127
    // from reaching tolower as negative values.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// GLEW's function pointers stay null until it is initialised with a context, which makes this one
// a test for usable GL.
bool HasGL() { return glGenVertexArrays != nullptr; }

}  // namespace

ModelManager::ModelManager()
    : ISystem({.init = 0, .update = {}, .fixedUpdate = {}, .free = 0}), importer(std::make_unique<Assimp::Importer>())
{
}

// Defined here, where Assimp::Importer is a complete type, as destroying a unique_ptr to it
// requires.
ModelManager::~ModelManager() = default;

// Releases only the importer's scene. The model records hold copies of what they need from it and
// stay as they are.
void ModelManager::Free()
{
    if (importer) {
        importer->FreeScene();
    }
}

// The key is the bare file name, so a second path ending in the same name gets the record already
// loaded, and `folder` matters only on the first import. A failed import stores nothing: it
// returns null, and the next call tries again.
ModelData* ModelManager::GetModel(const std::string& path, const std::string& folder)
{
    if (auto it = models.find(ResourceManager::FileName(path)); it != models.end()) {
        return it->second.get();
    }
    return ImportModel(path, folder);
}

// The suffix is the number of names so far that begin with `name`, but it is added only when the
// exact name is taken. Three meshes called "Arm" become "Arm", "Arm <1>" and "Arm <2>"; if "Arm"
// and "Armor" came first, the next "Arm" becomes "Arm <2>", because both earlier names count.
std::string ModelManager::UniqueMeshName(const std::string& name)
{
    int same = 0;
    bool exists = false;
    for (const std::string& existing : meshNamesOfCurrentImport) {
        exists = exists || existing == name;
        if (existing.compare(0, name.size(), name) == 0) {
            ++same;
        }
    }
    std::string unique = exists ? name + " <" + std::to_string(same) + ">" : name;
    meshNamesOfCurrentImport.push_back(unique);
    return unique;
}

std::string ModelManager::CheckModelFile(const std::string& path)
{
    std::error_code error;
    // The error_code overloads report failure without throwing. A path that does not exist gets a
    // status that is not a regular file, and a failed size query yields the largest uintmax_t, so
    // both end in a refusal.
    const auto status = std::filesystem::status(path, error);
    if (!std::filesystem::is_regular_file(status)) {
        return "\"" + path + "\" is not a readable file";
    }
    if (std::filesystem::file_size(path, error) > maxModelFileBytes) {
        return "\"" + path + "\" is larger than " + std::to_string(maxModelFileBytes) + " bytes";
    }
    return {};
}

// 64-bit FNV-1a: xor first, then multiply modulo 2^64. The shipped list holds results of this same
// function, so changing it would make each shipped model count as unknown.
std::uint64_t ModelManager::ContentHash(const std::string& bytes)
{
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char byte : bytes) {
        // Without the cast a byte above 127 would be sign-extended where char is signed, flipping
        // the upper bits and giving another hash on such platforms.
        hash ^= static_cast<unsigned char>(byte);
        hash *= 1099511628211ULL;
    }
    return hash;
}

std::string ModelManager::ShippedModelsList()
{
    return ResourceManager::GetFolder(ResourceFolder::EngineModels) + "../shipped-models.txt";
}

namespace {

// The hashes of the shipped models' list: "<16 hex digits> <path>" lines.
const std::unordered_set<std::uint64_t>& ShippedModelHashes()
{
    // Read once, at the first call; later edits to the list are not seen in this run. If the list
    // cannot be opened the set is empty, and every model then goes through the test run.
    static const std::unordered_set<std::uint64_t> hashes = [] {
        std::unordered_set<std::uint64_t> read;
        std::ifstream list(ModelManager::ShippedModelsList());
        std::string line;
        while (std::getline(list, line)) {
            std::istringstream fields(line);
            std::string hex;
            // Only the first field counts; lines where it is not 16 characters long, blank ones
            // included, are skipped.
            if (fields >> hex && hex.size() == 16) {
                read.insert(std::stoull(hex, nullptr, 16));
            }
        }
        return read;
    }();
    return hashes;
}

// True when the importer reads the file as ImportModel does.
bool ImportsCleanly(const std::string& path, unsigned flags)
{
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(path, flags);
    const auto usable = [](const aiScene* read) {
        return read != nullptr && (read->mFlags & AI_SCENE_FLAGS_INCOMPLETE) == 0 && read->mRootNode != nullptr;
    };
    if (!usable(scene)) {
        return false;
    }
    // A still model is read a second time with its transforms baked in, as ImportModel does, so
    // that this step is exercised as well. The two functions have to change together, or the trial
    // would no longer cover the real import.
    if (scene->mNumAnimations == 0 || scene->mAnimations == nullptr) {
        return usable(importer.ReadFile(path, flags | aiProcess_PreTransformVertices));
    }
    return true;
}

}  // namespace

// Returns an empty string when the import may go ahead, otherwise the reason for refusing. The
// decision rests on the file's bytes and not on its path, so a renamed or moved copy of a known
// model is not tried again.
std::string ModelManager::ProbeUnknownModel(const std::string& path, unsigned flags)
{
    std::string bytes;
    if (const std::string failure = DiskFile::ReadAll(path, static_cast<long long>(maxModelFileBytes), bytes); !failure.empty()) {
        return failure;
    }
    const std::uint64_t hash = ContentHash(bytes);
    if (ShippedModelHashes().contains(hash) || probedModels.contains(hash)) {
        return {};
    }
    // The import runs in a child process under a memory and a time limit, so a crash, a hang or a
    // runaway allocation ends the child and not this process. Exit code 3 marks an import that
    // finished without a usable scene.
    const Platform::ChildOutcome outcome = Platform::RunInChild(
        [&path, flags] { return ImportsCleanly(path, flags) ? 0 : 3; }, probeMemoryBudget, probeTimeoutMs);
    if (!outcome.Succeeded()) {
        return "the importer failed on it in a test run (" + outcome.Describe() + ")";
    }
    // Only successes are remembered; a file that failed, perhaps just by running out of time, gets
    // another trial at the next request.
    probedModels.insert(hash);
    return {};
}

// The importer reports its own failures through a null scene; anything it
// lets escape (an allocation it could not make) is a failure too.
const aiScene* ModelManager::ReadScene(const std::string& path, unsigned flags)
{
    try {
        return importer->ReadFile(path, flags);
    } catch (const std::exception& failure) {
        Log::Engine().error("Assimp model loading failed: {}", failure.what());
        // Drops whatever the interrupted read left in the shared importer before the next file
        // uses it. The null result then makes ImportModel give up.
        importer->FreeScene();
        return nullptr;
    }
}

ModelData* ModelManager::ImportModel(const std::string& path, const std::string& folder)
{
    // The folder prefix is matched without regard to case, but the rest keeps its spelling. With
    // folder "C:/Game/Models/" and path "c:/game/models/npc/wolf.fbx", the directory is
    // "c:/game/models/npc/" and subDirectory becomes "npc/". A file outside the folder keeps its
    // whole directory, which still works as a cache key.
    const std::string fileName = ResourceManager::FileName(path);
    const std::string directory = path.substr(0, path.size() - fileName.size());
    std::string subDirectory;
    if (Lower(directory).starts_with(Lower(folder))) {
        subDirectory = directory.substr(folder.size());
    } else {
        subDirectory = directory;
    }

    if (const std::string refused = CheckModelFile(path); !refused.empty()) {
        Log::Engine().error("Assimp model loading failed: {}", refused);
        return nullptr;
    }
    // The same flags go to the trial and to the real read, so both do the same work. Tangents can
    // only be calculated for meshes with normals and texture coordinates, so ProcessMesh still
    // checks for them.
    constexpr unsigned flags = aiProcess_Triangulate | aiProcess_FlipUVs | aiProcess_CalcTangentSpace;
    // Has to come before ReadScene, which runs the importer inside this process.
    if (const std::string refused = ProbeUnknownModel(path, flags); !refused.empty()) {
        Log::Engine().error("Model \"{}\" was not imported: {}.", path, refused);
        EditorLists::GetInstance()->statusText = "Model not loaded: \"" + fileName + "\": " + refused + ".";
        return nullptr;
    }
    const aiScene* scene = ReadScene(path, flags);
    if (ResourceManager::writePackagedData) {
        ResourceManager::GetInstance()->ConvertToPackaged(path);
    }
    // Pre-transforming bakes the node transforms into the vertices and removes animations, so it
    // is applied only once the first read has shown there are none. The second read frees the
    // first scene, which is why `scene` must be replaced here.
    if (scene != nullptr && (scene->mNumAnimations == 0 || scene->mAnimations == nullptr)) {
        scene = ReadScene(path, flags | aiProcess_PreTransformVertices);
    }
    if (scene == nullptr || (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE) != 0 || scene->mRootNode == nullptr) {
        Log::Engine().error("Assimp model loading failed: {}", importer->GetErrorString());
        return nullptr;
    }

    // From here on the import cannot be refused, so a failed one leaves no trace in the model map
    // or the mesh cache.
    auto record = std::make_unique<ModelData>();
    ModelData& data = *record;
    data.fileName = fileName;
    data.fullPath = path;
    data.subDirectory = subDirectory;
    meshNamesOfCurrentImport.clear();

    const bool animated = scene->mNumAnimations > 0 && scene->mAnimations != nullptr;
    if (animated) {
        // Animated files share meshes by folder: the first one builds them, and later ones, such
        // as further animations of the same character, add only their own nodes, bones and keys.
        // The shared vertices carry bone ids numbered by the first file, so files in one folder
        // have to list their bones in the same order.
        auto cached = meshCache.find(subDirectory);
        if (cached == meshCache.end()) {
            std::vector<Mesh>& target = meshCache[subDirectory];
            ProcessNode(data, scene, scene->mRootNode, nullptr, &target, true);
            // The record keeps a pointer into the cache, so a cache entry must not move or
            // disappear while records refer to it.
            data.meshes = &target;
        } else {
            ProcessNode(data, scene, scene->mRootNode, nullptr, nullptr, false);
            data.meshes = &cached->second;
        }
        const aiAnimation* animation = scene->mAnimations[0];
        data.animated = true;
        // Both values keep the importer's units: the duration counts ticks, so 60 ticks at 30
        // ticks per second last 2 seconds. The rate may be 0 when the file gives none. Only the
        // first animation of a file is used.
        data.ticksPerSecond = static_cast<float>(animation->mTicksPerSecond);
        data.duration = static_cast<float>(animation->mDuration);
        // Works on a copy, because Inverse() overwrites the matrix it is called on.
        aiMatrix4x4 inverse = scene->mRootNode->mTransformation;
        inverse.Inverse();
        data.globalInverse = ToMatrix(inverse);
        for (unsigned c = 0; c < animation->mNumChannels; ++c) {
            const aiNodeAnim* channel = animation->mChannels[c];
            AnimationChannel& out = data.channels[channel->mNodeName.C_Str()];
            // Channels are keyed by node name; clearing makes a second channel for the same node
            // replace the first instead of appending its keys out of time order.
            out = {};
            for (unsigned k = 0; k < channel->mNumPositionKeys; ++k) {
                const aiVectorKey& key = channel->mPositionKeys[k];
                out.positions.push_back({key.mTime, {key.mValue.x, key.mValue.y, key.mValue.z}});
            }
            for (unsigned k = 0; k < channel->mNumRotationKeys; ++k) {
                const aiQuatKey& key = channel->mRotationKeys[k];
                // The real part w goes first, ahead of x, y and z.
                out.rotations.push_back({key.mTime, key.mValue.w, key.mValue.x, key.mValue.y, key.mValue.z});
            }
            for (unsigned k = 0; k < channel->mNumScalingKeys; ++k) {
                const aiVectorKey& key = channel->mScalingKeys[k];
                out.scalings.push_back({key.mTime, {key.mValue.x, key.mValue.y, key.mValue.z}});
            }
        }
        // Flags for every node of the tree.
        std::vector<const NodeData*> stack{&data.rootNode};
        // Walks the tree with an explicit stack. It has to follow both ProcessNode, which fills
        // the bone map and the tree, and the channel loop above, since the flags record whether
        // each name occurs in those two maps.
        while (!stack.empty()) {
            const NodeData* node = stack.back();
            stack.pop_back();
            data.nodeFlags[node->name] = {data.channels.contains(node->name), data.boneMap.contains(node->name)};
            for (const NodeData& child : node->children) {
                stack.push_back(&child);
            }
        }
    } else {
        // A still model gets an entry of its own, keyed by folder and file name. It is emptied
        // first so that importing the same file again replaces its meshes instead of appending a
        // second set.
        std::vector<Mesh>& target = meshCache[subDirectory + fileName];
        target.clear();
        ProcessNode(data, scene, scene->mRootNode, nullptr, &target, true);
        data.meshes = &target;
    }

    importer->FreeScene();
    // Taken before the move, which leaves `record` null. The map owns the object, so the returned
    // pointer stays good while the entry exists.
    ModelData* result = record.get();
    models[fileName] = std::move(record);
    return result;
}

// Visits a node's meshes before its children, and that order fixes each mesh's position in
// `target` and the numbering of the bones. `target` may be null only when buildMeshes is false;
// then just the bones are registered. A mesh used by two nodes is built twice, the second time
// under a suffixed name.
void ModelManager::ProcessNode(ModelData& data, const aiScene* scene, const aiNode* node, NodeData* parent,
                               std::vector<Mesh>* target, bool buildMeshes)
{
    for (unsigned i = 0; i < node->mNumMeshes; ++i) {
        const aiMesh* mesh = scene->mMeshes[node->mMeshes[i]];
        if (buildMeshes) {
            target->push_back(ProcessMesh(data, scene, mesh, scene->mNumAnimations > 0));
        } else {
            RegisterBones(data, mesh, nullptr);
        }
    }
    NodeData* self = nullptr;
    if (parent == nullptr) {
        data.rootNode = {node->mName.C_Str(), ToMatrix(node->mTransformation), {}};
        data.hasRootNode = true;
        self = &data.rootNode;
    } else {
        parent->children.push_back({node->mName.C_Str(), ToMatrix(node->mTransformation), {}});
        self = &parent->children.back();
    }
    // `self` points into its parent's child list, and stays valid because that list gets no new
    // entry until this subtree is finished. Reserving avoids moving finished subtrees as the list
    // grows.
    self->children.reserve(node->mNumChildren);
    for (unsigned i = 0; i < node->mNumChildren; ++i) {
        ProcessNode(data, scene, node->mChildren[i], self, target, buildMeshes);
    }
}

// Gives each new bone name the next free index and reuses the index of a known one, so meshes
// sharing a skeleton agree on the numbers. With null `records` only names and offset matrices are
// stored; otherwise each vertex's influences are filled in as well.
void ModelManager::RegisterBones(ModelData& data, const aiMesh* mesh, std::vector<Mesh::BoneRecord>* records)
{
    bool reported = false;
    int highest = 0;
    for (unsigned b = 0; b < mesh->mNumBones; ++b) {
        const aiBone* bone = mesh->mBones[b];
        const std::string boneName = bone->mName.C_Str();
        int index = 0;
        if (auto it = data.boneMap.find(boneName); it != data.boneMap.end()) {
            index = it->second.index;
        } else {
            index = data.boneCount++;
        }
        // For a bone met again the index stays, but the offset matrix of the latest mesh wins.
        data.boneMap[boneName] = {index, ToMatrix(bone->mOffsetMatrix)};
        if (records == nullptr) {
            continue;
        }
        for (unsigned w = 0; w < bone->mNumWeights; ++w) {
            const aiVertexWeight& weight = bone->mWeights[w];
            // Keeps an out-of-range vertex id in the file from writing past the records.
            if (weight.mVertexId >= records->size()) {
                continue;
            }
            Mesh::BoneRecord& record = (*records)[weight.mVertexId];
            int slot = 0;
            // A weight of 0 marks a free slot. Slots fill in the order the file lists the bones,
            // so once a vertex is full the later influences are dropped and counted, whatever
            // their weight.
            while (slot < maxInfluences && record.weights[slot] != 0.0f) {
                ++slot;
            }
            if (slot == maxInfluences) {
                ++data.droppedWeights;
                // One warning per mesh is enough; droppedWeights still counts each loss.
                if (!reported) {
                    Log::Engine().warn("Exceeded number of bone weights for this vertex...");
                    reported = true;
                }
                continue;
            }
            record.ids[slot] = index;
            record.weights[slot] = weight.mWeight;
            highest = std::max(highest, slot);
        }
    }
    if (records != nullptr) {
        // The value is shared by the whole mesh: if its busiest vertex has three bones, all
        // records get 2, even those of vertices with one bone, whose other weights are 0.
        for (Mesh::BoneRecord& record : *records) {
            record.highestSlot = highest;
        }
    }
}

namespace {

void SetBounds(Mesh& mesh, const std::vector<Mesh::Vertex>& vertices)
{
    if (vertices.empty()) {
        return;
    }
    glm::vec3 low(vertices[0].position[0], vertices[0].position[1], vertices[0].position[2]);
    glm::vec3 high = low;
    for (const Mesh::Vertex& vertex : vertices) {
        const glm::vec3 p(vertex.position[0], vertex.position[1], vertex.position[2]);
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    // The centre is the middle of the box, but the radius is the distance to the farthest vertex,
    // which can be less than half the box's diagonal and still encloses the mesh. An empty mesh
    // keeps its default bounds.
    mesh.boundsCentre = (low + high) * 0.5f;
    float radius = 0.0f;
    for (const Mesh::Vertex& vertex : vertices) {
        const glm::vec3 p(vertex.position[0], vertex.position[1], vertex.position[2]);
        radius = std::max(radius, glm::length(p - mesh.boundsCentre));
    }
    mesh.boundsRadius = radius;
}

}  // namespace

namespace {

// Cells per the largest side of a mesh's box, finest first; a level is kept
// only when it saves enough over the one before.
constexpr float coarseCellsAcross[] = {64.0f, 32.0f, 16.0f, 8.0f};
// After a kept list of 1000 indices, a level with 790 is kept and one with 810 is skipped.
constexpr float worthwhileShare = 0.8f;
// Meshes this small are drawn whole at every size.
constexpr std::size_t fewestSimplifiedIndices = 300;

}  // namespace

// Picks the coarsest level whose cells stay within maxCellPixels on screen, or the full list if
// none does. With cells of 0.0625, 0.125 and 0.25 units at 8 pixels per unit, the cells cover 0.5,
// 1 and 2 pixels; a limit of 1.5 would choose the second. Stopping at the first cell that is too
// big is right only because `coarser` runs from fine to coarse.
Mesh::IndexRange Mesh::RangeFor(float pixelsPerUnit) const
{
    IndexRange range{0, static_cast<int>(IndexCount())};
    for (const Detail& detail : coarser) {
        if (detail.cellSize * pixelsPerUnit > maxCellPixels) {
            break;
        }
        range = {detail.firstIndex, detail.indexCount};
    }
    return range;
}

void Mesh::BuildCoarserLevels()
{
    // Clearing first lets the levels be rebuilt; a mesh too small to simplify ends up with none,
    // and RangeFor then returns the full list.
    coarser.clear();
    if (!vertices || !indices || indices->size() < fewestSimplifiedIndices) {
        coarserIndices.reset();
        return;
    }
    std::vector<glm::vec3> positions;
    positions.reserve(vertices->size());
    for (const Vertex& vertex : *vertices) {
        positions.emplace_back(vertex.position[0], vertex.position[1], vertex.position[2]);
    }
    glm::vec3 low = positions.front();
    glm::vec3 high = low;
    for (const glm::vec3& position : positions) {
        low = glm::min(low, position);
        high = glm::max(high, position);
    }
    const glm::vec3 extent = high - low;
    const float largestSide = std::max({extent.x, extent.y, extent.z});
    auto all = std::make_shared<std::vector<unsigned>>();
    std::size_t previous = indices->size();
    for (const float cells : coarseCellsAcross) {
        // The cell follows the mesh's size: a largest side of 4 units gives cells of 0.0625,
        // 0.125, 0.25 and 0.5.
        const float cellSize = largestSide / cells;
        std::vector<unsigned> level = MeshSimplifier::Cluster(positions, *indices, cellSize);
        if (level.empty() || static_cast<float>(level.size()) > worthwhileShare * static_cast<float>(previous)) {
            // Goes on instead of stopping, since a later, coarser level may still save enough
            // against the last one kept.
            continue;
        }
        // Offsets count from the start of the joined index buffer, where the full list comes
        // first. With 3000 full indices, a level of 1800 starts at 3000 and the next, of 900, at
        // 4800. This must be worked out before the level is appended, and SetUpMesh has to upload
        // in the same order.
        coarser.push_back({static_cast<int>(indices->size() + all->size()), static_cast<int>(level.size()), cellSize});
        all->insert(all->end(), level.begin(), level.end());
        previous = level.size();
    }
    coarserIndices = std::move(all);
}

// Builds the CPU arrays first and uploads them last. The arrays are held by shared pointers, so
// copying a Mesh does not copy its vertices.
Mesh ModelManager::ProcessMesh(ModelData& data, const aiScene* scene, const aiMesh* mesh, bool animated)
{
    Mesh out;
    out.name = UniqueMeshName(mesh->mName.C_Str());
    auto vertices = std::make_shared<std::vector<Mesh::Vertex>>(mesh->mNumVertices);
    for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
        Mesh::Vertex& vertex = (*vertices)[v];
        vertex = {};
        vertex.position[0] = mesh->mVertices[v].x;
        vertex.position[1] = mesh->mVertices[v].y;
        vertex.position[2] = mesh->mVertices[v].z;
        if (mesh->mNormals != nullptr) {
            vertex.normal[0] = mesh->mNormals[v].x;
            vertex.normal[1] = mesh->mNormals[v].y;
            vertex.normal[2] = mesh->mNormals[v].z;
        }
        if (mesh->mTextureCoords[0] != nullptr) {
            vertex.texCoord[0] = mesh->mTextureCoords[0][v].x;
            vertex.texCoord[1] = mesh->mTextureCoords[0][v].y;
        }
        if (mesh->mTangents != nullptr && mesh->mBitangents != nullptr) {
            vertex.tangent[0] = mesh->mTangents[v].x;
            vertex.tangent[1] = mesh->mTangents[v].y;
            vertex.tangent[2] = mesh->mTangents[v].z;
            vertex.bitangent[0] = mesh->mBitangents[v].x;
            vertex.bitangent[1] = mesh->mBitangents[v].y;
            vertex.bitangent[2] = mesh->mBitangents[v].z;
        }
    }
    auto bones = std::make_shared<std::vector<Mesh::BoneRecord>>();
    if (animated) {
        // Starts every vertex with zero weights, which RegisterBones reads as free slots. For a
        // still model the list stays empty, and SetUpMesh then sets up no bone attributes.
        bones->resize(mesh->mNumVertices, Mesh::BoneRecord{});
    }
    RegisterBones(data, mesh, animated ? bones.get() : nullptr);

    auto indices = std::make_shared<std::vector<unsigned>>();
    indices->reserve(static_cast<std::size_t>(mesh->mNumFaces) * 3);
    for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
        const aiFace& face = mesh->mFaces[f];
        indices->insert(indices->end(), face.mIndices, face.mIndices + face.mNumIndices);
    }
    out.faceCount = static_cast<int>(mesh->mNumFaces);
    // The order matters: the bounds need `vertices` before it is moved away, the coarser levels
    // need both arrays in place, and SetUpMesh uploads those levels.
    SetBounds(out, *vertices);
    out.vertices = std::move(vertices);
    out.indices = std::move(indices);
    out.boneData = std::move(bones);
    out.BuildCoarserLevels();
    LoadMaterialTextures(data, scene, mesh, out);
    SetUpMesh(out);
    return out;
}

void ModelManager::LoadMaterialTextures(ModelData& data, const aiScene* scene, const aiMesh* mesh, Mesh& out)
{
    if (scene->mMaterials == nullptr || mesh->mMaterialIndex >= scene->mNumMaterials) {
        return;
    }
    const aiMaterial* material = scene->mMaterials[mesh->mMaterialIndex];
    // Maps the importer's texture types to the engine's kinds 0 to 4, whose order differs: height
    // comes before ambient and emissive here. It is also the load order, so a mesh's textures end
    // up grouped by kind.
    const std::pair<aiTextureType, int> kinds[] = {
        {aiTextureType_DIFFUSE, 0}, {aiTextureType_SPECULAR, 1}, {aiTextureType_HEIGHT, 2},
        {aiTextureType_AMBIENT, 3}, {aiTextureType_EMISSIVE, 4},
    };
    const std::string fullPath = data.fullPath;
    const auto slash = fullPath.find_last_of("/\\");
    const std::string modelDirectory = slash == std::string::npos ? "." : fullPath.substr(0, slash);
    for (const auto& [type, kind] : kinds) {
        for (unsigned i = 0; i < material->GetTextureCount(type); ++i) {
            aiString texturePath;
            material->GetTexture(type, i, &texturePath);
            // The key is the path as the material spells it, shared by all meshes of this model;
            // LoadTextureFile caches by full path, across models.
            const std::string key = texturePath.C_Str();
            if (auto it = data.materialTextures.find(key); it != data.materialTextures.end()) {
                out.textures.push_back(it->second);
                continue;
            }
            Texture texture;
            texture.glId = LoadTextureFile(modelDirectory + "/" + key);
            texture.kind = kind;
            texture.active = true;
            data.materialTextures[key] = texture;
            out.textures.push_back(texture);
        }
    }
}

void ModelManager::SetUpMesh(Mesh& mesh)
{
    if (!HasGL()) {
        return;
    }
    glGenVertexArrays(1, &mesh.vertexArray);
    glGenBuffers(1, &mesh.vertexBuffer);
    glGenBuffers(1, &mesh.indexBuffer);
    glBindVertexArray(mesh.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices->size() * sizeof(Mesh::Vertex)),
                 mesh.vertices->data(), GL_STATIC_DRAW);
    for (int attribute = 0; attribute < 5; ++attribute) {
        glEnableVertexAttribArray(attribute);
        // Each vertex field has to start on a 16-byte step: attribute 3 reads at byte 48.
        // Attribute 2, the texture coordinate, has two floats and the others three. Changing the
        // layout of Mesh::Vertex means changing this formula.
        glVertexAttribPointer(attribute, attribute == 2 ? 2 : 3, GL_FLOAT, GL_FALSE, sizeof(Mesh::Vertex),
                              reinterpret_cast<void*>(static_cast<std::size_t>(attribute) * 16));
    }
    if (mesh.boneData && !mesh.boneData->empty()) {
        glGenBuffers(1, &mesh.boneBuffer);
        // The attribute pointer calls below capture the buffer bound at that moment, so the bone
        // buffer must be bound before them.
        glBindBuffer(GL_ARRAY_BUFFER, mesh.boneBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.boneData->size() * sizeof(Mesh::BoneRecord)),
                     mesh.boneData->data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(5);
        // The integer variant hands the ids to the shader as whole numbers; the plain call would
        // convert them to floats. The null offset requires the ids to be the first member of
        // BoneRecord.
        glVertexAttribIPointer(5, 4, GL_INT, sizeof(Mesh::BoneRecord), nullptr);
        glEnableVertexAttribArray(6);
        glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Mesh::BoneRecord),
                              reinterpret_cast<void*>(offsetof(Mesh::BoneRecord, weights)));
        glEnableVertexAttribArray(7);
        glVertexAttribIPointer(7, 1, GL_INT, sizeof(Mesh::BoneRecord),
                               reinterpret_cast<void*>(offsetof(Mesh::BoneRecord, highestSlot)));
    }
    // The full list, then the coarser ones.
    const std::size_t fullBytes = mesh.indices->size() * sizeof(unsigned);
    const std::size_t coarserBytes = mesh.coarserIndices ? mesh.coarserIndices->size() * sizeof(unsigned) : 0;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
    // Reserves room for both lists in one buffer, so changing detail means drawing another index
    // range with the same vertex array.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(fullBytes + coarserBytes), nullptr, GL_STATIC_DRAW);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(fullBytes), mesh.indices->data());
    if (coarserBytes > 0) {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(fullBytes), static_cast<GLsizeiptr>(coarserBytes),
                        mesh.coarserIndices->data());
    }
    // The vertex array remembers its index buffer, so it is unbound first and
    // GL_ELEMENT_ARRAY_BUFFER is left alone; clearing that while the array was bound would detach
    // the indices.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

unsigned ModelManager::LoadTextureFile(const std::string& fullPath)
{
    if (auto it = textureCache.find(fullPath); it != textureCache.end()) {
        return it->second;
    }
    unsigned id = 0;
    if (HasGL()) {
        glGenTextures(1, &id);
    }
    int width = 0, height = 0;
    // Decoding happens even without GL, so an unreadable image is still reported; the texture id
    // is then 0.
    unsigned char* pixels = ImageDecoder::Decode(fullPath, width, height);
    if (pixels != nullptr && id != 0) {
        glBindTexture(GL_TEXTURE_2D, id);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        // Has to follow the upload, as it derives the smaller levels from it; the minifying filter
        // below needs them for the texture to be complete.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glBindTexture(GL_TEXTURE_2D, 0);
    } else if (pixels == nullptr) {
        Log::Engine().error("Model texture load failed.");
    }
    if (pixels != nullptr) {
        ImageDecoder::Free(pixels);
    }
    // Failures are cached too, so a missing image is tried and logged once and not again for each
    // mesh using it.
    textureCache[fullPath] = id;
    return id;
}

unsigned ModelManager::WhiteTexture()
{
    // Loaded at first use. While the id is still 0, each call with GL available tries again;
    // without GL the result stays 0.
    if (whiteTexture != 0 || !HasGL()) {
        return whiteTexture;
    }
    auto white = std::make_shared<Texture>();
    ResourceManager::GetInstance()->LoadUploadedTexture(
        white, ResourceManager::GetFolder(ResourceFolder::EngineTextures) + "white.dds");
    whiteTexture = white->glId;
    return whiteTexture;
}

// Looks the uniform names up once per table and then returns the stored list. The depth table is
// filled from the first program passed and serves all later depth calls, so there may be only one
// depth program; lit programs each have their own table.
const std::vector<int>& ModelManager::BoneLocations(bool depthProgram, unsigned programId)
{
    std::vector<int>& table = depthProgram ? depthBoneLocations : litBoneLocations[programId];
    if (table.empty()) {
        table.resize(maxBones, -1);
        char name[128];
        for (int i = 0; i < maxBones; ++i) {
            std::snprintf(name, sizeof name, "gBones[%d]", i);
            // A location of -1 is kept as it is, because GL ignores uniform uploads to it.
            table[i] = HasGL() ? glGetUniformLocation(programId, name) : -1;
            if (table[i] == -1) {
                Log::Engine().error("Failed to obtain uniform location for a bone!");
            }
        }
    }
    return table;
}

}  // namespace Vantric
