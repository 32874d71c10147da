/*
 * Keeps a quad's vertices and indices in memory, copies them to GL buffers on demand and draws
 * them from one of the renderer's lists. Code that changes the vertices clears the uploaded flag,
 * and the next Draw refills the buffers before it sets the matrices, colour and texture and issues
 * a single indexed draw. The layer flags choose the list at subscription time, and that choice is
 * remembered for leaving it again.
 */
#include "render/Mesh2D.h"

#include <limits>

#include <GL/glew.h>
#include <glm/common.hpp>

#include "core/GameEngine.h"
#include "core/ResourceManager.h"
#include "render/Camera.h"
#include "render/DrawCounter.h"
#include "render/GeometryArithmetic.h"
#include "render/GraphicsEngine.h"
#include "scene/Entity.h"
#include "scene/Transform.h"

namespace Vantric {

Mesh2D::Mesh2D(bool screenSpace, bool buildQuad, bool subscribe, bool overlay)
    : Component(false),
      blendSource(GL_SRC_ALPHA),
      blendDestination(GL_ONE_MINUS_SRC_ALPHA),
      screenSpace(screenSpace),
      overlay(overlay)
{
    // GLEW's function pointers are null until it has loaded them. Without GL the names stay 0, and
    // both Draw and the destructor test for that.
    if (glGenVertexArrays != nullptr) {
        glGenVertexArrays(1, &vertexArray);
        glGenBuffers(1, &vertexBuffer);
        glGenBuffers(1, &indexBuffer);
    }
    // topLayer is still false here, so this never picks UI2; a mesh meant for that layer has to
    // set the flag before it subscribes.
    if (subscribe) {
        Subscribe();
    }
    if (buildQuad) {
        BuildDefaultQuad();
    }
}

Mesh2D::~Mesh2D()
{
    Unsubscribe();
    if (vertexArray != 0 && glDeleteVertexArrays != nullptr) {
        glDeleteVertexArrays(1, &vertexArray);
        glDeleteBuffers(1, &vertexBuffer);
        glDeleteBuffers(1, &indexBuffer);
    }
}

void Mesh2D::BuildDefaultQuad()
{
    vertices = {
        {-0.5f, -0.5f, 0.0f, 1, 1, 1, 1, 0.0f, 0.0f},
        {0.5f, -0.5f, 0.0f, 1, 1, 1, 1, 1.0f, 0.0f},
        {-0.5f, 0.5f, 0.0f, 1, 1, 1, 1, 0.0f, 1.0f},
        {0.5f, 0.5f, 0.0f, 1, 1, 1, 1, 1.0f, 1.0f},
    };
    // Both triangles wind counter-clockwise and share the edge between corners 1 and 2. The quad
    // has side 1 and is centred on the origin, so the model matrix alone gives its size and place.
    indices = {0, 1, 2, 2, 1, 3};
    uploaded = false;
}

Mesh2D::Layer Mesh2D::CurrentLayer() const
{
    // The order of the tests is the precedence: a mesh with both screenSpace and topLayer set goes
    // to UI2, and overlay beats both.
    if (overlay) {
        return Layer::UI3;
    }
    if (topLayer) {
        return Layer::UI2;
    }
    return screenSpace ? Layer::UI1 : Layer::World;
}

void Mesh2D::Subscribe(int priority)
{
    if (subscribed) {
        return;
    }
    GraphicsEngine* graphics = GraphicsEngine::GetInstance();
    // Remembered because the flags are public and may change while subscribed; Unsubscribe must
    // address the list that was really joined.
    subscribedLayer = CurrentLayer();
    // UI lists pass no glow flag, so the mesh passes its own, while the world list below supplies
    // the flag of the pass it is running.
    auto draw = [this](Shader& shader) { Draw(shader, glow); };
    int& id = subscription.first;
    switch (subscribedLayer) {
    case Layer::World:
        graphics->Mesh2DDraw.Subscribe([this](Shader& shader, bool glowPass) { Draw(shader, glowPass); }, id,
                                       priority);
        break;
    case Layer::UI1: graphics->UILayer1.Subscribe(draw, id, priority); break;
    case Layer::UI2: graphics->UILayer2.Subscribe(draw, id, priority); break;
    case Layer::UI3: graphics->UILayer3.Subscribe(draw, id, priority); break;
    }
    subscription.second = priority;
    subscribed = true;
}

void Mesh2D::Unsubscribe()
{
    if (!subscribed) {
        return;
    }
    // Cleared before the renderer is looked up, so the mesh counts as unsubscribed even when the
    // renderer is already gone.
    subscribed = false;
    GraphicsEngine* graphics = GraphicsEngine::Peek();
    if (graphics == nullptr) {
        return;
    }
    const auto [id, priority] = subscription;
    switch (subscribedLayer) {
    case Layer::World: graphics->Mesh2DDraw.Unsubscribe(id, priority); break;
    case Layer::UI1: graphics->UILayer1.Unsubscribe(id, priority); break;
    case Layer::UI2: graphics->UILayer2.Unsubscribe(id, priority); break;
    case Layer::UI3: graphics->UILayer3.Unsubscribe(id, priority); break;
    }
    subscription = {-1, -1};
}

void Mesh2D::SetTexture(const std::string& path)
{
    hasTexture = true;
    // A fresh record per image: the old one may be shared with other users.
    texture = std::make_shared<Texture>();
    ResourceManager::GetInstance()->LoadUploadedTexture(texture, path);
}

void Mesh2D::SetColor(float r, float g, float b, float a)
{
    for (Vertex& vertex : vertices) {
        vertex.r = r;
        vertex.g = g;
        vertex.b = b;
        vertex.a = a;
    }
    uploaded = false;
}

void Mesh2D::SetAlpha(float a)
{
    for (Vertex& vertex : vertices) {
        vertex.a = a;
    }
    uploaded = false;
}

void Mesh2D::Upload()
{
    // The vertex array is bound first because it records the index buffer and the attribute layout
    // set below; Draw then needs to bind only the vertex array.
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned)), indices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(2);
    // A vertex is nine floats, so the stride is 36 bytes and u starts at byte 28. The colour in
    // between is not an attribute; Draw sends it as a uniform.
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
    glBindVertexArray(0);
    uploaded = true;
}

