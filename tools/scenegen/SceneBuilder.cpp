#include "SceneBuilder.h"

#include <cstdio>
#include <stdexcept>

#include "core/JSONFile.h"
#include "core/JSONWriter.h"
#include "core/ResourceManager.h"
#include "scene/SceneManager.h"
#include "scene/Transform.h"

using namespace Vantric;

namespace SceneGen {

namespace {

std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"') {
            out += '\\';
        }
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

std::string Bool(bool value) { return value ? "true" : "false"; }

}  // namespace

std::string CustomTexture(const std::string& path, int mesh, int kind, bool active)
{
    return "{\"TexPath\":" + Quoted(path) + ",\"TexMeshIndex\":" + std::to_string(mesh) +
           ",\"TexType\":" + std::to_string(kind) + ",\"TexActive\":" + Bool(active) + "}";
}

std::string ModelComponent(const std::vector<ModelFile>& files, bool castShadow)
{
    std::string types;
    for (const ModelFile& f : files) {
        types += types.empty() ? "" : ",";
        types += "{\"ModelPath\":" + std::to_string(f.modelPath) + ",\"ModelFile\":" + Quoted(f.file) +
                 ",\"Shader\":" + std::to_string(f.shader) + ",\"Color\":" + f.color +
                 ",\"LoadModelFileTex\":" + Bool(f.fileTextures) + ",\"AnimLoop\":" + Bool(f.animLoop);
        if (!f.customTextures.empty()) {
            types += ",\"CustomTex\":" + f.customTextures;
        }
        if (!f.meshSettings.empty()) {
            types += ",\"MeshSettings\":" + f.meshSettings;
        }
        types += "}";
    }
    return "{\"Name\":\"Model\",\"ModelTypes\":[" + types + "],\"CastShadow\":" + Bool(castShadow) +
           ",\"EmissiveIntensity\":1.0}";
}

std::string Script(const std::string& name) { return "{\"Name\":" + Quoted(name) + "}"; }

std::string Script(const std::string& name, const std::string& key, int value)
{
    return "{\"Name\":" + Quoted(name) + "," + Quoted(key) + ":" + std::to_string(value) + "}";
}

std::string AudioSource(std::initializer_list<const char*> clips, bool is3D)
{
    std::string keys;
    for (const char* clip : clips) {
        keys += (keys.empty() ? "" : ",") + Quoted(clip);
    }
    return "{\"Name\":\"AudioSource\",\"Version\":1.1,\"filename_short_path\":\"\",\"filename_full_path\":\"\","
           "\"listOfFilename_key\":[" + keys + "],\"listOfFilename_value\":[" + keys + "],\"bIs3D\":" + Bool(is3D) +
           ",\"bPlayOnAwake\":false,\"bLoop\":false,\"bMute\":false,\"pitch\":1.0,\"volume\":1.0}";
}

std::string Texture(const char* kind, const std::string& file, bool render, float alpha, int folder)
{
    std::string text = "{\"Name\":" + Quoted(kind) + ",\"Render\":" + Bool(render);
    if (std::string(kind) == "Texture3D") {
        text += ",\"Alpha\":" + std::to_string(alpha);
    }
    return text + ",\"TexPath\":" + std::to_string(folder) + ",\"TexFile\":" + Quoted(file) + "}";
}

std::string ButtonKeys(const std::string& eventId, const std::string& file, float shade)
{
    const std::string colour = "[" + std::to_string(shade) + "," + std::to_string(shade) + "," + std::to_string(shade) + ",1]";
    const std::string hovered = "[" + std::to_string(shade * 0.85f) + "," + std::to_string(shade * 0.85f) + "," +
                                std::to_string(shade * 0.85f) + ",1]";
    return "\"Default Color\":" + colour + ",\"Hovered Color\":" + hovered + ",\"Pressed Color\":" + hovered +
           ",\"Button Event ID\":" + Quoted(eventId) + ",\"TexPath\":1,\"TexFile\":" + Quoted(file);
}

