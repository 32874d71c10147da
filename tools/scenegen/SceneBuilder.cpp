/*
 * Builds the JSON descriptions of scene entities and hands them to the engine, which creates the
 * entities. The component functions write nothing when called: they return closures holding their
 * arguments, and Make runs these in list order inside one "Components" array. Each closure writes
 * through the Put overloads, so the C++ type of an argument decides the JSON type. Make checks the
 * finished text before the scene manager sees it, then sets the transform. WriteInfo uses the same
 * kind of closure for plain data files.
 */
#include "SceneBuilder.h"

#include <charconv>
#include <stdexcept>

#include "core/JSONFile.h"
#include "core/ResourceManager.h"
#include "scene/SceneManager.h"
#include "scene/Transform.h"

using namespace Vantric;

namespace SceneGen {

void Put(Writer& writer, const char* key, const std::string& text)
{
    // The length is passed along, so the text is written whole even if it holds a null character.
    writer.Key(key);
    writer.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));
}

// Needed because a string literal converts to bool in preference to std::string: without this
// overload, Put(writer, "Text", "Play") would write true.
void Put(Writer& writer, const char* key, const char* text) { Put(writer, key, std::string(text)); }

void Put(Writer& writer, const char* key, bool value)
{
    writer.Key(key);
    writer.Bool(value);
}

void Put(Writer& writer, const char* key, int value)
{
    writer.Key(key);
    writer.Int(value);
}

// Also takes the float arguments, since float promotes to double and so prefers this overload to
// the int and bool ones.
void Put(Writer& writer, const char* key, double value)
{
    writer.Key(key);
    writer.Double(value);
}

// The vector overloads pass the address of x and a count, relying on the components lying next to
// each other in memory.
void Put(Writer& writer, const char* key, glm::vec2 values) { Json::WriteFloats(writer, key, &values.x, 2); }

void Put(Writer& writer, const char* key, glm::vec3 values) { Json::WriteFloats(writer, key, &values.x, 3); }

void Put(Writer& writer, const char* key, glm::vec4 values) { Json::WriteFloats(writer, key, &values.x, 4); }

Component Named(const std::string& name, const Keys& keys)
{
    // Name and keys are captured by value because the closure runs later, in Make, when the
    // caller's temporaries may be gone. "Name" comes first, then whatever `keys` adds to the same
    // open object.
    return [name, keys](Writer& writer) {
        writer.StartObject();
        Put(writer, "Name", name);
        keys(writer);
        writer.EndObject();
    };
}

Component ModelComponent(const std::vector<ModelFile>& files, bool castShadow)
{
    return Named("Model", [files, castShadow](Writer& writer) {
        PutObjects(writer, "ModelTypes", files, [](Writer& w, const ModelFile& f) {
            Put(w, "ModelPath", f.modelPath);
            Put(w, "ModelFile", f.file);
            Put(w, "Shader", f.shader);
            Put(w, "Color", f.color);
            Put(w, "LoadModelFileTex", f.fileTextures);
            Put(w, "AnimLoop", f.animLoop);
            // An empty list leaves the key out altogether instead of writing an empty array; the
            // same goes for "MeshSettings" below.
            if (!f.customTextures.empty()) {
                PutObjects(w, "CustomTex", f.customTextures, [](Writer& t, const CustomTexture& texture) {
                    Put(t, "TexPath", texture.path);
                    Put(t, "TexMeshIndex", texture.mesh);
                    Put(t, "TexType", texture.kind);
                    Put(t, "TexActive", texture.active);
                });
            }
            // The position in the array is the mesh index: {true, false} gives two objects, the
            // first with "DrawOnStartup" true, the second false.
            if (!f.meshesDrawn.empty()) {
                PutObjects(w, "MeshSettings", f.meshesDrawn,
                           [](Writer& m, bool drawn) { Put(m, "DrawOnStartup", drawn); });
            }
        });
        Put(writer, "CastShadow", castShadow);
        Put(writer, "EmissiveIntensity", 1.0);
    });
}

Component Script(const std::string& name)
{
    // Writes no keys of its own, so the component object holds just its "Name".
    return Named(name, [](Writer&) {});
}

Component Script(const std::string& name, const std::string& key, int value)
{
    return Named(name, [key, value](Writer& writer) { Put(writer, key.c_str(), value); });
}

