/*
 * Loads model types by file name, draws the current one through the engine's draw events and
 * stores its settings as JSON. Subscribe hooks the model into those events; a lit model first
 * queues itself in QueueLit and is drawn later through DrawQueued. Each drawing path sets the
 * common uniforms, which refreshes the model matrix and uploads bones, before DrawMeshes walks the
 * current type's meshes. The first bone upload of a frame also advances the animation, and later
 * passes reuse the result. Loading a type also selects it, so the type loaded last is the current
 * one.
 */
#include "render/Model.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/GameEngine.h"
#include "core/JSONFile.h"
#include "core/Log.h"
#include "core/ResourceManager.h"
#include "platform/Paths.h"
#include "render/Camera.h"
#include "render/DrawCounter.h"
#include "render/GeometryArithmetic.h"
#include "render/GraphicsEngine.h"
#include "render/Shader.h"
#include "scene/Entity.h"
#include "scene/Transform.h"

namespace Vantric {

namespace {

// The largest axis scale of a row-major transform.
float LargestScale(const Matrix4& m)
{
    float largest = 0.0f;
    for (int column = 0; column < 3; ++column) {
        // The transform acts on column vectors, so the length of a column is the scale along that
        // axis. A column of (0, 3, 4) gives 5.
        const float length = std::sqrt(m(0, column) * m(0, column) + m(1, column) * m(1, column) +
                                       m(2, column) * m(2, column));
        largest = std::max(largest, length);
    }
    return largest;
}

// How many scene-target pixels one world unit at `point` covers; the
// largest float without a camera.
float ScenePixelsPerUnit(const glm::vec3& point)
{
    const Camera* camera = GeometryArithmetic::GetInstance()->activeCamera;
    if (camera == nullptr) {
        // With so large a value, the range selection in DrawMeshes treats the mesh as covering a
        // huge number of pixels.
        return std::numeric_limits<float>::max();
    }
    return camera->PixelsPerUnitAt(point, static_cast<float>(GraphicsEngine::GetInstance()->targetHeight));
}

std::string WithForwardSlashes(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// The file name prefixed by its directory and a backslash, unless that
// directory is the game's title folder or "_Engine".
std::string ModelFileEntry(const std::string& path)
{
    // For "data/Cars/truck.fbx" the directory is "data/Cars/", its parent name is "Cars" and the
    // entry becomes "Cars\truck.fbx". One directory level is kept; Deserialize turns the backslash
    // round again when it builds the path.
    const std::string normal = WithForwardSlashes(path);
    const std::string file = ResourceManager::FileName(normal);
    const std::string directory = normal.substr(0, normal.size() - file.size());
    // An empty directory or a lone slash has no name to use as a prefix.
    if (directory.size() < 2) {
        return file;
    }
    const std::string trimmed = directory.substr(0, directory.size() - 1);
    const std::string parent = ResourceManager::FileName(trimmed);
    if (parent.empty() || parent == GameEngine::gameTitle || parent == "_Engine" || parent == "..") {
        return file;
    }
    return parent + "\\" + file;
}

}  // namespace

Model::Model(const std::string& path) : Component(true)
{
    name = "Model";
    if (!path.empty()) {
        LoadModelType(path, true);
    }
    Subscribe(drawType);
    displayed = true;
}

Model::~Model()
{
    // The subscribed callbacks capture this, so they have to leave the lists before the object
    // goes away.
    if (displayed) {
        Unsubscribe(drawType);
    }
}

// Adds the callbacks a draw type needs and keeps each pair of ids in a member, from which
// Unsubscribe removes them. Call it once per matching Unsubscribe: a second call would overwrite
// the ids and leave the first callbacks with no way to be removed.
void Model::Subscribe(int type)
{
    GraphicsEngine* graphics = GraphicsEngine::GetInstance();
    if (graphics == nullptr) {
        return;
    }
    switch (type) {
    case Lighting:
    case FontUI:
        graphics->LitDraw.Subscribe([this](Shader&) { QueueLit(); }, litSubscription.first,
                                    litSubscription.second);
        graphics->ShadowDraw.Subscribe([this](Shader& shader) { ShadowDraw(shader); }, shadowSubscription.first,
                                       shadowSubscription.second);
        graphics->FrameEnd.Subscribe([this] { FrameEnd(); }, frameEndSubscription.first,
                                     frameEndSubscription.second);
        break;
    case SolidColour:
        graphics->SolidColorDraw.Subscribe([this](Shader& shader) { LitDraw(shader); }, solidSubscription.first,
                                           solidSubscription.second);
        // Not in the draw-type table, but without it an animated solid-colour
        // model would never advance past its first frame.
        graphics->FrameEnd.Subscribe([this] { FrameEnd(); }, frameEndSubscription.first,
                                     frameEndSubscription.second);
        break;
    case CubeMap:
        cubeMapDraw.Subscribe([](Shader&) {}, cubeMapSubscription.first, cubeMapSubscription.second);
        break;
    default: break;
    }
}

// Mirrors Subscribe, so it has to be given the type that was subscribed, not a new one. A list
// added to one of the two switches belongs in the other as well.
void Model::Unsubscribe(int type)
{
    GraphicsEngine* graphics = GraphicsEngine::Peek();
    auto drop = [](auto& list, std::pair<int, int>& subscription) {
        // A negative first id marks a subscription that is not held. Resetting it below makes a
        // repeated call harmless.
        if (subscription.first >= 0) {
            list.Unsubscribe(subscription.first, subscription.second);
        }
        subscription.first = -1;
    };
    // The cube map list does not belong to the graphics engine, so it is handled before the null
    // check that guards the other lists.
    if (type == CubeMap) {
        drop(cubeMapDraw, cubeMapSubscription);
        return;
    }
    if (graphics == nullptr) {
        return;
    }
    switch (type) {
    case Lighting:
    case FontUI:
        drop(graphics->LitDraw, litSubscription);
        drop(graphics->ShadowDraw, shadowSubscription);
        drop(graphics->FrameEnd, frameEndSubscription);
        break;
    case SolidColour:
        drop(graphics->SolidColorDraw, solidSubscription);
        drop(graphics->FrameEnd, frameEndSubscription);
        break;
    default: break;
    }
}

void Model::SetDrawType(int type)
{
    if (type == drawType) {
        return;
    }
    // The old type must be unsubscribed while drawType still names it. A hidden model just records
    // the new type, and SetDisplayed subscribes with it later.
    if (displayed) {
        Unsubscribe(drawType);
        Subscribe(type);
    }
    drawType = type;
    editorShaderChoice = type;
}

void Model::SetDisplayed(bool show)
{
    if (show == displayed) {
        return;
    }
    if (show) {
        Subscribe(drawType);
    } else {
        Unsubscribe(drawType);
    }
    displayed = show;
}

ModelType* Model::CurrentType()
{
    auto it = modelTypes.find(currentFileName);
    return it == modelTypes.end() ? nullptr : &it->second;
}

// Adds or reloads a type under its bare file name and makes it current. Two paths that end in the
// same file name share one entry, and the later load replaces its path, data and meshes.
void Model::LoadModelType(const std::string& path, bool includeTextures)
{
    const std::string fileName = ResourceManager::FileName(path);
    Log::Engine().info("Loading model \"{}\".", fileName);
    const bool gameModel = path.find("_Engine") == std::string::npos;
    const std::string folder = ResourceManager::GetFolder(gameModel ? ResourceFolder::GameModels : ResourceFolder::EngineModels);

    // Checked before the map's operator[] creates the entry, so that reloading a file does not
    // list it twice. Serialize walks typeOrder and looks up each name in modelTypes, so both must
    // hold the same names.
    if (!modelTypes.contains(fileName)) {
        typeOrder.push_back(fileName);
    }
    ModelType& type = modelTypes[fileName];
    type.path = path;
    type.gameModel = gameModel;
    type.includeFileTextures = includeTextures;
    type.data = ModelManager::GetInstance()->GetModel(path, folder);
    // The meshes are copied so that visibility and textures can be changed here without touching
    // the data the manager returned. A failed load leaves an empty list.
    type.meshes = type.data != nullptr ? *type.data->meshes : std::vector<Mesh>{};
    if (includeTextures && type.data != nullptr) {
        type.textureCache = type.data->materialTextures;
    } else {
        for (Mesh& mesh : type.meshes) {
            mesh.textures.clear();
        }
        type.textureCache.clear();
    }
    SelectModelType(fileName);
    currentFileName = fileName;
    if (type.data == nullptr) {
        // The file name stays listed, so a save keeps it.
        Log::Engine().error("Model \"{}\" could not be loaded; it is listed but not shown.", fileName);
        return;
    }
    Log::Engine().info("Model \"{}\" loaded successfully.", fileName);
    loaded = true;
}

// Makes a loaded type current and restarts its animation from zero. An unknown name leaves the
// present selection and its playback untouched.
void Model::SelectModelType(const std::string& fileName)
{
    auto it = modelTypes.find(fileName);
    if (it == modelTypes.end()) {
        return;
    }
    currentFileName = fileName;
    currentData = it->second.data;
    if (currentData != nullptr && currentData->animated) {
        // A file without a tick rate is played at 25 ticks per second. The duration is then turned
        // from ticks into seconds: 50 ticks at 25 per second last 2 seconds.
        ticksPerSecond = currentData->ticksPerSecond != 0.0f ? currentData->ticksPerSecond : 25.0f;
        duration = currentData->duration / ticksPerSecond;
    }
    time = 0.0f;
    playing = true;
}

void Model::SetMeshVisible(const std::string& fileName, int meshIndex, bool visible)
{
    auto it = modelTypes.find(fileName);
    if (it == modelTypes.end() || meshIndex < 0 || meshIndex >= static_cast<int>(it->second.meshes.size())) {
        return;
    }
    it->second.meshes[meshIndex].visible = visible;
}

// Puts one image on one mesh of the current type and records it for saving. The type must have
// been selected first, since an out-of-range mesh index or a missing type makes the call do
// nothing.
void Model::SetCustomTexture(const std::string& imagePath, int meshIndex, int kind, bool active)
{
    ModelType* type = CurrentType();
    if (type == nullptr || meshIndex < 0 || meshIndex >= static_cast<int>(type->meshes.size())) {
        return;
    }
    const std::string textureName = ResourceManager::FileName(imagePath);
    if (!type->textureCache.contains(textureName)) {
        Texture texture;
        texture.glId = ModelManager::GetInstance()->LoadTextureFile(WithForwardSlashes(imagePath));
        texture.kind = kind;
        type->textureCache[textureName] = texture;
    }
    // Works on a copy of the cached entry, so that kind and active state can differ between the
    // meshes that use the same image.
    Texture texture = type->textureCache[textureName];
    texture.kind = kind;
    texture.active = active;

    std::vector<Texture>& textures = type->meshes[meshIndex].textures;
    // A mesh gets one texture of a kind from here: an existing one is replaced in place. A new one
    // goes before the first texture of the next kind, or at the end if there is none.
    auto same = std::find_if(textures.begin(), textures.end(), [&](const Texture& t) { return t.kind == kind; });
    if (same != textures.end()) {
        *same = texture;
    } else {
        auto next =
            std::find_if(textures.begin(), textures.end(), [&](const Texture& t) { return t.kind == kind + 1; });
        textures.insert(next, texture);
    }

    std::string relative = WithForwardSlashes(imagePath);
    const std::string folder = ResourceManager::GetFolder(ResourceFolder::GameModels);
    // Paths inside the game's model folder are stored relative to it, and Deserialize puts the
    // folder back in front. Other paths are stored whole.
    if (relative.starts_with(folder)) {
        relative = relative.substr(folder.size());
    }
    // One record per mesh and kind is kept, so setting a texture again overwrites its record and
    // does not add a second one to the save.
    auto record = std::find_if(type->customTextures.begin(), type->customTextures.end(),
                               [&](const CustomTextureRecord& r) { return r.meshIndex == meshIndex && r.kind == kind; });
    if (record != type->customTextures.end()) {
        *record = {relative, meshIndex, kind, active};
    } else {
        type->customTextures.push_back({relative, meshIndex, kind, active});
    }
}

void Model::SetEmissiveActive(bool active)
{
    // The switch remembers the last state applied, so a call that would not change it skips the
    // walk over the types.
    if (modelTypes.empty() || textureSwitches[4] == active) {
        return;
    }
    textureSwitches[4] = active;
    for (auto& [fileName, type] : modelTypes) {
        for (Mesh& mesh : type.meshes) {
            for (Texture& texture : mesh.textures) {
                if (texture.kind == 4) {
                    texture.active = active;
                }
            }
        }
        // The records change along with the live textures, so that a save writes the new state.
        for (CustomTextureRecord& record : type.customTextures) {
            if (record.kind == 4) {
                record.active = active;
            }
        }
    }
}

// Sets the scale shared by all meshes and discards the individual values, so SetMeshGrowth has to
// be called after this one to have an effect.
void Model::SetGrowth(float value)
{
    growth = value;
    meshGrowth.clear();
}

void Model::SetMeshGrowth(int meshIndex, float value)
{
    if (meshIndex < 0) {
        return;
    }
    if (static_cast<int>(meshGrowth.size()) <= meshIndex) {
        // The slots up to this index are filled with the shared growth, so meshes in between look
        // the same as before. With growth 1 and an empty list, setting mesh 2 to 0.5 gives 1, 1,
        // 0.5.
        meshGrowth.resize(static_cast<std::size_t>(meshIndex) + 1, growth);
    }
    meshGrowth[static_cast<std::size_t>(meshIndex)] = value;
}

float Model::MeshGrowth(int meshIndex) const
{
    return meshIndex >= 0 && meshIndex < static_cast<int>(meshGrowth.size()) ? meshGrowth[static_cast<std::size_t>(meshIndex)]
                                                                             : growth;
}

// ---- Drawing ---------------------------------------------------------------

void Model::RefreshModelMatrix()
{
    // Without an owner or a transform the previous matrix stays in use.
    if (owner) {
        if (const Transform* transform = owner->GetComponent<Transform>()) {
            modelMatrix = transform->modelMatrix;
        }
    }
}

// True if nothing has been loaded yet, the shown alpha is at or below the engine's threshold, or
// the owner is hidden. QueueLit, LitDraw and ShadowDraw ask this before they do any work.
bool Model::Invisible() const
{
    return !loaded || ShownColor()[3] <= GraphicsEngine::invisibleAlpha || (owner && owner->Hidden());
}

// Has to run before DrawMeshes, which reads the refreshed matrix for culling and for choosing
// detail. A depth program gets the model matrix and bones but no camera or colour.
void Model::SetCommonUniforms(Shader& shader, bool depthProgram)
{
    RefreshModelMatrix();
    shader.SetMatrix("model", modelMatrix);
    if (!depthProgram) {
        if (const Camera* camera = GeometryArithmetic::GetInstance()->activeCamera) {
            shader.SetMatrix("view", camera->view);
            shader.SetMatrix("projection", camera->projection.data(), false);
        }
        shader.SetVec4("color", ShownColor().data());
    }
    if (currentData != nullptr && currentData->animated) {
        shader.SetInt("partOfAnimatedModel", 1);
        UploadBones(depthProgram, shader.programId);
    } else {
        // Written for static models too, because a uniform keeps its value in the program and the
        // model drawn before may have set it to 1.
        shader.SetInt("partOfAnimatedModel", 0);
    }
}

// Hands the model to the engine with its depth and whether it is opaque; the actual draw calls
// come from DrawQueued.
void Model::QueueLit()
{
    if (Invisible()) {
        return;
    }
    RefreshModelMatrix();
    const Camera* camera = GeometryArithmetic::GetInstance()->activeCamera;
    const glm::vec3 origin(modelMatrix(0, 3), modelMatrix(1, 3), modelMatrix(2, 3));
    // The camera looks down its negative z axis, so the sign is turned to make depth grow with
    // distance. An origin at view z = -8 gives 8. It is measured to the model's origin, not to its
    // nearest surface.
    const float depth = camera != nullptr ? -camera->view.TransformPoint(origin).z : 0.0f;
    GraphicsEngine::GetInstance()->QueueLitModel(*this, depth, ShownColor()[3] >= 1.0f);
}

void Model::DrawQueued(Shader& shader)
{
    SetCommonUniforms(shader, false);
    shader.SetFloat("emissiveIntensity", emissiveIntensity);
    DrawMeshes(shader, true, true);
}

// The solid-colour path: it draws at once, with blending switched on around the meshes, and leaves
// out the view culling that DrawQueued asks for.
void Model::LitDraw(Shader& shader)
{
    if (Invisible()) {
        return;
    }
    SetCommonUniforms(shader, false);
    shader.SetFloat("emissiveIntensity", emissiveIntensity);
    glEnable(GL_BLEND);
    DrawMeshes(shader, true, false);
    glDisable(GL_BLEND);
}

// Called once for each shadow pass, and the pass decides what happens. A survey draws nothing and
// reports static casters; the static pass draws models without animation, and the moving pass
// draws the animated ones. An animated model therefore stays out of the static map, whatever its
// playback state.
void Model::ShadowDraw(Shader& shader)
{
    if (Invisible() || !castShadow) {
        return;
    }
    GraphicsEngine* graphics = GraphicsEngine::GetInstance();
    const bool moving = currentData != nullptr && currentData->animated;
    switch (graphics->CurrentShadowPass()) {
    case GraphicsEngine::ShadowPass::Survey:
        if (!moving) {
            NoteShadowState(*graphics);
        }
        return;
    case GraphicsEngine::ShadowPass::Static:
        if (moving) {
            return;
        }
        break;
    case GraphicsEngine::ShadowPass::Moving:
        if (!moving) {
            return;
        }
        graphics->NoteMovingCaster();
        break;
    }
    SetCommonUniforms(shader, true);
    DrawMeshes(shader, false, false);
}

// Reports the bytes that identify this caster and shape its shadow: the model, its current type,
// the matrix, the growth values and the visibility of its meshes. DrawMeshes uses the same inputs
// to place and select static meshes, so keep the two in step.
void Model::NoteShadowState(GraphicsEngine& graphics)
{
    // The survey returns before SetCommonUniforms, so the matrix has to be refreshed here or a
    // moved model would report its old place.
    RefreshModelMatrix();
    const Model* self = this;
    const ModelType* type = CurrentType();
    graphics.NoteStaticCaster(&self, sizeof self);
    graphics.NoteStaticCaster(&type, sizeof type);
    graphics.NoteStaticCaster(modelMatrix.Data(), sizeof(float) * 16);
    graphics.NoteStaticCaster(&growth, sizeof growth);
    // With no individual values the length is zero and the pointer may be null.
    graphics.NoteStaticCaster(meshGrowth.data(), sizeof(float) * meshGrowth.size());
    if (type != nullptr) {
        for (const Mesh& mesh : type->meshes) {
            const unsigned char visible = mesh.visible ? 1 : 0;
            graphics.NoteStaticCaster(&visible, 1);
        }
    }
}

bool Model::BindTextures(const Mesh& mesh, Shader& shader, float emissiveIntensity)
{
    // Unit k holds the first active texture of kind k; the samplers point
    // there once per program (GraphicsEngine::materialSamplers).
    std::array<unsigned, 5> units{};
    // Keeps the first active texture of each kind and ignores later ones. An inactive texture does
    // not claim its slot, so an active one of the same kind further on can still take it.
    std::array<bool, 5> present{};
    for (const Texture& texture : mesh.textures) {
        if (texture.active && texture.kind >= 0 && texture.kind <= 4 && !present[texture.kind]) {
            present[texture.kind] = true;
            units[texture.kind] = texture.glId;
        }
    }
    if (!present[0]) {
        // No diffuse: sample plain white, so the mesh shows its colour.
        units[0] = ModelManager::GetInstance()->WhiteTexture();
    }
    // Counting down leaves unit 0 as the active one. Kinds without a texture bind 0, which clears
    // what the previous mesh had there.
    for (int unit = 4; unit >= 0; --unit) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glBindTexture(GL_TEXTURE_2D, units[static_cast<std::size_t>(unit)]);
    }
    const bool emissive = present[4];
    shader.SetInt("sentEmissiveSampler", emissive ? 1 : 0);
    shader.SetInt("sentSpecularSampler", present[1] ? 1 : 0);
    // True when the mesh has an emissive map and the intensity makes it visible; DrawMeshes then
    // reports the mesh as glowing.
    return emissive && emissiveIntensity > 0.0f;
}

// Draws the visible meshes of the current type, each with its own growth, culling and level of
// detail. It relies on modelMatrix and the "model" uniform being set already, and restores that
// uniform after each mesh that changes it.
void Model::DrawMeshes(Shader& shader, bool withTextures, bool cullToView)
{
    ModelType* type = CurrentType();
    if (type == nullptr) {
        return;
    }
    // Without textures this is the shadow pass, which sees its map's box.
    const ShadowFrustum* shadowMap = withTextures ? nullptr : &GraphicsEngine::GetInstance()->CurrentShadowFrustum();
    for (std::size_t index = 0; index < type->meshes.size(); ++index) {
        const Mesh& mesh = type->meshes[index];
        const float scale = MeshGrowth(static_cast<int>(index));
        // A growth of zero or less hides a mesh just as its visible flag does.
        if (!mesh.visible || mesh.vertexArray == 0 || scale <= 0.0f) {
            continue;
        }
        // Bones may carry vertices past the rest pose.
        const float reach = mesh.boundsRadius * LargestScale(modelMatrix) * scale *
                            (currentData != nullptr && currentData->animated ? 2.0f : 1.0f);
        // The centre is grown before the model transform, in the same order as the matrix sent to
        // the shader below, so the sphere stays on the drawn mesh.
        const glm::vec3 centre = modelMatrix.TransformPoint(mesh.boundsCentre * scale);
        // A zero radius means there are no bounds to test, so the mesh is drawn without culling.
        // Otherwise reach covers the longest axis: radius 2, scale 3 and growth 0.5 give 3, or 6
        // for an animated model.
        if (cullToView && mesh.boundsRadius > 0.0f) {
            const Camera* camera = GeometryArithmetic::GetInstance()->activeCamera;
            if (camera != nullptr && !camera->SphereInView(centre, reach)) {
                continue;
            }
        }
        if (shadowMap != nullptr && mesh.boundsRadius > 0.0f && !shadowMap->MayCover(centre, reach)) {
            continue;
        }
        // Growth is multiplied on the right, so it scales the mesh about its own origin before the
        // model matrix places it. Writing just the diagonal relies on a new Matrix4 starting as
        // the identity.
        if (scale != 1.0f) {
            Matrix4 grown;
            grown(0, 0) = grown(1, 1) = grown(2, 2) = scale;
            shader.SetMatrix("model", modelMatrix * grown);
        }
        if (withTextures && BindTextures(mesh, shader, emissiveIntensity)) {
            // With bounds, the glow is limited to the box around the sphere; without them the
            // engine is told of a glow with no extent.
            if (mesh.boundsRadius > 0.0f) {
                GraphicsEngine::GetInstance()->NoteGlow(centre - glm::vec3(reach), centre + glm::vec3(reach));
            } else {
                GraphicsEngine::GetInstance()->NoteGlow();
            }
        }
        // Small meshes draw coarser: by the scene pixels they cover, or in
        // the shadow map by its texels, where only the silhouette counts.
        const float pixelsPerUnit = shadowMap != nullptr ? shadowMap->TexelsPerUnit() : ScenePixelsPerUnit(centre);
        // The density is converted from world units to the mesh's own units. At 10 pixels per
        // world unit, scale 3 and growth 0.5, one mesh unit covers 15 pixels.
        const Mesh::IndexRange range = mesh.RangeFor(pixelsPerUnit * LargestScale(modelMatrix) * scale);
        glBindVertexArray(mesh.vertexArray);
        DrawCounter::Elements(range.indexCount, range.firstIndex);
        glBindVertexArray(0);
        // The next mesh may have growth 1 and would not set the matrix itself, so it would inherit
        // this one.
        if (scale != 1.0f) {
            shader.SetMatrix("model", modelMatrix);
        }
    }
}

// ---- Skeletal animation ----------------------------------------------------

void Model::UploadBones(bool depthProgram, unsigned programId)
{
    // Bone locations belong to a particular program, so they are fetched for the one being drawn
    // with. That program must be in use already, because the upload below writes to the current
    // program.
    const std::vector<int>& locations = ModelManager::GetInstance()->BoneLocations(depthProgram, programId);
    AdvanceAnimation();
    for (std::size_t i = 0; i < boneTransforms.size(); ++i) {
        if (i >= static_cast<std::size_t>(ModelManager::maxBones)) {
            Log::Engine().error("Exceeded the max amount of bones per model!");
            break;
        }
        // GL_TRUE transposes on upload, since Matrix4 stores its rows one after another and OpenGL
        // expects columns.
        glUniformMatrix4fv(locations[i], 1, GL_TRUE, boneTransforms[i].Data());
    }
}

void Model::AdvanceAnimation()
{
    // One model can be drawn in several passes per frame. The flag lets the first of them step the
    // time, and until it is cleared the others use the same pose; without it the animation would
    // run faster with each extra pass.
    if (!bonesComputedThisFrame) {
        UpdateAnimation(boneTransforms);
        bonesComputedThisFrame = true;
    }
}

// Steps the time, evaluates the node tree at that moment and fills the output with one matrix per
// bone index. A type without animation empties the output, so no bones are uploaded.
void Model::UpdateAnimation(std::vector<Matrix4>& out)
{
    ModelType* type = CurrentType();
    if (type == nullptr || type->data == nullptr || !type->data->animated) {
        out.clear();
        return;
    }
    ++animationUpdates;
    const ModelData& data = *type->data;
    if (playing) {
        const float dt = GameEngine::GetInstance()->CappedDeltaTime();
        // Time is in seconds, and the frame's capped delta is scaled by the playback speed.
        time += dt * speed;
        if (time >= duration) {
            // The remainder carries the overshoot into the next round of a looping animation: with
            // a duration of 2, a time of 2.3 becomes 0.3. A zero duration is kept away from fmod,
            // which would return NaN.
            const float wrapped = duration > 0.0f ? std::fmod(time, duration) : 0.0f;
            if (type->loop) {
                time = wrapped;
            } else {
                playing = false;
                time = duration - wrapped;
            }
        }
    }
    // Key times are in ticks, so 0.4 seconds at 25 ticks per second looks up tick 10. A paused
    // animation gets here too and is evaluated at its held time.
    const float tick = ticksPerSecond * time;
    if (data.hasRootNode) {
        EvaluateNode(tick, data.rootNode, Matrix4::Identity(), *type);
    }
    // EvaluateNode stores results by bone name, and the shader wants them by index. Indices that
    // no bone in the map uses stay at the identity.
    out.assign(static_cast<std::size_t>(data.boneCount), Matrix4::Identity());
    for (const auto& [boneName, info] : data.boneMap) {
        if (info.index >= 0 && info.index < data.boneCount) {
            out[info.index] = type->finalBoneTransforms[boneName];
        }
    }
}

// Walks the tree from parent to child, because a node's pose is relative to its parent and needs
// the parent's finished matrix. Results for nodes that are bones go into the type's
// finalBoneTransforms.
void Model::EvaluateNode(float tick, const NodeData& node, const Matrix4& parent, ModelType& type)
{
    const ModelData& data = *type.data;
    Matrix4 local = node.transform;
    // An animation channel replaces the node's stored transform completely; a node without one
    // keeps it.
    if (auto channel = data.channels.find(node.name); channel != data.channels.end()) {
        const glm::vec3 s = Animation::InterpolateScaling(tick, channel->second.scalings);
        const QuaternionKey r = Animation::InterpolateRotation(tick, channel->second.rotations);
        const glm::vec3 p = Animation::InterpolatePosition(tick, channel->second.positions);
        Matrix4 scaling;
        scaling(0, 0) = s.x;
        scaling(1, 1) = s.y;
        scaling(2, 2) = s.z;
        Matrix4 translation;
        translation(0, 3) = p.x;
        translation(1, 3) = p.y;
        translation(2, 3) = p.z;
        // Read from right to left: scale first, then rotate, then move, so the translation is
        // neither scaled nor turned.
        local = translation * Animation::RotationMatrix(r) * scaling;
    }
    const Matrix4 global = parent * local;
    if (auto bone = data.boneMap.find(node.name); bone != data.boneMap.end()) {
        // The rightmost matrix acts first: the offset takes a vertex into the bone's space, the
        // global pose moves it with the skeleton, and the global inverse is applied last.
        type.finalBoneTransforms[node.name] = data.globalInverse * global * bone->second.offset;
    }
    for (const NodeData& child : node.children) {
        EvaluateNode(tick, child, global, type);
    }
}

namespace Animation {

namespace {

// The index i of the key pair (i, i + 1) around `tick`, or `fallback` when
// the tick is past the last key.
template <typename Key>
std::size_t PairIndex(float tick, const std::vector<Key>& keys, std::size_t fallback)
{
    // Needs keys sorted by time. With keys at 0, 10 and 20, tick 12 gives 1; tick 10 also gives 1,
    // because the comparison is strict and a key's own time starts the next pair.
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        if (tick < keys[i + 1].time) {
            return i;
        }
    }
    return fallback;
}

float Factor(float tick, double t0, double t1, const char* message)
{
    // The share of the way from the first key to the second: tick 12 between 10 and 20 gives 0.2.
    const double factor = (static_cast<double>(tick) - t0) / (t1 - t0);
    // Written as a negated range test so that NaN, which two keys with equal times can produce, is
    // caught as well and gets the halfway value.
    if (!(factor >= 0.0 && factor <= 1.0)) {
        Log::Engine().warn(message);
        return 0.5f;
    }
    return static_cast<float>(factor);
}

glm::vec3 InterpolateVector(float tick, const std::vector<VectorKey>& keys, const glm::vec3& none,
                            const char* noKeys, const char* outOfRange)
{
    // No keys yields the caller's neutral value, and a single key holds for the whole animation.
    // Past these two checks there are at least two keys, so a pair can be read.
    if (keys.empty()) {
        Log::Engine().warn(noKeys);
        return none;
    }
    if (keys.size() == 1) {
        return keys[0].value;
    }
    const std::size_t i = PairIndex(tick, keys, 0);
    const float factor = Factor(tick, keys[i].time, keys[i + 1].time, outOfRange);
    return keys[i].value + factor * (keys[i + 1].value - keys[i].value);
}

}  // namespace

glm::vec3 InterpolatePosition(float tick, const std::vector<VectorKey>& keys)
{
    return InterpolateVector(tick, keys, glm::vec3(0.0f), "No translation keys for interpolation computation!",
                             "Position factor not within the range of 0.0f and 1.0f for interpolation computation!");
}

glm::vec3 InterpolateScaling(float tick, const std::vector<VectorKey>& keys)
{
    // The neutral scale is 1, not 0, so a channel without scaling keys does not collapse its node
    // to a point.
    return InterpolateVector(tick, keys, glm::vec3(1.0f), "No scaling keys for interpolation computation!",
                             "Scaling factor not within the range of 0.0f and 1.0f for interpolation computation!");
}

// Spherical interpolation between the two keys around the tick, which turns at a steady rate. The
// blended result is normalized, while a single key is returned just as it is stored.
QuaternionKey InterpolateRotation(float tick, const std::vector<QuaternionKey>& keys)
{
    if (keys.empty()) {
        Log::Engine().warn("No rotation keys for interpolation computation!");
        return {};
    }
    if (keys.size() == 1) {
        return keys[0];
    }
    const std::size_t i = PairIndex(tick, keys, keys.size() - 2);
    const float factor = Factor(tick, keys[i].time, keys[i + 1].time,
                                "Rotation factor not within the range of 0.0f and 1.0f for interpolation computation!");
    const QuaternionKey& q0 = keys[i];
    QuaternionKey q1 = keys[i + 1];
    float cosine = q0.w * q1.w + q0.x * q1.x + q0.y * q1.y + q0.z * q1.z;
    // A quaternion and its negative are the same rotation. Flipping one when the dot product is
    // negative makes the blend take the shorter way round.
    if (cosine < 0.0f) {
        cosine = -cosine;
        q1.w = -q1.w;
        q1.x = -q1.x;
        q1.y = -q1.y;
        q1.z = -q1.z;
    }
    float w0 = 1.0f - factor;
    float w1 = factor;
    // For nearly equal rotations the sine approaches zero and the division would become unstable,
    // so the linear weights stay. This also keeps a dot product rounded slightly above 1 out of
    // acos. At a right angle and factor 0.5, both weights are about 0.707.
    if (1.0f - cosine > 0.0001f) {
        const float angle = std::acos(cosine);
        const float sine = std::sin(angle);
        w0 = std::sin((1.0f - factor) * angle) / sine;
        w1 = std::sin(factor * angle) / sine;
    }
    QuaternionKey out;
    out.time = 0.0;
    out.w = w0 * q0.w + w1 * q1.w;
    out.x = w0 * q0.x + w1 * q1.x;
    out.y = w0 * q0.y + w1 * q1.y;
    out.z = w0 * q0.z + w1 * q1.z;
    const float length = std::sqrt(out.w * out.w + out.x * out.x + out.y * out.y + out.z * out.z);
    // Rounding and the linear weights can leave the length off 1, which RotationMatrix depends on.
    if (length != 0.0f) {
        out.w /= length;
        out.x /= length;
        out.y /= length;
        out.z /= length;
    }
    return out;
}

// Expects a unit quaternion; another length would bring scaling or skew into the matrix. The
// values are listed row by row for column vectors. With w = z = 0.7071 the first column is (0, 1,
// 0), so the x axis turns onto y.
Matrix4 RotationMatrix(const QuaternionKey& q)
{
    const float w = q.w, x = q.x, y = q.y, z = q.z;
    Matrix4 m;
    m.m = {1 - 2 * (y * y + z * z), 2 * (x * y - w * z), 2 * (x * z + w * y), 0,
           2 * (x * y + w * z), 1 - 2 * (x * x + z * z), 2 * (y * z - w * x), 0,
           2 * (x * z - w * y), 2 * (y * z + w * x), 1 - 2 * (x * x + y * y), 0,
           0, 0, 0, 1};
    return m;
}

}  // namespace Animation

