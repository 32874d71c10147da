#pragma once
// The glyphs 0..127 of one font at one pixel size, rasterised once into a
// single texture that every text of that font and size shares. The atlas
// lives while a text holds it.

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Vantric {

struct Character {
    int width = 0;
    int rows = 0;
    int bearingLeft = 0;
    int bearingTop = 0;
    unsigned advance = 0;  // 26.6 fixed point
    // The glyph's rectangle in the atlas, in texture coordinates.
    float u0 = 0.0f, v0 = 0.0f, u1 = 0.0f, v1 = 0.0f;
    bool loaded = false;
};

class GlyphAtlas {
public:
    static constexpr int glyphCount = 128;

    // The shared atlas of the font file at the size, rasterised on first use.
    static std::shared_ptr<GlyphAtlas> Acquire(const std::string& fontPath, int pixelHeight);
    // How many atlases are alive.
    static int LiveCount();

    GlyphAtlas(const std::string& fontPath, int pixelHeight);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // The glyph of a character; null outside 0..127 or when not loaded.
    const Character* Find(char c) const;
    // The GL texture, uploaded on first call; needs a current context.
    unsigned Texture();

    bool loaded = false;
    int faceLineHeight = 0;
    int sizeLineHeight = 0;
    int width = 0;
    int height = 0;

private:
    void Rasterise(const std::string& fontPath, int pixelHeight);

    std::array<Character, glyphCount> glyphs{};
    std::vector<unsigned char> bitmap;
    unsigned textureId = 0;
};

}  // namespace Vantric