void Mesh2D::Draw(Shader& shader, bool glowPass)
{
    // True exactly when CurrentLayer would not return World. The glow test applies to world quads
    // only: a glowing one returns here in the plain pass and draws in the glow pass.
    const bool uiLayer = screenSpace || overlay || topLayer;
    if ((!uiLayer && glowPass != glow) || vertices.empty() || vertexArray == 0) {
        return;
    }
    if ((owner && owner->Hidden()) || vertices[0].a <= GraphicsEngine::invisibleAlpha) {
        return;
    }
    const Camera* camera = GeometryArithmetic::GetInstance()->activeCamera;
    if (!uiLayer && camera == nullptr) {
        return;  // a world quad needs a viewpoint
    }
    // Uploading waits for a draw that gets this far, so several changes between draws cost one
    // upload and hidden meshes cost none.
    if (!uploaded) {
        Upload();
    }
    // Without an owner or a Transform, modelMatrix keeps whatever was last stored in it.
    if (owner) {
        if (const Transform* transform = owner->GetComponent<Transform>()) {
            modelMatrix = transform->modelMatrix;
        }
    }

    shader.SetMatrix("model", modelMatrix);
    if (camera != nullptr) {
        shader.SetMatrix("view", camera->view);
        shader.SetMatrix("projection", (uiLayer ? camera->squareProjection : camera->projection).data(), false);
    }
    // The first vertex speaks for the whole mesh, which is why the setters write the same value to
    // each vertex.
    const float color[4] = {vertices[0].r, vertices[0].g, vertices[0].b, vertices[0].a};
    shader.SetVec4("color", color);
    glBindTexture(GL_TEXTURE_2D, texture->glId);

    // UI quads ignore depth, so later ones cover earlier ones. World quads drop face culling
    // instead and can be seen from behind. The end of Draw enables the same state again.
    if (uiLayer) {
        glDisable(GL_DEPTH_TEST);
    } else {
        glDisable(GL_CULL_FACE);
    }
    // Has to follow the modelMatrix refresh above, since the noted box is computed from it.
    if (!uiLayer && glowPass) {
        NoteGlow();
    }
    glBindVertexArray(vertexArray);
    glEnable(GL_BLEND);
    glBlendFunc(blendSource, blendDestination);
    DrawCounter::Elements(static_cast<int>(indices.size()));
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    if (uiLayer) {
        glEnable(GL_DEPTH_TEST);
    } else {
        glEnable(GL_CULL_FACE);
    }
}

void Mesh2D::NoteGlow() const
{
    // Inverted extremes let the first vertex set both corners. lowest() is needed because min() is
    // the smallest positive float. The default quad scaled by 2 and moved to x = 3 spans x from 2
    // to 4.
    glm::vec3 low(std::numeric_limits<float>::max());
    glm::vec3 high(std::numeric_limits<float>::lowest());
    for (const Vertex& vertex : vertices) {
        const glm::vec3 world = modelMatrix.TransformPoint({vertex.x, vertex.y, vertex.z});
        low = glm::min(low, world);
        high = glm::max(high, world);
    }
    if (!vertices.empty()) {
        GraphicsEngine::GetInstance()->NoteGlow(low, high);
    }
}

}  // namespace Vantric
