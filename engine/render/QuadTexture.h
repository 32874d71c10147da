#pragma once
// What Texture2D and Texture3D share: an image from the resource folders for
// the entity's Mesh2D, and the switch that shows or hides that quad.

#include <string>

#include "scene/Component.h"

namespace Vantric {

class Mesh2D;

class QuadTexture : public Component {
public:
    explicit QuadTexture(bool editorVisible) : Component(editorVisible) {}

    void Deserialize(const rapidjson::Value& value) override;
    void Serialize(JSONWriter::Writer& writer) override;
    // The render check box, the image and its chooser, then the rows of the
    // kind of picture.
    void DrawInspector() override;

    // Subscribes (true) or unsubscribes the entity's quad.
    void SetRender(bool value);
    // `folderChoice` 1 is the game's texture folder, anything else the engine's.
    void SetImage(int folderChoice, const std::string& file);

    std::string fileName;
    std::string fullPath;
    int folderChoice = 0;
    bool render = false;

protected:
    Mesh2D* Quad() const;
    // Texture3D's vertex alpha, between "Render" and "TexPath".
    virtual void ReadAlpha(const rapidjson::Value&) {}
    virtual void WriteAlpha(JSONWriter::Writer&) {}
    virtual const char* RenderLabel() const = 0;
    virtual void DrawOwnRows() = 0;
};

}  // namespace Vantric
