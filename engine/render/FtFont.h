#pragma once
// One string of text drawn with the game's TrueType font in a text layer:
// one buffer upload and one draw per string, from the glyph atlas that every
// text of the font shares. Positions and sizes scale with the window against
// the reference size.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "render/GlyphAtlas.h"
#include "scene/Component.h"

namespace Vantric {

class Shader;

class FtFont : public Component {
public:
    static constexpr const char* fontName = "MireHand";
    static constexpr int pixelHeight = 48;

    explicit FtFont(bool editorVisible = true);
    ~FtFont() override;

    void Deserialize(const rapidjson::Value& value) override;
    void Serialize(JSONWriter::Writer& writer) override;
    void DrawInspector() override;

    // Takes the shared atlas of the game font at `pixelHeight`.
    void LoadGlyphs();
    void SetRender(bool value);
    // TextInit: the orthographic projection over the window.
    void SetProjection(Shader& shader);
    // Text layer: draws the whole string with one upload and one draw.
    void Draw(Shader& shader);

    // The size of `text` as this component draws it, in interface units
    // (fractions of the window's width and height): the widest line's
    // advance and the height from one line's baseline to the next. Zero
    // without glyphs.
    float TextWidth(const std::string& text) const;
    float LineStep() const;

    // The font file, relative to the working directory.
    static std::string FontPath();

    std::shared_ptr<GlyphAtlas> atlas;
    float positionOffset[2] = {0.0f, 0.0f};
    float scaleRatio[2] = {1.0f, 1.0f};
    unsigned vertexArray = 0;
    unsigned vertexBuffer = 0;
    bool inFront = false;
    bool projectionSet = false;
    bool render = false;
    float lineSpacing = 1.0f;
    std::string text;
    float color[4] = {1.0f, 1.0f, 1.0f, 1.0f};

private:
    // Reused between frames: two triangles of (x, y, u, v) per glyph.
    std::vector<float> vertices;
    std::size_t bufferFloats = 0;
    std::pair<int, int> layerSubscription{-1, -1};
    std::pair<int, int> initSubscription{-1, -1};
    bool subscribedInFront = false;
};

}  // namespace Vantric
