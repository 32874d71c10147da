/*
 * Renders a font's first 128 codes with FreeType into one single-channel bitmap and uploads it as
 * a GL texture when first asked. Acquire looks in a process-wide map of weak pointers, so texts
 * with the same font and size share one atlas, and the last owner to let go destroys it. Rasterise
 * fills the metrics and texture coordinates that Find hands out and needs no GL; the upload in
 * Texture does.
 */
#include "render/GlyphAtlas.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

#include <GL/glew.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "core/Log.h"

namespace Vantric {

namespace {

using AtlasKey = std::pair<std::string, int>;

std::map<AtlasKey, std::weak_ptr<GlyphAtlas>>& Atlases()
{
    static std::map<AtlasKey, std::weak_ptr<GlyphAtlas>> atlases;
    return atlases;
}

// Space between glyphs, so linear filtering never picks up a neighbour.
constexpr int padding = 1;
constexpr int atlasWidth = 1024;

}  // namespace

std::shared_ptr<GlyphAtlas> GlyphAtlas::Acquire(const std::string& fontPath, int pixelHeight)
{
    // operator[] adds an empty slot for a new key, and lock() gives null for an empty or expired
    // one, so both cases rasterise anew. Slots stay in the map after their atlas dies, which is
    // why LiveCount counts unexpired entries and not the map's size.
    std::weak_ptr<GlyphAtlas>& slot = Atlases()[{fontPath, pixelHeight}];
    std::shared_ptr<GlyphAtlas> atlas = slot.lock();
    if (!atlas) {
        atlas = std::make_shared<GlyphAtlas>(fontPath, pixelHeight);
        slot = atlas;
    }
    return atlas;
}

int GlyphAtlas::LiveCount()
{
    return static_cast<int>(std::count_if(Atlases().begin(), Atlases().end(),
                                          [](const auto& entry) { return !entry.second.expired(); }));
}

GlyphAtlas::GlyphAtlas(const std::string& fontPath, int pixelHeight) { Rasterise(fontPath, pixelHeight); }

GlyphAtlas::~GlyphAtlas()
{
    // GLEW's function pointers are null until it has loaded, so this one stands for GL being
    // ready.
    if (textureId != 0 && glDeleteVertexArrays != nullptr) {
        glDeleteTextures(1, &textureId);
    }
}

const Character* GlyphAtlas::Find(char c) const
{
    // Where char is signed, byte 0xE9 would be a negative index; as unsigned char it is 233 and
    // fails the range test.
    const auto code = static_cast<unsigned char>(c);
    return code < glyphCount && glyphs[code].loaded ? &glyphs[code] : nullptr;
}

void GlyphAtlas::Rasterise(const std::string& fontPath, int pixelHeight)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        Log::Engine().error("ERROR::FREETYPE: Could not init FreeType Library");
        return;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library, fontPath.c_str(), 0, &face) != 0) {
        Log::Engine().error("ERROR::FREETYPE: Failed to load font");
        FT_Done_FreeType(library);
        return;
    }
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelHeight));

    // Glyphs are placed left to right in shelves as high as the tallest
    // glyph of the shelf; the bitmap grows downwards as shelves are added.
    width = atlasWidth;
    int penX = padding;
    int shelfTop = padding;
    int shelfHeight = 0;
    for (unsigned code = 0; code < glyphCount; ++code) {
        if (FT_Load_Char(face, code, FT_LOAD_RENDER) != 0) {
            Log::Engine().error("ERROR::FREETYTPE: Failed to load Glyph");
            // The glyph keeps loaded false, so Find gives null for it, and the rest of the font
            // still loads.
            continue;
        }
        const FT_GlyphSlot slot = face->glyph;
        Character& glyph = glyphs[code];
        glyph.width = std::min(static_cast<int>(slot->bitmap.width), atlasWidth - 2 * padding);
        glyph.rows = static_cast<int>(slot->bitmap.rows);
        glyph.bearingLeft = slot->bitmap_left;
        glyph.bearingTop = slot->bitmap_top;
        glyph.advance = static_cast<unsigned>(slot->advance.x);
        glyph.loaded = true;
        // A 30-wide glyph at penX 1000 would need 1031 columns of 1024, so it opens a new shelf
        // below the tallest glyph of the current one.
        if (penX + glyph.width + padding > atlasWidth) {
            penX = padding;
            shelfTop += shelfHeight + padding;
            shelfHeight = 0;
        }
        shelfHeight = std::max(shelfHeight, glyph.rows);
        const int needed = shelfTop + shelfHeight + padding;
        if (needed > height) {
            height = needed;
            // The width is fixed, so growing by whole rows keeps earlier glyphs in place, and the
            // new bytes are zero.
            bitmap.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        }
        for (int row = 0; row < glyph.rows; ++row) {
            std::memcpy(&bitmap[static_cast<std::size_t>(shelfTop + row) * static_cast<std::size_t>(width) +
                                static_cast<std::size_t>(penX)],
                        slot->bitmap.buffer + static_cast<std::ptrdiff_t>(row) * slot->bitmap.pitch,
                        static_cast<std::size_t>(glyph.width));
        }
        // Held in pixels until the loop below, since the final height is known only after the last
        // glyph.
        glyph.u0 = static_cast<float>(penX);
        glyph.v0 = static_cast<float>(shelfTop);
        glyph.u1 = static_cast<float>(penX + glyph.width);
        glyph.v1 = static_cast<float>(shelfTop + glyph.rows);
        penX += glyph.width + padding;
    }
    for (Character& glyph : glyphs) {
        glyph.u0 /= static_cast<float>(width);
        glyph.u1 /= static_cast<float>(width);
        glyph.v0 /= static_cast<float>(std::max(height, 1));
        glyph.v1 /= static_cast<float>(std::max(height, 1));
    }
    faceLineHeight = static_cast<int>(face->height >> 6);
    // metrics.height is 26.6 fixed point, so the shift gives whole pixels: 1216 becomes 19.
    sizeLineHeight = static_cast<int>(face->size->metrics.height >> 6);
    loaded = true;
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

unsigned GlyphAtlas::Texture()
{
    if (textureId != 0 || bitmap.empty() || glGenVertexArrays == nullptr) {
        return textureId;
    }
    glGenTextures(1, &textureId);
    glBindTexture(GL_TEXTURE_2D, textureId);
    // Rows are tightly packed bytes, and alignment 1 fits any width; the default of 4 is put back
    // after the upload.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RED, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, bitmap.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return textureId;
}

}  // namespace Vantric
