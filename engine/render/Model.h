#pragma once
// Draws an imported 3D model at its entity's transform. One component can
// hold several loaded files (its model types) and draws the current one; an
// animated type advances its skeletal animation once per frame, in whichever
// pass draws the model first, and uploads up to 50 bone matrices.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/CallbackMap.h"
#include "core/Matrix4.h"
#include "core/Texture.h"
#include "render/ModelManager.h"
#include "scene/Component.h"

namespace Vantric {

class GraphicsEngine;
class Shader;

struct CustomTextureRecord {
    std::string path;  // relative to the models folder
    int meshIndex = 0;
    int kind = 0;
    bool active = true;
};

// One loaded file inside a Model.
struct ModelType {
    std::string path;  // as loaded
    bool gameModel = true;
    bool includeFileTextures = true;
    ModelData* data = nullptr;
    std::vector<Mesh> meshes;  // this component's copy
    std::unordered_map<std::string, Texture> textureCache;
    std::unordered_map<std::string, Matrix4> finalBoneTransforms;
    std::vector<CustomTextureRecord> customTextures;
    bool loop = false;
};

class Model : public Component {
public:
    enum DrawType { Lighting = 0, SolidColour = 1, CubeMap = 2, FontUI = 3 };

    explicit Model(const std::string& path = {});
    ~Model() override;

    void DrawInspector() override;
    void Deserialize(const rapidjson::Value& value) override;
    void Serialize(JSONWriter::Writer& writer) override;

    // Binds a mesh's first texture of each kind to that kind's unit (white
    // without a diffuse map) and tells the lit program which maps it has;
    // true when the mesh glows.
    static bool BindTextures(const Mesh& mesh, Shader& shader, float emissiveIntensity);

    // Loads a file (full path) as a model type and makes it current.
    void LoadModelType(const std::string& path, bool includeTextures);
    // Makes a loaded type current and restarts its animation.
    void SelectModelType(const std::string& fileName);
    void SetDrawType(int type);
    void SetDisplayed(bool displayed);
    void SetMeshVisible(const std::string& fileName, int meshIndex, bool visible);
    void SetCustomTexture(const std::string& imagePath, int meshIndex, int kind, bool active);
    void SetEmissiveActive(bool active);
    // Growth scales a mesh about the model origin; 1 draws it as loaded.
    void SetGrowth(float value);
    void SetMeshGrowth(int meshIndex, float value);
    float MeshGrowth(int meshIndex) const;

    // The current type, or null.
    ModelType* CurrentType();

    // Skeletal animation.
    void UploadBones(bool depthProgram, unsigned programId);
    void UpdateAnimation(std::vector<Matrix4>& out);
    // Advances the clock and the pose once per frame, at the first call.
    void AdvanceAnimation();

    // Draw callables. The lit list only queues the model with the engine,
    // which draws the queue sorted (DrawQueued); the solid-colour list
    // draws at once with blending on.
    void QueueLit();
    void DrawQueued(Shader& shader);
    void LitDraw(Shader& shader);
    void ShadowDraw(Shader& shader);
    void FrameEnd() { bonesComputedThisFrame = false; }

    // The list of draw type 2: nothing runs it.
    static inline CallbackMap<void(Shader&)> cubeMapDraw;

    std::pair<int, int> litSubscription{-1, -1};
    std::pair<int, int> shadowSubscription{-1, -1};
    std::pair<int, int> frameEndSubscription{-1, -1};
    std::pair<int, int> solidSubscription{-1, -1};
    std::pair<int, int> cubeMapSubscription{-1, -1};
    std::map<std::string, ModelType> modelTypes;
    std::vector<std::string> typeOrder;  // file names in load order
    bool loaded = false;
    bool displayed = false;
    int drawType = Lighting;
    int editorShaderChoice = Lighting;
    ModelData* currentData = nullptr;

    // Animation state.
    bool playing = true;
    float speed = 1.0f;
    float time = 0.0f;           // seconds, scaled by speed
    float ticksPerSecond = 0.0f;
    float duration = 0.0f;       // seconds at speed 1

    bool editorIncludeTextures = true;
    int selectedMesh = 0;
    int selectedTextureKind = 0;
    bool castShadow = false;
    std::string currentFileName;
    std::vector<Matrix4> boneTransforms;
    bool bonesComputedThisFrame = false;
    float emissiveIntensity = 1.0f;
    std::array<bool, 5> textureSwitches{};
    std::array<float, 4> color{1.0f, 1.0f, 1.0f, 1.0f};
    // Shown instead of `color` and never saved: the editor's node marker
    // colours, and above them its hover tint.
    std::optional<std::array<float, 4>> markerColor;
    std::optional<std::array<float, 4>> hoverColor;
    const std::array<float, 4>& ShownColor() const
    {
        return hoverColor ? *hoverColor : markerColor ? *markerColor : color;
    }
    Matrix4 modelMatrix;
    // Per mesh index; meshes beyond the list grow by `growth`.
    std::vector<float> meshGrowth;
    float growth = 1.0f;

    // How many times the clock advanced (for tests and profiling).
    int animationUpdates = 0;

private:
    void Subscribe(int type);
    void Unsubscribe(int type);
    void DrawMeshes(Shader& shader, bool withTextures, bool cullToView);
    // Folds what a static caster's shadow depends on into the survey.
    void NoteShadowState(GraphicsEngine& graphics);
    void RefreshModelMatrix();
    bool Invisible() const;
    void SetCommonUniforms(Shader& shader, bool depthProgram);
    void EvaluateNode(float tick, const NodeData& node, const Matrix4& parent, ModelType& type);
};

// Interpolation helpers of the skeletal animation, exposed for tests.
namespace Animation {
glm::vec3 InterpolatePosition(float tick, const std::vector<VectorKey>& keys);
glm::vec3 InterpolateScaling(float tick, const std::vector<VectorKey>& keys);
QuaternionKey InterpolateRotation(float tick, const std::vector<QuaternionKey>& keys);
Matrix4 RotationMatrix(const QuaternionKey& q);
}  // namespace Animation

}  // namespace Vantric
