// Imports one model file with Assimp the way the game's model manager does and
// prints what the game will see as JSON: meshes in draw order, bones, weights,
// animation timing, and bounding boxes of the skinned pose at chosen ticks.
//
//   model_dump FILE [--ticks t0,t1,...] [--tris TICK OUT.bin] [--nodes]
//
// --nodes prints the node tree with local transforms to stderr.
//
// --tris writes the posed triangles (mesh index, then x y z u v per corner, all
// float32) for the preview renderer in check_models.py.
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// A bone shared by all meshes that name it. The index is its slot in the matrix list that evalNode
// fills, and the offset takes a vertex from mesh space into the bone's own space.
struct Bone {
    int index;
    aiMatrix4x4 offset;
};

// The weights on one vertex. Only the first `used` slots count; they fill in the order the bones
// list the vertex, not by size of weight.
struct Influence {
    int ids[12];
    float w[12];
    int used = 0;
};

// What pose needs from one import. The pointers lead into the scene owned by the Importer in main,
// so a Model must not outlive it.
struct Model {
    const aiScene* scene = nullptr;
    std::vector<const aiMesh*> meshes;  // draw order: node tree walk
    std::map<std::string, Bone> boneMap;
    std::map<std::string, const aiNodeAnim*> channels;
    std::vector<std::vector<Influence>> influences;  // per mesh, per vertex
    aiMatrix4x4 globalInverse;
    int overflow = 0;  // weights dropped because a vertex had 12 already
};

std::string esc(const std::string& s) {
    std::string o;
    for (char c : s) {
        if (c == '"' || c == '\\') o += '\\';
        o += c;
    }
    return o;
}

// Takes a node's own meshes before its children's. A mesh used by two nodes is listed twice, and
// the place in this list is the mesh index used by influences, poses and the triangle file.
void walk(Model& m, const aiNode* n) {
    for (unsigned i = 0; i < n->mNumMeshes; ++i) m.meshes.push_back(m.scene->mMeshes[n->mMeshes[i]]);
    for (unsigned i = 0; i < n->mNumChildren; ++i) walk(m, n->mChildren[i]);
}

// Numbers bone names in order of first appearance, so the numbers run from 0 without gaps and pose
// can size its matrix list by boneMap. If one mesh has Hip and Leg and the next Leg and Foot, they
// get 0, 1 and 2, and Leg keeps the offset of the first mesh.
void registerBones(Model& m) {
    for (const aiMesh* mesh : m.meshes) {
        // One entry per vertex even for a mesh without bones, so pose and main can index
        // influences without a test.
        std::vector<Influence> inf(mesh->mNumVertices);
        for (unsigned b = 0; b < mesh->mNumBones; ++b) {
            const aiBone* bone = mesh->mBones[b];
            auto it = m.boneMap.find(bone->mName.C_Str());
            int index;
            if (it == m.boneMap.end()) {
                index = (int)m.boneMap.size();
                m.boneMap[bone->mName.C_Str()] = {index, bone->mOffsetMatrix};
            } else {
                index = it->second.index;
            }
            for (unsigned k = 0; k < bone->mNumWeights; ++k) {
                Influence& v = inf[bone->mWeights[k].mVertexId];
                if (v.used == 12) {
                    ++m.overflow;
                    continue;
                }
                v.ids[v.used] = index;
                v.w[v.used] = bone->mWeights[k].mWeight;
                ++v.used;
            }
        }
        m.influences.push_back(inf);
    }
}

// Finds the key pair around the tick. It needs n of 2 or more, as n - 2 is unsigned. With keys at
// 0, 10 and 20, tick 5 gives 0, tick 10 gives 1 and tick 25 gives 1, so i + 1 is still a key.
template <class K>
size_t pairIndex(const K* keys, unsigned n, double tick) {
    for (unsigned i = 0; i + 1 < n; ++i)
        if (tick < keys[i + 1].mTime) return i;
    return n - 2;
}

// No keys give the default and one key holds throughout, which also keeps pairIndex from seeing
// fewer than two. Between keys at 0 and 10, tick 2.5 mixes in a quarter of the second value.
aiVector3D lerpKeys(const aiVectorKey* k, unsigned n, double tick, aiVector3D dflt) {
    if (n == 0) return dflt;
    if (n == 1) return k[0].mValue;
    size_t i = pairIndex(k, n, tick);
    double f = (tick - k[i].mTime) / (k[i + 1].mTime - k[i].mTime);
    // Outside the keyed range the end key is held: keys at 0 and 10 with tick 12 give 1.2, cut to
    // 1.
    if (f < 0 || f > 1) f = f < 0 ? 0 : 1;
    return k[i].mValue + (k[i + 1].mValue - k[i].mValue) * (float)f;
}

