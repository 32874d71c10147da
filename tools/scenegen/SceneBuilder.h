#pragma once
// Shared helpers of the scene generator: entities are made from component
// descriptions with the engine's own scene API and saved by its own writer.

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "scene/Entity.h"

namespace SceneGen {

using EntityPtr = std::shared_ptr<Vantric::Entity>;

// One model file of a Model component.
struct ModelFile {
    std::string file;          // relative to the game models folder, backslashes
    bool animLoop = true;
    std::string customTextures;  // JSON array text, or empty
    std::string meshSettings;    // JSON array text, or empty
    int shader = 0;
    int modelPath = 1;
    bool fileTextures = true;
    std::string color = "[1,1,1,1]";
};

// JSON text of components.
std::string ModelComponent(const std::vector<ModelFile>& files, bool castShadow);
std::string CustomTexture(const std::string& path, int mesh, int kind, bool active = true);
std::string Script(const std::string& name);
std::string Script(const std::string& name, const std::string& key, int value);
std::string AudioSource(std::initializer_list<const char*> clips, bool is3D);
std::string Texture(const char* kind, const std::string& file, bool render, float alpha = 1.0f, int folder = 1);
std::string ButtonKeys(const std::string& eventId, const std::string& file, float shade = 1.0f);
std::string FontKeys(const std::string& text, bool render, float scale, const std::string& color = "[1,1,1,1]");
// Interface pieces: a picture of the game texture folder, a button with its
// event id and image, a text.
std::string Picture(const std::string& file, bool render);
std::string ButtonOf(const std::string& eventId, const std::string& file);
std::string Text(const std::string& text, bool render, float scale, const std::string& color = "[1,1,1,1]");
// The height of a picture `width` interface units wide that keeps the
// image's pixel aspect on a 16:9 window.
float HeightFor(float width, int pixelsWide, int pixelsHigh);
// Font keys for the text of a panel row, whose transform scale is the row's
// size: the ratio undoes it, so the glyphs are drawn at `size`, the text
// starting at `offsetX` (window widths) and its baseline at `offsetY`.
std::string RowFontKeys(const std::string& text, const std::string& color, float rowWidth, float rowHeight, float size,
                        float offsetX, float offsetY);
std::string Particles(const std::string& file, int amount, int type, const std::string& halfExtents,
                      const std::string& colour, bool emissive, bool randomColour = false);

// Creates a scene entity from component descriptions at a transform.
EntityPtr Make(const std::string& name, std::initializer_list<std::string> components, glm::vec3 position,
               glm::vec3 scale = glm::vec3(1.0f), glm::vec3 rotation = glm::vec3(0.0f));
// A UI entity at the interface depth.
EntityPtr MakeUI(const std::string& name, std::initializer_list<std::string> components, float x, float y,
                 float scaleX, float scaleY);

// Writes a JSON document built by `write` to the game data folder.
void WriteInfo(const std::string& fileName, const std::string& jsonText);

}  // namespace SceneGen