// ---- Files -----------------------------------------------------------------

void Model::Deserialize(const rapidjson::Value& value)
{
    // Reads one type. Loading comes first because it makes the type current, and the texture and
    // mesh settings that follow apply to the current type. Colour and draw type belong to the
    // whole model, so with several types the last one read decides the draw type.
    auto readType = [this](const rapidjson::Value& object) {
        const int modelPath = Json::GetInt(object, "ModelPath");
        const std::string folder =
            ResourceManager::GetFolder(modelPath == 1 ? ResourceFolder::GameModels : ResourceFolder::EngineModels);
        std::string path = folder + WithForwardSlashes(Json::GetString(object, "ModelFile"));
        if (GameEngine::loadPackagedData) {
            bool replaced = false;
            path = ResourceManager::GetInstance()->GetPackagedPath(path, true, &replaced);
        }
        LoadModelType(path, Json::GetBool(object, "LoadModelFileTex"));
        Json::GetFloats(object, "Color", color.data(), 4);

        const rapidjson::Value& custom = Json::Member(object, "CustomTex");
        if (custom.IsArray()) {
            for (const rapidjson::Value& entry : custom.GetArray()) {
                std::string texturePath = WithForwardSlashes(Json::GetString(entry, "TexPath"));
                // Relative to the game's model folder; files written when the
                // program ran beside the data named it "../Resources/...".
                static constexpr std::string_view oldRoot = "../Resources/";
                // The old prefix is cut off and the rest resolved under the data directory:
                // "../Resources/Models/a.png" asks for "Models/a.png". A path starting with a
                // slash is used as it stands.
                if (texturePath.starts_with(oldRoot)) {
                    texturePath = Paths::DataPath(texturePath.substr(oldRoot.size()));
                } else if (!texturePath.starts_with("/")) {
                    texturePath = ResourceManager::GetFolder(ResourceFolder::GameModels) + texturePath;
                }
                // A missing or non-boolean entry counts as active.
                const rapidjson::Value& active = Json::Member(entry, "TexActive");
                SetCustomTexture(texturePath, Json::GetInt(entry, "TexMeshIndex"), Json::GetInt(entry, "TexType"),
                                 active.IsBool() ? active.GetBool() : true);
            }
        }
        ModelType* type = CurrentType();
        const rapidjson::Value& settings = Json::Member(object, "MeshSettings");
        if (type != nullptr && settings.IsArray()) {
            std::size_t i = 0;
            for (const rapidjson::Value& entry : settings.GetArray()) {
                // Settings match meshes by position. Surplus entries are ignored, and meshes
                // without an entry keep the flags they were loaded with.
                if (i < type->meshes.size()) {
                    const bool draw = Json::GetBool(entry, "DrawOnStartup");
                    type->meshes[i].drawOnStartup = draw;
                    type->meshes[i].visible = draw;
                }
                ++i;
            }
        }
        const rapidjson::Value& loop = Json::Member(object, "AnimLoop");
        // Without a boolean here the type keeps the loop setting it already has.
        if (type != nullptr && loop.IsBool()) {
            type->loop = loop.GetBool();
        }
        SetDrawType(Json::GetInt(object, "Shader"));
    };

    const rapidjson::Value& types = Json::Member(value, "ModelTypes");
    // Without an array, the value itself is read as a single type.
    if (types.IsArray()) {
        for (const rapidjson::Value& object : types.GetArray()) {
            readType(object);
        }
    } else {
        readType(value);
    }
    castShadow = Json::GetBool(value, "CastShadow");
    const rapidjson::Value& intensity = Json::Member(value, "EmissiveIntensity");
    // A missing intensity leaves the present value, whereas zero is a number and is taken over.
    if (intensity.IsNumber()) {
        emissiveIntensity = static_cast<float>(intensity.GetDouble());
    }
}