aiQuaternion slerpKeys(const aiQuatKey* k, unsigned n, double tick) {
    if (n == 0) return aiQuaternion();
    if (n == 1) return k[0].mValue;
    size_t i = pairIndex(k, n, tick);
    double f = (tick - k[i].mTime) / (k[i + 1].mTime - k[i].mTime);
    if (f < 0 || f > 1) f = f < 0 ? 0 : 1;
    aiQuaternion q;
    aiQuaternion::Interpolate(q, k[i].mValue, k[i + 1].mValue, (float)f);
    // GetMatrix in evalNode gives a pure rotation only for a quaternion of length 1.
    return q.Normalize();
}

// Goes down from the root, because a node's place is its parent's matrix times its own; nodes that
// are no bones still hand their transform on. `out` must already have one slot per bone, and a
// bone with no node of its name keeps the identity that pose put there.
void evalNode(const Model& m, double tick, const aiNode* n, const aiMatrix4x4& parent,
              std::vector<aiMatrix4x4>& out) {
    aiMatrix4x4 local = n->mTransformation;
    auto ch = m.channels.find(n->mName.C_Str());
    // A channel replaces the node's stored transform as a whole, so a track without keys means
    // scale 1, no move or no turn, and not the stored value.
    if (ch != m.channels.end()) {
        const aiNodeAnim* a = ch->second;
        aiVector3D s = lerpKeys(a->mScalingKeys, a->mNumScalingKeys, tick, aiVector3D(1, 1, 1));
        aiVector3D p = lerpKeys(a->mPositionKeys, a->mNumPositionKeys, tick, aiVector3D(0, 0, 0));
        aiQuaternion r = slerpKeys(a->mRotationKeys, a->mNumRotationKeys, tick);
        aiMatrix4x4 S, T;
        aiMatrix4x4::Scaling(s, S);
        aiMatrix4x4::Translation(p, T);
        // Read from the right: scale, then rotate, then move. Another order would scale or turn
        // the translation too.
        local = T * aiMatrix4x4(r.GetMatrix()) * S;
    }
    aiMatrix4x4 global = parent * local;
    auto b = m.boneMap.find(n->mName.C_Str());
    // From the right: mesh space to bone space, bone space to its posed place, then the root's
    // transform taken off.
    if (b != m.boneMap.end()) out[b->second.index] = m.globalInverse * global * b->second.offset;
    for (unsigned i = 0; i < n->mNumChildren; ++i) evalNode(m, tick, n->mChildren[i], global, out);
}

// Positions of every mesh's vertices as drawn at the tick (static: as stored).
std::vector<std::vector<aiVector3D>> pose(const Model& m, double tick) {
    std::vector<aiMatrix4x4> bones(m.boneMap.size());
    // Without animation the points are returned as stored; main imports such files with the node
    // transforms already worked into the vertices.
    bool animated = m.scene->mNumAnimations > 0;
    if (animated) evalNode(m, tick, m.scene->mRootNode, aiMatrix4x4(), bones);
    std::vector<std::vector<aiVector3D>> out;
    for (size_t mi = 0; mi < m.meshes.size(); ++mi) {
        const aiMesh* mesh = m.meshes[mi];
        std::vector<aiVector3D> pts(mesh->mNumVertices);
        for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
            aiVector3D p = mesh->mVertices[v];
            if (animated) {
                // the vertex program uses the first four influences
                const Influence& inf = m.influences[mi][v];
                // The sum is not scaled back to 1: five weights of 0.2 count for 0.8 in all, and a
                // vertex without weights ends at the origin.
                aiVector3D acc(0, 0, 0);
                for (int k = 0; k < inf.used && k < 4; ++k) acc += (bones[inf.ids[k]] * p) * inf.w[k];
                p = acc;
            }
            pts[v] = p;
        }
        out.push_back(pts);
    }
    return out;
}

void printBox(const std::vector<aiVector3D>& pts) {
    aiVector3D lo(1e30f, 1e30f, 1e30f), hi(-1e30f, -1e30f, -1e30f);
    for (const aiVector3D& p : pts) {
        lo.x = std::fmin(lo.x, p.x), lo.y = std::fmin(lo.y, p.y), lo.z = std::fmin(lo.z, p.z);
        hi.x = std::fmax(hi.x, p.x), hi.y = std::fmax(hi.y, p.y), hi.z = std::fmax(hi.z, p.z);
    }
    // An empty list would otherwise print the 1e30 starting values.
    if (pts.empty()) lo = hi = aiVector3D(0, 0, 0);
    std::printf("[%.4f,%.4f,%.4f,%.4f,%.4f,%.4f]", lo.x, lo.y, lo.z, hi.x, hi.y, hi.z);
}