std::string FontKeys(const std::string& text, bool render, float scale, const std::string& color)
{
    return "\"Text\":" + Quoted(text) + ",\"Render\":" + Bool(render) + ",\"Color\":" + color +
           ",\"Position Offset\":[0,0],\"Scale Ratio\":[" + std::to_string(scale) + "," + std::to_string(scale) + "]";
}

std::string Picture(const std::string& file, bool render) { return Texture("Texture2D", file, render); }

std::string ButtonOf(const std::string& eventId, const std::string& file)
{
    return "{\"Name\":\"Button\"," + ButtonKeys(eventId, file) + "}";
}

std::string Text(const std::string& text, bool render, float scale, const std::string& color)
{
    return "{\"Name\":\"Font\"," + FontKeys(text, render, scale, color) + "}";
}

float HeightFor(float width, int pixelsWide, int pixelsHigh)
{
    return width * static_cast<float>(pixelsHigh) / static_cast<float>(pixelsWide) * 16.0f / 9.0f;
}

std::string RowFontKeys(const std::string& text, const std::string& color, float rowWidth, float rowHeight, float size,
                        float offsetX, float offsetY)
{
    return "\"Text\":" + Quoted(text) + ",\"Render\":true,\"Color\":" + color + ",\"Position Offset\":[" +
           std::to_string(offsetX) + "," + std::to_string(offsetY) + "],\"Scale Ratio\":[" +
           std::to_string(size / rowWidth) + "," + std::to_string(size / rowHeight) + "]";
}

std::string Particles(const std::string& file, int amount, int type, const std::string& halfExtents,
                      const std::string& colour, bool emissive, bool randomColour)
{
    return "{\"Name\":\"ParticleSystem\",\"ParticleResourcePath\":1,\"ParticleResourceFile\":" + Quoted(file) +
           ",\"ParticleAmount\":" + std::to_string(amount) + ",\"EmitterParticleType\":" + std::to_string(type) +
           ",\"EmitterParticleDirectionType\":1,\"EmitterPosOffset\":[0,0,0],\"EmitterRotAnglesDeg\":[-90,0,0],"
           "\"CircleEmitterRadius\":0.3,\"CubeEmitterHalfExtents\":" + halfExtents +
           ",\"ConeEmissionRadius\":0.3,\"CommonPointOffsetPos\":[0,0,0],\"MinParticleSpeed\":0.1,"
           "\"MaxParticleSpeed\":0.3,\"MinParticleLifetime\":1.0,\"MaxParticleLifetime\":2.5,"
           "\"ParticleStartingScale\":0.04,\"EmitterRandomStartingColorEnabled\":" + Bool(randomColour) +
           ",\"ParticleStartingColor\":" + colour + ",\"ParticleSystemEmissive\":" + Bool(emissive) + "}";
}

EntityPtr Make(const std::string& name, std::initializer_list<std::string> components, glm::vec3 position,
               glm::vec3 scale, glm::vec3 rotation)
{
    std::string list;
    for (const std::string& component : components) {
        list += (list.empty() ? "" : ",") + component;
    }
    const std::string text = "{\"Components\":[" + list + "]}";
    if (!ParseJSONString(text)->Root().IsObject()) {
        throw std::runtime_error("malformed description of " + name + ": " + text);
    }
    EntityPtr entity = SceneManager::GetInstance()->CreateEntityFromJSON(text, name);
    Transform* transform = entity->GetComponent<Transform>();
    transform->position = position;
    transform->scale = scale;
    transform->rotation = rotation;
    return entity;
}

EntityPtr MakeUI(const std::string& name, std::initializer_list<std::string> components, float x, float y,
                 float scaleX, float scaleY)
{
    return Make(name, components, {x, y, SceneManager::uiDepth}, {scaleX, scaleY, 1.0f});
}

void WriteInfo(const std::string& fileName, const std::string& jsonText)
{
    auto parsed = ParseJSONString(jsonText);
    if (!parsed->Root().IsObject()) {
        throw std::runtime_error("malformed data file " + fileName);
    }
    auto writer = CreateJSONWriter();
    parsed->Root().Accept(**writer);
    if (!WriteJSONFile(ResourceManager::GetFolder(15) + fileName, writer, true)) {
        throw std::runtime_error("could not write " + fileName);
    }
}

}  // namespace SceneGen