void Model::Serialize(JSONWriter::Writer& writer)
{
    const ModelType* current = CurrentType();
    const bool currentAnimated = current != nullptr && current->data != nullptr && current->data->animated;
    // The current type goes last, so that reading the file makes it current again.
    std::vector<std::string> order = typeOrder;
    // Types are loaded in file order and each load selects its type, so the position in the array
    // is all that records which one is current.
    if (auto it = std::find(order.begin(), order.end(), currentFileName); it != order.end()) {
        order.erase(it);
        order.push_back(currentFileName);
    }
    writer.Key("ModelTypes");
    writer.StartArray();
    for (const std::string& fileName : order) {
        const ModelType& type = modelTypes.at(fileName);
        writer.StartObject();
        writer.Key("ModelPath");
        writer.Int(type.gameModel ? 1 : 0);
        writer.Key("ModelFile");
        writer.String(ModelFileEntry(type.path).c_str());
        writer.Key("Shader");
        // Draw type and colour are model-wide, so the same values are repeated in each type's
        // object, where Deserialize looks for them.
        writer.Int(drawType);
        Json::WriteFloats(writer, "Color", color.data(), 4);
        writer.Key("LoadModelFileTex");
        writer.Bool(type.includeFileTextures);
        if (!type.customTextures.empty()) {
            writer.Key("CustomTex");
            writer.StartArray();
            for (const CustomTextureRecord& record : type.customTextures) {
                writer.StartObject();
                writer.Key("TexPath");
                writer.String(record.path.c_str());
                writer.Key("TexMeshIndex");
                writer.Int(record.meshIndex);
                writer.Key("TexType");
                writer.Int(record.kind);
                writer.Key("TexActive");
                writer.Bool(record.active);
                writer.EndObject();
            }
            writer.EndArray();
        }
        writer.Key("MeshSettings");
        writer.StartArray();
        for (const Mesh& mesh : type.meshes) {
            writer.StartObject();
            writer.Key("DrawOnStartup");
            // Saves the startup flag and not the live visibility, so a mesh hidden through
            // SetMeshVisible while running does not change the file.
            writer.Bool(mesh.drawOnStartup);
            writer.EndObject();
        }
        writer.EndArray();
        if (currentAnimated) {
            writer.Key("AnimLoop");
            writer.Bool(type.loop);
        }
        writer.EndObject();
    }
    writer.EndArray();
    writer.Key("CastShadow");
    writer.Bool(castShadow);
    writer.Key("EmissiveIntensity");
    writer.Double(static_cast<double>(emissiveIntensity));
}

// ---- Inspector -------------------------------------------------------------

}  // namespace Vantric