// Writes to stderr so that stdout stays plain JSON. The empty string padded to depth * 2 makes the
// indent.
void printNodes(const aiNode* n, int depth) {
    const aiMatrix4x4& t = n->mTransformation;
    std::fprintf(stderr, "%*s%s [%.3f %.3f %.3f %.3f | %.3f %.3f %.3f %.3f | %.3f %.3f %.3f %.3f] meshes %u\n", depth * 2,
                 "", n->mName.C_Str(), t.a1, t.a2, t.a3, t.a4, t.b1, t.b2, t.b3, t.b4, t.c1, t.c2, t.c3, t.c4,
                 n->mNumMeshes);
    for (unsigned i = 0; i < n->mNumChildren; ++i) printNodes(n->mChildren[i], depth + 1);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: model_dump FILE [--ticks a,b,c] [--tris TICK OUT]\n");
        return 2;
    }
    std::vector<double> ticks;
    double trisTick = -1;
    const char* trisOut = nullptr;
    bool nodes = false;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--ticks" && i + 1 < argc) {
            std::string s = argv[++i];
            size_t p = 0;
            // For "0,10,25" the starts p are 0, 2 and 5. An empty field between commas reads as
            // tick 0, and a trailing comma adds nothing.
            while (p < s.size()) {
                size_t q = s.find(',', p);
                if (q == std::string::npos) q = s.size();
                ticks.push_back(std::atof(s.substr(p, q - p).c_str()));
                p = q + 1;
            }
        } else if (a == "--nodes") {
            nodes = true;
        } else if (a == "--tris" && i + 2 < argc) {
            trisTick = std::atof(argv[++i]);
            trisOut = argv[++i];
        }
    }

    // the game's flags: no weight limiting, so influences above 4 show up here
    const unsigned base = aiProcess_Triangulate | aiProcess_FlipUVs | aiProcess_CalcTangentSpace;
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(argv[1], base);
    // A still model never goes through evalNode, so the second import bakes its node transforms
    // into the vertices. ReadFile frees the scene it returned before, so the old pointer has to be
    // replaced.
    if (scene && (scene->mNumAnimations == 0 || !scene->mAnimations))
        scene = importer.ReadFile(argv[1], base | aiProcess_PreTransformVertices);
    if (!scene || (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE) || !scene->mRootNode) {
        std::printf("{\"error\":\"%s\"}\n", esc(importer.GetErrorString()).c_str());
        return 1;
    }

    if (nodes) printNodes(scene->mRootNode, 0);
    Model m;
    m.scene = scene;
    walk(m, scene->mRootNode);
    registerBones(m);
    m.globalInverse = scene->mRootNode->mTransformation;
    m.globalInverse.Inverse();
    if (scene->mNumAnimations > 0) {
        // Poses use the first animation only; the others are just listed further down.
        const aiAnimation* a = scene->mAnimations[0];
        for (unsigned c = 0; c < a->mNumChannels; ++c) m.channels[a->mChannels[c]->mNodeName.C_Str()] = a->mChannels[c];
    }

    std::printf("{\"file\":\"%s\",\"animated\":%s,\"bones\":%zu,\"overflow\":%d,\n", esc(argv[1]).c_str(),
                scene->mNumAnimations > 0 ? "true" : "false", m.boneMap.size(), m.overflow);
    std::printf("\"meshes\":[\n");
    for (size_t i = 0; i < m.meshes.size(); ++i) {
        const aiMesh* mesh = m.meshes[i];
        aiString matName;
        scene->mMaterials[mesh->mMaterialIndex]->Get(AI_MATKEY_NAME, matName);
        int maxInf = 0;
        // Range of the weight sums per vertex, over all stored weights and not just the four that
        // pose uses.
        float wmin = 1e9f, wmax = -1e9f;
        for (const Influence& inf : m.influences[i]) {
            maxInf = inf.used > maxInf ? inf.used : maxInf;
            float s = 0;
            for (int k = 0; k < inf.used; ++k) s += inf.w[k];
            wmin = std::fmin(wmin, s), wmax = std::fmax(wmax, s);
        }
        std::printf(" {\"name\":\"%s\",\"material\":\"%s\",\"verts\":%u,\"faces\":%u,\"uv\":%s,\"normals\":%s,",
                    esc(mesh->mName.C_Str()).c_str(), esc(matName.C_Str()).c_str(), mesh->mNumVertices,
                    mesh->mNumFaces, mesh->HasTextureCoords(0) ? "true" : "false",
                    mesh->HasNormals() ? "true" : "false");
        std::printf("\"maxInfluences\":%d,\"weightSum\":[%.4f,%.4f],\"bones\":[", maxInf, wmin, wmax);
        for (unsigned b = 0; b < mesh->mNumBones; ++b)
            std::printf("%s\"%s\"", b ? "," : "", esc(mesh->mBones[b]->mName.C_Str()).c_str());
        std::printf("],\"box\":");
        printBox(std::vector<aiVector3D>(mesh->mVertices, mesh->mVertices + mesh->mNumVertices));
        std::printf("}%s\n", i + 1 < m.meshes.size() ? "," : "");
    }
    std::printf("],\"materials\":[\n");
    for (unsigned i = 0; i < scene->mNumMaterials; ++i) {
        const aiMaterial* mat = scene->mMaterials[i];
        aiString name, path;
        mat->Get(AI_MATKEY_NAME, name);
        std::printf(" {\"name\":\"%s\",\"diffuse\":[", esc(name.C_Str()).c_str());
        for (unsigned t = 0; t < mat->GetTextureCount(aiTextureType_DIFFUSE); ++t) {
            mat->GetTexture(aiTextureType_DIFFUSE, t, &path);
            std::printf("%s\"%s\"", t ? "," : "", esc(path.C_Str()).c_str());
        }
        std::printf("]}%s\n", i + 1 < scene->mNumMaterials ? "," : "");
    }
    std::printf("],\"animations\":[");
    for (unsigned i = 0; i < scene->mNumAnimations; ++i) {
        const aiAnimation* a = scene->mAnimations[i];
        std::printf("%s{\"name\":\"%s\",\"duration\":%.4f,\"tps\":%.4f,\"channels\":%u}", i ? "," : "",
                    esc(a->mName.C_Str()).c_str(), a->mDuration, a->mTicksPerSecond, a->mNumChannels);
    }
    std::printf("],\"textures\":%u,\n\"poses\":[", scene->mNumTextures);
    if (ticks.empty()) ticks.push_back(0);
    for (size_t t = 0; t < ticks.size(); ++t) {
        auto p = pose(m, ticks[t]);
        std::vector<aiVector3D> all;
        std::printf("%s\n {\"tick\":%.3f,\"meshes\":[", t ? "," : "", ticks[t]);
        for (size_t i = 0; i < p.size(); ++i) {
            if (i) std::printf(",");
            printBox(p[i]);
            all.insert(all.end(), p[i].begin(), p[i].end());
        }
        std::printf("],\"box\":");
        printBox(all);
        std::printf("}");
    }
    std::printf("]}\n");

    if (trisOut) {
        // Opened after the JSON is out, so a failure here still leaves a full report on stdout.
        FILE* f = std::fopen(trisOut, "wb");
        if (!f) return 1;
        auto p = pose(m, trisTick);
        for (size_t i = 0; i < m.meshes.size(); ++i) {
            const aiMesh* mesh = m.meshes[i];
            for (unsigned fi = 0; fi < mesh->mNumFaces; ++fi) {
                const aiFace& face = mesh->mFaces[fi];
                // Triangulation leaves points and lines as they are.
                if (face.mNumIndices != 3) continue;
                // One mesh index and three corners of five floats: 1 + 3 * 5 = 16, or 64 bytes a
                // triangle. Corner c starts at 1 + 5c, so at 1, 6 and 11.
                float rec[16];
                rec[0] = (float)i;
                for (int c = 0; c < 3; ++c) {
                    unsigned v = face.mIndices[c];
                    rec[1 + c * 5] = p[i][v].x, rec[2 + c * 5] = p[i][v].y, rec[3 + c * 5] = p[i][v].z;
                    bool uv = mesh->HasTextureCoords(0);
                    rec[4 + c * 5] = uv ? mesh->mTextureCoords[0][v].x : 0.f;
                    rec[5 + c * 5] = uv ? mesh->mTextureCoords[0][v].y : 0.f;
                }
                std::fwrite(rec, sizeof rec, 1, f);
            }
        }
        std::fclose(f);
    }
    return 0;
}
