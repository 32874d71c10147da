#pragma once
// The engine's textured quad: an indexed mesh with one texture, one colour,
// a blend mode and one of four layers. World-space quads draw in the scene
// (and may glow); screen-space quads draw over the composed image as UI.

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Matrix4.h"
#include "core/Texture.h"
#include "scene/Component.h"

namespace Vantric {

class Shader;

class Mesh2D : public Component {
public:
    // One vertex: position x, y, z; colour r, g, b, a; texture u, v.
    struct Vertex {
        float x, y, z;
        float r, g, b, a;
        float u, v;
    };

    Mesh2D(bool screenSpace, bool buildQuad, bool subscribe, bool overlay = false);
    ~Mesh2D() override;

    // Subscribes the draw callable to this mesh's layer; no effect when subscribed.
    void Subscribe(int priority = -1);
    void Unsubscribe();
    // Loads the image (cached by file name) and creates its GL texture when new.
    void SetTexture(const std::string& path);
    void SetColor(float r, float g, float b, float a);
    void SetAlpha(float a);
    // Alpha of the first vertex; 1 when there is none.
    float Alpha() const { return vertices.empty() ? 1.0f : vertices.front().a; }
    void BuildDefaultQuad();

    // Draw callable; in the world pass it draws only when `glowPass` equals `glow`.
    void Draw(Shader& shader, bool glowPass);

    bool subscribed = false;
    bool hasTexture = false;
    unsigned vertexArray = 0, vertexBuffer = 0, indexBuffer = 0;
    unsigned blendSource;
    unsigned blendDestination;
    bool uploaded = false;
    bool screenSpace;
    bool overlay;
    bool topLayer = false;
    Matrix4 modelMatrix;
    std::shared_ptr<Texture> texture = std::make_shared<Texture>();
    std::vector<Vertex> vertices;
    std::vector<unsigned> indices;
    bool glow = false;

private:
    // Tells the renderer the world box this mesh glows over.
    void NoteGlow() const;
    enum class Layer { World, UI1, UI2, UI3 };
    Layer CurrentLayer() const;
    void Upload();

    Layer subscribedLayer = Layer::World;
    std::pair<int, int> subscription{-1, -1};
};

}  // namespace Vantric
