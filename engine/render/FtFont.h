#pragma once
// One string of text drawn with the game's TrueType font in a text layer.
// Glyphs 0..127 are rasterised at 48 pixels when the component is made;
// positions and sizes scale with the window against the reference size.

#include <map>
#include <string>
#include <utility>

#include "scene/Component.h"

namespace Vantric {

class Shader;

struct Character {
    unsigned textureId = 0;
    int width = 0;
    int rows = 0;
    int bearingLeft = 0;
    int bearingTop = 0;
    unsigned advance = 0;  // 26.6 fixed point
};

class FtFont : public Component {
public:
    static constexpr const char* fontName = "MireHand";
    static constexpr int pixelHeight = 48;

    explicit FtFont(bool editorVisible = true);
    ~FtFont() override;

    void Deserialize(const rapidjson::Value& value) override;
    void Serialize(JSONWriter::Writer& writer) override;
    void DrawInspector() override;

    void LoadGlyphs();
    void SetRender(bool value);
    // TextInit: the orthographic projection over the window.
    void SetProjection(Shader& shader);
    // Text layer: draws the string glyph by glyph.
    void Draw(Shader& shader);

    // The font file, relative to the working directory.
    static std::string FontPath();

    std::map<char, Character> glyphs;
    float positionOffset[2] = {0.0f, 0.0f};
    float scaleRatio[2] = {1.0f, 1.0f};
    unsigned vertexArray = 0;
    unsigned vertexBuffer = 0;
    bool inFront = false;
    bool projectionSet = false;
    bool render = false;
    int faceLineHeight = 0;
    int sizeLineHeight = 0;
    float lineSpacing = 1.0f;
    std::string text;
    float color[4] = {1.0f, 1.0f, 1.0f, 1.0f};

private:
    std::pair<int, int> layerSubscription{-1, -1};
    std::pair<int, int> initSubscription{-1, -1};
    bool subscribedInFront = false;
};

}  // namespace Vantric