Component AudioSource(std::initializer_list<const char*> clips, bool is3D)
{
    // The clips are copied into strings here, as the array behind an initializer_list does not
    // live long enough for the closure to read it later.
    return Named("AudioSource", [names = std::vector<std::string>(clips.begin(), clips.end()), is3D](Writer& writer) {
        Put(writer, "Version", 1.1);
        Put(writer, "filename_short_path", "");
        Put(writer, "filename_full_path", "");
        // Both arrays get the same clips in the same order, so each clip's key is its own file
        // name.
        for (const char* key : {"listOfFilename_key", "listOfFilename_value"}) {
            writer.Key(key);
            writer.StartArray();
            for (const std::string& clip : names) {
                writer.String(clip.c_str(), static_cast<rapidjson::SizeType>(clip.size()));
            }
            writer.EndArray();
        }
        Put(writer, "bIs3D", is3D);
        Put(writer, "bPlayOnAwake", false);
        Put(writer, "bLoop", false);
        Put(writer, "bMute", false);
        Put(writer, "pitch", 1.0);
        Put(writer, "volume", 1.0);
    });
}

Component Texture(const char* kind, const std::string& file, bool render, float alpha, int folder)
{
    // Compared as a string, since comparing the pointers would not compare the text. `alpha` has
    // an effect for "Texture3D" alone; for any other kind it is silently dropped.
    const bool inTheWorld = std::string(kind) == "Texture3D";
    return Named(kind, [=](Writer& writer) {
        Put(writer, "Render", render);
        if (inTheWorld) {
            Put(writer, "Alpha", alpha);
        }
        Put(writer, "TexPath", folder);
        Put(writer, "TexFile", file);
    });
}

Component BoxCollider(glm::vec3 offset, glm::vec3 halfExtents)
{
    return Named("BoxCollider", [offset, halfExtents](Writer& writer) {
        Put(writer, "ColOffset", offset);
        Put(writer, "Half Extents", halfExtents);
    });
}

Keys ButtonKeys(const std::string& eventId, const std::string& file, float shade)
{
    return [=](Writer& writer) {
        // Hovering and pressing darken the image alike and leave it opaque: a shade of 1.0 gives
        // 0.85 in red, green and blue, with alpha still 1.0.
        const float hovered = shade * 0.85f;
        Put(writer, "Default Color", glm::vec4(shade, shade, shade, 1.0f));
        Put(writer, "Hovered Color", glm::vec4(hovered, hovered, hovered, 1.0f));
        Put(writer, "Pressed Color", glm::vec4(hovered, hovered, hovered, 1.0f));
        Put(writer, "Button Event ID", eventId);
        Put(writer, "TexPath", 1);
        Put(writer, "TexFile", file);
    };
}

Keys FontKeys(const std::string& text, bool render, float scale, glm::vec4 color)
{
    return [=](Writer& writer) {
        Put(writer, "Text", text);
        Put(writer, "Render", render);
        Put(writer, "Color", color);
        Put(writer, "Position Offset", glm::vec2(0.0f));
        Put(writer, "Scale Ratio", glm::vec2(scale));
    };
}

Component Picture(const std::string& file, bool render) { return Texture("Texture2D", file, render); }

Component ButtonOf(const std::string& eventId, const std::string& file)
{
    return Named("Button", ButtonKeys(eventId, file));
}

Component Text(const std::string& text, bool render, float scale, glm::vec4 color)
{
    return Named("Font", FontKeys(text, render, scale, color));
}

float HeightFor(float width, int pixelsWide, int pixelsHigh)
{
    // For example, a 200 by 100 pixel image at width 0.5 gets 0.5 * 100 / 200 * 16 / 9 = 0.444. On
    // a 1600 by 900 window that is 800 by 400 pixels, again two to one. `pixelsWide` must not be
    // zero.
    return width * static_cast<float>(pixelsHigh) / static_cast<float>(pixelsWide) * 16.0f / 9.0f;
}

float SixDecimals(float value)
{
    // Large enough for any float: the biggest has 39 digits before the point, and sign, point and
    // six decimals bring it to 47 characters. That is why the result of to_chars is used without
    // an error check.
    char text[64];
    const auto written =
        std::to_chars(text, text + sizeof text, static_cast<double>(value), std::chars_format::fixed, 6);
    double rounded = 0.0;
    // Rounds by way of text: 0.1234567 becomes "0.123457" and is read back as that number.
    // Anything nearer to zero than half a millionth ends up as zero.
    std::from_chars(text, written.ptr, rounded);
    return static_cast<float>(rounded);
}

glm::vec2 SixDecimals(glm::vec2 values) { return {SixDecimals(values.x), SixDecimals(values.y)}; }

