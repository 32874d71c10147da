#pragma once
// Shared helpers of the scene generator: entities are made from component
// descriptions with the engine's own scene API and saved by its own writer.
// A description writes its component through the engine's JSON writer, the
// way each component serializes itself.

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "core/JSONWriter.h"
#include "scene/Entity.h"

namespace SceneGen {

using EntityPtr = std::shared_ptr<Vantric::Entity>;
using Writer = Vantric::JSONWriter::Writer;
// Writes the keys of an object (or one whole value) through the writer.
using Keys = std::function<void(Writer&)>;
// Writes one component object of an entity description.
using Component = Keys;

const glm::vec4 white{1.0f, 1.0f, 1.0f, 1.0f};
// The brown of the texts on the paper panels.
const glm::vec4 darkText{0.3f, 0.18f, 0.1f, 1.0f};

// One key and its value.
void Put(Writer& writer, const char* key, const std::string& text);
void Put(Writer& writer, const char* key, const char* text);
void Put(Writer& writer, const char* key, bool value);
void Put(Writer& writer, const char* key, int value);
void Put(Writer& writer, const char* key, double value);
void Put(Writer& writer, const char* key, glm::vec2 values);
void Put(Writer& writer, const char* key, glm::vec3 values);
void Put(Writer& writer, const char* key, glm::vec4 values);
// A key and an array of objects, each written by `element(writer, item)`.
template <typename Items, typename Element>
void PutObjects(Writer& writer, const char* key, const Items& items, Element element)
{
    writer.Key(key);
    writer.StartArray();
    for (const auto& item : items) {
        writer.StartObject();
        element(writer, item);
        writer.EndObject();
    }
    writer.EndArray();
}

// A texture of a model file laid on one of its meshes.
struct CustomTexture {
    std::string path;
    int mesh = 0;
    int kind = 0;
    bool active = true;
};

// One model file of a Model component.
struct ModelFile {
    std::string file;  // relative to the game models folder, backslashes
    bool animLoop = true;
    std::vector<CustomTexture> customTextures;
    std::vector<bool> meshesDrawn;  // per mesh, whether it is drawn at the start; empty: every one
    int shader = 0;
    int modelPath = 1;
    bool fileTextures = true;
    glm::vec4 color = white;
};

// A component named `name` with the keys that `keys` writes.
Component Named(const std::string& name, const Keys& keys);
Component ModelComponent(const std::vector<ModelFile>& files, bool castShadow);
Component Script(const std::string& name);
Component Script(const std::string& name, const std::string& key, int value);
Component AudioSource(std::initializer_list<const char*> clips, bool is3D);
Component Texture(const char* kind, const std::string& file, bool render, float alpha = 1.0f, int folder = 1);
Component BoxCollider(glm::vec3 offset, glm::vec3 halfExtents);
Keys ButtonKeys(const std::string& eventId, const std::string& file, float shade = 1.0f);
Keys FontKeys(const std::string& text, bool render, float scale, glm::vec4 color = white);
// Interface pieces: a picture of the game texture folder, a button with its
// event id and image, a text.
Component Picture(const std::string& file, bool render);
Component ButtonOf(const std::string& eventId, const std::string& file);
Component Text(const std::string& text, bool render, float scale, glm::vec4 color = white);
// The height of a picture `width` interface units wide that keeps the
// image's pixel aspect on a 16:9 window.
float HeightFor(float width, int pixelsWide, int pixelsHigh);
// A value rounded to six decimals: computed positions and ratios were
// always written so, and the scene files keep them to the bit.
float SixDecimals(float value);
glm::vec2 SixDecimals(glm::vec2 values);
glm::vec3 SixDecimals(glm::vec3 values);
// Font keys for the text of a panel row, whose transform scale is the row's
// size: the ratio undoes it, so the glyphs are drawn at `size`, the text
// starting at `offsetX` (window widths) and its baseline at `offsetY`.
Keys RowFontKeys(const std::string& text, glm::vec4 color, float rowWidth, float rowHeight, float size, float offsetX,
                 float offsetY);
Component Particles(const std::string& file, int amount, int type, glm::vec3 halfExtents, glm::vec4 colour,
                    bool emissive, bool randomColour = false);

// Creates a scene entity from component descriptions at a transform.
EntityPtr Make(const std::string& name, const std::vector<Component>& components, glm::vec3 position,
               glm::vec3 scale = glm::vec3(1.0f), glm::vec3 rotation = glm::vec3(0.0f));
// A UI entity at the interface depth.
EntityPtr MakeUI(const std::string& name, const std::vector<Component>& components, float x, float y, float scaleX,
                 float scaleY);

// Writes the JSON object whose keys `keys` writes to the game data folder.
void WriteInfo(const std::string& fileName, const Keys& keys);

}  // namespace SceneGen
