#include "render/FtFont.h"

#include <array>

#include <GL/glew.h>
#include <ft2build.h>
#include FT_FREETYPE_H


#include "core/GameEngine.h"
#include "core/JSONFile.h"
#include "core/Log.h"
#include "render/GraphicsEngine.h"
#include "scene/Entity.h"
#include "scene/Transform.h"

namespace Vantric {

std::string FtFont::FontPath()
{
    return std::string("../Resources/Fonts/Game/") + fontName + "/" + fontName + ".ttf";
}

FtFont::FtFont(bool editorVisible) : Component(editorVisible) { LoadGlyphs(); }

FtFont::~FtFont()
{
    SetRender(false);
    if (vertexArray != 0 && glDeleteVertexArrays != nullptr) {
        glDeleteVertexArrays(1, &vertexArray);
        glDeleteBuffers(1, &vertexBuffer);
    }
}

void FtFont::LoadGlyphs()
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        Log::Engine().error("ERROR::FREETYPE: Could not init FreeType Library");
        return;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library, FontPath().c_str(), 0, &face) != 0) {
        Log::Engine().error("ERROR::FREETYPE: Failed to load font");
        FT_Done_FreeType(library);
        return;
    }
    FT_Set_Pixel_Sizes(face, 0, pixelHeight);
    if (FT_Load_Char(face, 'X', FT_LOAD_RENDER) != 0) {
        Log::Engine().error("ERROR::FREETYTPE: Failed to load Glyph");
    }

    // GLEW has loaded its entry points only once a context exists.
    const bool haveGL = glGenVertexArrays != nullptr;
    if (haveGL) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    }
    for (unsigned code = 0; code < 128; ++code) {
        if (FT_Load_Char(face, code, FT_LOAD_RENDER) != 0) {
            Log::Engine().error("ERROR::FREETYTPE: Failed to load Glyph");
            continue;
        }
        const FT_GlyphSlot glyph = face->glyph;
        Character character;
        character.width = static_cast<int>(glyph->bitmap.width);
        character.rows = static_cast<int>(glyph->bitmap.rows);
        character.bearingLeft = glyph->bitmap_left;
        character.bearingTop = glyph->bitmap_top;
        character.advance = static_cast<unsigned>(glyph->advance.x);
        if (haveGL) {
            glGenTextures(1, &character.textureId);
            glBindTexture(GL_TEXTURE_2D, character.textureId);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RED, character.width, character.rows, 0, GL_RED, GL_UNSIGNED_BYTE,
                         glyph->bitmap.buffer);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        }
        glyphs.emplace(static_cast<char>(code), character);
    }
    faceLineHeight = static_cast<int>(face->height >> 6);
    sizeLineHeight = static_cast<int>(face->size->metrics.height >> 6);
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    if (haveGL) {
        glBindTexture(GL_TEXTURE_2D, 0);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glGenVertexArrays(1, &vertexArray);
        glGenBuffers(1, &vertexBuffer);
        glBindVertexArray(vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, 6 * 4 * sizeof(float), nullptr, GL_DYNAMIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindVertexArray(0);
    }
}

void FtFont::SetRender(bool value)
{
    if (value == render) {
        return;
    }
    if (value) {
        GraphicsEngine* graphics = GraphicsEngine::GetInstance();
        auto draw = [this](Shader& shader) { Draw(shader); };
        subscribedInFront = inFront;
        (inFront ? graphics->TextLayer2 : graphics->TextLayer1).Subscribe(draw, layerSubscription.first);
        graphics->TextInit.Subscribe([this](Shader& shader) { SetProjection(shader); }, initSubscription.first);
    } else if (GraphicsEngine* graphics = GraphicsEngine::Peek()) {
        (subscribedInFront ? graphics->TextLayer2 : graphics->TextLayer1).Unsubscribe(layerSubscription.first);
        graphics->TextInit.Unsubscribe(initSubscription.first);
        layerSubscription.first = initSubscription.first = -1;
    }
    render = value;
}

void FtFont::SetProjection(Shader& shader)
{
    const GameEngine* engine = GameEngine::GetInstance();
    const float right = static_cast<float>(engine->windowWidth);
    const float top = static_cast<float>(engine->windowHeight);
    // Column-major orthographic projection, near -1, far 1.
    const std::array<float, 16> ortho = {2.0f / right, 0, 0, 0, 0, 2.0f / top, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
    shader.SetMatrix("projection", ortho.data(), false);
    projectionSet = true;
}

void FtFont::Draw(Shader& shader)
{
    if (vertexArray == 0 || text.empty()) {
        return;
    }
    const GameEngine* engine = GameEngine::GetInstance();
    float x = positionOffset[0];
    float y = positionOffset[1];
    float sx = scaleRatio[0];
    float sy = scaleRatio[1];
    if (owner) {
        if (const Transform* transform = owner->GetComponent<Transform>()) {
            x += transform->position.x;
            y += transform->position.y;
            sx *= transform->scale.x;
            sy *= transform->scale.y;
        }
    }
    shader.SetVec3("textColor", color[0], color[1], color[2]);
    if (!projectionSet) {
        SetProjection(shader);
    }

    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vertexArray);
    glEnable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    const float w = static_cast<float>(engine->screenWidth);
    const float h = static_cast<float>(engine->screenHeight);
    const float x0 = w * x + w * 0.5f;
    float penX = x0;
    float penY = h * y + h * 0.5f;
    const float k = h / engine->refHeight;
    const float f = sx * (w / engine->refWidth);

    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    for (const char c : text) {
        if (c == '\n') {
            // The size's line height is in pixels; the face's is in font
            // units and would stack lines on top of each other.
            penY -= static_cast<float>(sizeLineHeight) * k * lineSpacing;
            penX = x0;
            continue;
        }
        auto it = glyphs.find(c);
        if (it == glyphs.end()) {
            continue;
        }
        const Character& glyph = it->second;
        const float left = penX + static_cast<float>(glyph.bearingLeft) * f;
        const float bottom = penY - static_cast<float>(glyph.rows - glyph.bearingTop) * sy * k;
        const float top = bottom + static_cast<float>(glyph.rows) * sy * k;
        const float right = left + static_cast<float>(glyph.width) * f;
        const float vertices[6][4] = {
            {left, top, 0, 0},     {left, bottom, 0, 1}, {right, bottom, 1, 1},
            {left, top, 0, 0},     {right, bottom, 1, 1}, {right, top, 1, 0},
        };
        glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof vertices, vertices);
        glBindTexture(GL_TEXTURE_2D, glyph.textureId);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        penX += static_cast<float>(glyph.advance >> 6) * f;
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void FtFont::Deserialize(const rapidjson::Value& value)
{
    text = Json::GetString(value, "Text");
    SetRender(Json::GetBool(value, "Render"));
    Json::GetFloats(value, "Color", color, 4);
    Json::GetFloats(value, "Position Offset", positionOffset, 2);
    Json::GetFloats(value, "Scale Ratio", scaleRatio, 2);
}

void FtFont::Serialize(JSONWriter::Writer& writer)
{
    writer.Key("Text");
    writer.String(text.c_str());
    writer.Key("Render");
    writer.Bool(render);
    Json::WriteFloats(writer, "Color", color, 4);
    Json::WriteFloats(writer, "Position Offset", positionOffset, 2);
    Json::WriteFloats(writer, "Scale Ratio", scaleRatio, 2);
}

}  // namespace Vantric