glm::vec3 SixDecimals(glm::vec3 values)
{
    return {SixDecimals(values.x), SixDecimals(values.y), SixDecimals(values.z)};
}

Keys RowFontKeys(const std::string& text, glm::vec4 color, float rowWidth, float rowHeight, float size, float offsetX,
                 float offsetY)
{
    return [=](Writer& writer) {
        Put(writer, "Text", text);
        Put(writer, "Render", true);
        Put(writer, "Color", color);
        Put(writer, "Position Offset", SixDecimals(glm::vec2(offsetX, offsetY)));
        // With a size of 0.5 on a row 0.4 wide and 0.1 high the ratios are 1.25 and 5; multiplied
        // by the row's scale, both axes come back to 0.5. Neither row dimension may be zero.
        Put(writer, "Scale Ratio", SixDecimals(glm::vec2(size / rowWidth, size / rowHeight)));
    };
}

Component Particles(const std::string& file, int amount, int type, glm::vec3 halfExtents, glm::vec4 colour,
                    bool emissive, bool randomColour)
{
    // The circle, cube and cone keys are all written whatever `type` is; of these shapes, just the
    // cube's extents can be chosen by the caller.
    return Named("ParticleSystem", [=](Writer& writer) {
        Put(writer, "ParticleResourcePath", 1);
        Put(writer, "ParticleResourceFile", file);
        Put(writer, "ParticleAmount", amount);
        Put(writer, "EmitterParticleType", type);
        Put(writer, "EmitterParticleDirectionType", 1);
        Put(writer, "EmitterPosOffset", glm::vec3(0.0f));
        Put(writer, "EmitterRotAnglesDeg", glm::vec3(-90.0f, 0.0f, 0.0f));
        Put(writer, "CircleEmitterRadius", 0.3);
        Put(writer, "CubeEmitterHalfExtents", halfExtents);
        Put(writer, "ConeEmissionRadius", 0.3);
        Put(writer, "CommonPointOffsetPos", glm::vec3(0.0f));
        Put(writer, "MinParticleSpeed", 0.1);
        Put(writer, "MaxParticleSpeed", 0.3);
        Put(writer, "MinParticleLifetime", 1.0);
        Put(writer, "MaxParticleLifetime", 2.5);
        Put(writer, "ParticleStartingScale", 0.04);
        Put(writer, "EmitterRandomStartingColorEnabled", randomColour);
        Put(writer, "ParticleStartingColor", colour);
        Put(writer, "ParticleSystemEmissive", emissive);
    });
}

EntityPtr Make(const std::string& name, const std::vector<Component>& components, glm::vec3 position, glm::vec3 scale,
               glm::vec3 rotation)
{
    auto description = CreateJSONWriter();
    Writer& writer = **description;
    writer.StartObject();
    writer.Key("Components");
    writer.StartArray();
    for (const Component& component : components) {
        component(writer);
    }
    writer.EndArray();
    writer.EndObject();
    // Catches a closure that left an object or array open, or a write that failed, before the
    // engine parses the text. The exception carries the text so that the faulty component can be
    // found; main prints it and exits with 1.
    if (writer.Failed() || !writer.IsComplete()) {
        throw std::runtime_error("malformed description of " + name + ": " + description->Text());
    }
    EntityPtr entity = SceneManager::GetInstance()->CreateEntityFromJSON(description->Text(), name);
    // The transform is set after creation, so these values replace whatever position, scale and
    // rotation the entity was created with.
    Transform* transform = entity->GetComponent<Transform>();
    transform->position = position;
    transform->scale = scale;
    transform->rotation = rotation;
    return entity;
}

EntityPtr MakeUI(const std::string& name, const std::vector<Component>& components, float x, float y, float scaleX,
                 float scaleY)
{
    // Depth is fixed and the rotation stays at Make's default of zero, so callers place interface
    // entities by x, y and size alone.
    return Make(name, components, {x, y, SceneManager::uiDepth}, {scaleX, scaleY, 1.0f});
}

void WriteInfo(const std::string& fileName, const Keys& keys)
{
    auto document = CreateJSONWriter();
    (*document)->StartObject();
    // The enclosing object is opened and closed here, so `keys` must write key and value pairs
    // only.
    keys(**document);
    (*document)->EndObject();
    // The name is appended to the folder as it is, with no separator added. A failed write throws,
    // which ends the generator's run through the handler in main.
    if (!WriteJSONFile(ResourceManager::GetFolder(ResourceFolder::Info) + fileName, document, true)) {
        throw std::runtime_error("could not write " + fileName);
    }
}

}  // namespace SceneGen
