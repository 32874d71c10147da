/*
 * Lays out a string as textured quads and draws it when the graphics engine runs its text layer.
 * SetRender connects the component to that layer and to TextInit, which supplies the projection;
 * from then on Draw rebuilds the vertices on each call from the text, the owner's transform and
 * the shared atlas. TextWidth and LineStep repeat Draw's scaling without drawing, so a change to
 * the layout arithmetic has to be made in all three.
 */
#include "render/FtFont.h"

#include <algorithm>
#include <array>

#include <GL/glew.h>
#include <ft2build.h>
#include FT_FREETYPE_H


#include "core/GameEngine.h"
#include "core/JSONFile.h"
#include "core/Log.h"
#include "platform/Paths.h"
#include "render/DrawCounter.h"
#include "render/GraphicsEngine.h"
#include "scene/Entity.h"
#include "scene/Transform.h"

namespace Vantric {

std::string FtFont::FontPath()
{
    return Paths::DataPath("Fonts/Game/") + fontName + "/" + fontName + ".ttf";
}

FtFont::FtFont(bool editorVisible) : Component(editorVisible) { LoadGlyphs(); }

FtFont::~FtFont()
{
    // The subscribed callbacks capture this, so they must be gone before the object is.
    SetRender(false);
    if (vertexArray != 0 && glDeleteVertexArrays != nullptr) {
        glDeleteVertexArrays(1, &vertexArray);
        glDeleteBuffers(1, &vertexBuffer);
    }
}

void FtFont::LoadGlyphs()
{
    // The atlas is taken on each call, the buffers only once. A component built before the context
    // exists can therefore get its buffers from a later call.
    atlas = GlyphAtlas::Acquire(FontPath(), pixelHeight);
    // GLEW has loaded its entry points only once a context exists.
    if (glGenVertexArrays != nullptr && vertexArray == 0) {
        glGenVertexArrays(1, &vertexArray);
        glGenBuffers(1, &vertexBuffer);
        glBindVertexArray(vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        glEnableVertexAttribArray(0);
        // The vertex array records the buffer bound at this moment, so vertexBuffer has to be
        // bound first; unbinding it afterwards does not undo that. Each vertex is x, y, u, v.
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindVertexArray(0);
    }
}

// Draw() scales glyph advances by scaleRatio x the transform's scale x
// (window width / reference width): as a fraction of the window's width the
// window's size drops out; line steps likewise against the reference height.
float FtFont::TextWidth(const std::string& value) const
{
    const GameEngine* engine = GameEngine::GetInstance();
    if (!atlas || engine->refWidth <= 0.0f) {
        return 0.0f;
    }
    float sx = scaleRatio[0];
    if (const Transform* transform = owner ? owner->GetComponent<Transform>() : nullptr) {
        sx *= transform->scale.x;
    }
    float widest = 0.0f;
    float line = 0.0f;
    for (const char c : value) {
        if (c == '\n') {
            widest = std::max(widest, line);
            line = 0.0f;
        } else if (const Character* glyph = atlas->Find(c)) {
            // Advances count sixty-fourths of a pixel: 1600 >> 6 is 25. The fraction is dropped
            // per glyph, just as in Draw, so the measured and drawn widths agree.
            line += static_cast<float>(glyph->advance >> 6);
        }
    }
    // The last line has no newline to close it, so it is compared here. Lines of 300 and 200
    // pixels at scale 1 and reference width 1920 give 300 / 1920, about 0.156.
    return std::max(widest, line) * sx / engine->refWidth;
}

float FtFont::LineStep() const
{
    const GameEngine* engine = GameEngine::GetInstance();
    if (!atlas || engine->refHeight <= 0.0f) {
        return 0.0f;
    }
    float sy = scaleRatio[1];
    if (const Transform* transform = owner ? owner->GetComponent<Transform>() : nullptr) {
        sy *= transform->scale.y;
    }
    return static_cast<float>(atlas->sizeLineHeight) * sy * lineSpacing / engine->refHeight;
}

void FtFont::SetRender(bool value)
{
    // Repeating the current value does nothing, which keeps the component from subscribing twice.
    if (value == render) {
        return;
    }
    if (value) {
        GraphicsEngine* graphics = GraphicsEngine::GetInstance();
        auto draw = [this](Shader& shader) { Draw(shader); };
        // Remembers the layer actually joined, so that changing inFront while rendering still
        // unsubscribes from the right one. The new layer takes effect once rendering is switched
        // off and on again.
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
    if (vertexArray == 0 || text.empty() || !atlas || (owner && owner->Hidden())) {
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
    // Covers a component whose Draw runs before TextInit has reached it.
    if (!projectionSet) {
        SetProjection(shader);
    }

    const float w = static_cast<float>(engine->screenWidth);
    const float h = static_cast<float>(engine->screenHeight);
    // Position 0 is the middle of the screen and 1 a full width: at width 1920, x = 0.25 starts
    // the text at 480 + 960 = 1440.
    const float x0 = w * x + w * 0.5f;
    float penX = x0;
    float penY = h * y + h * 0.5f;
    const float k = h / engine->refHeight;
    // f already contains the horizontal scale, while k does not contain sy, which is why the
    // vertical terms below multiply by both.
    const float f = sx * (w / engine->refWidth);

    vertices.clear();
    for (const char c : text) {
        if (c == '\n') {
            // The size's line height is in pixels; the face's is in font
            // units and would stack lines on top of each other. Lines scale
            // with the glyphs, so a small text keeps its lines together.
            penY -= static_cast<float>(atlas->sizeLineHeight) * sy * k * lineSpacing;
            penX = x0;
            continue;
        }
        const Character* glyph = atlas->Find(c);
        if (glyph == nullptr) {
            continue;
        }
        const float left = penX + static_cast<float>(glyph->bearingLeft) * f;
        // penY is the baseline. A glyph of 30 rows with bearingTop 22 reaches 8 rows below it and
        // 22 above, before scaling.
        const float bottom = penY - static_cast<float>(glyph->rows - glyph->bearingTop) * sy * k;
        const float top = bottom + static_cast<float>(glyph->rows) * sy * k;
        const float right = left + static_cast<float>(glyph->width) * f;
        // Both triangles run counter-clockwise, OpenGL's default front face, so the culling
        // enabled below keeps them. A negative scale on one axis would reverse them.
        vertices.insert(vertices.end(), {
            left, top, glyph->u0, glyph->v0,     left, bottom, glyph->u0, glyph->v1, right, bottom, glyph->u1, glyph->v1,
            left, top, glyph->u0, glyph->v0,     right, bottom, glyph->u1, glyph->v1, right, top, glyph->u1, glyph->v0,
        });
        penX += static_cast<float>(glyph->advance >> 6) * f;
    }
    // Text made only of newlines or of characters the atlas lacks ends here, before any OpenGL
    // state is touched.
    if (vertices.empty()) {
        return;
    }

    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas->Texture());
    glBindVertexArray(vertexArray);
    glEnable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    const auto bytes = static_cast<GLsizeiptr>(vertices.size() * sizeof(float));
    // The buffer only grows. Ten glyphs take 240 floats; a later string of five overwrites the
    // first 120, and the draw count, taken from vertices, leaves the old rest undrawn.
    if (vertices.size() > bufferFloats) {
        glBufferData(GL_ARRAY_BUFFER, bytes, vertices.data(), GL_DYNAMIC_DRAW);
        bufferFloats = vertices.size();
    } else {
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices.data());
    }
    DrawCounter::Arrays(static_cast<int>(vertices.size() / 4));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void FtFont::Deserialize(const rapidjson::Value& value)
{
    text = Json::GetString(value, "Text");
    // SetRender picks the layer from inFront, which is not among the loaded values, so inFront has
    // to be set before this call.
    SetRender(Json::GetBool(value, "Render"));
    Json::GetFloats(value, "Color", color, 4);
    Json::GetFloats(value, "Position Offset", positionOffset, 2);
    Json::GetFloats(value, "Scale Ratio", scaleRatio, 2);
}

void FtFont::Serialize(JSONWriter::Writer& writer)
{
    // These keys must match the ones Deserialize reads. Line spacing and inFront are not written,
    // so they do not survive a save and load.
    writer.Key("Text");
    writer.String(text.c_str());
    writer.Key("Render");
    writer.Bool(render);
    Json::WriteFloats(writer, "Color", color, 4);
    Json::WriteFloats(writer, "Position Offset", positionOffset, 2);
    Json::WriteFloats(writer, "Scale Ratio", scaleRatio, 2);
}

}  // namespace Vantric
