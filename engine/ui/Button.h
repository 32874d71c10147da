#pragma once
// Turns an entity with a transform and a 2D quad into a clickable control.
// Hover is decided once per frame; a press acts on the mouse-down and tells
// the UI manager's ButtonPressed subscribers which button it was.

#include <array>
#include <string>
#include <utility>

#include "scene/Component.h"

namespace Vantric {

class Mesh2D;

class Button : public Component {
public:
    using Colour = std::array<float, 4>;

    explicit Button(bool listensToMouse = true);
    ~Button() override;

    void Deserialize(const rapidjson::Value& value) override;
    void Serialize(JSONWriter::Writer& writer) override;
    void DrawInspector() override;

    // Pointer input, between the scripts' start and stop.
    void SubscribeInput();
    void UnsubscribeInput();
    void OnMouseMove(unsigned flags, int prevX, int prevY, int x, int y);
    void OnLMouseDown(unsigned flags, int x, int y);
    void OnLMouseUp(unsigned flags, int x, int y);
    void OnLMouseDoubleClick(unsigned flags, int x, int y);
    // Per frame: hit test against the transform and tint the quad.
    void UpdateState();
    // Gives the quad the image `file` from folder choice `folder` (1 the
    // game's textures, else the engine's).
    void SetTexture(int folder, const std::string& file);

    int mouseX = 0;
    int mouseY = 0;
    bool pressed = false;
    bool hovered = false;
    bool interactable = true;
    bool listensToMouse;
    std::string eventId;
    std::string texFile;
    std::string texturePath;
    int texPath = 0;
    bool render = true;
    Colour defaultColour{1, 1, 1, 1};
    Colour hoveredColour{1, 1, 1, 1};
    Colour pressedColour{1, 1, 1, 1};

private:
    Mesh2D* Quad() const;

    int uiUpdateId = -1;
    int lMouseDownId = -1;
    int lMouseUpId = -1;
    int mouseMoveId = -1;
    int lMouseDoubleClickId = -1;
    int startId = -1;
    int stopId = -1;
};

}  // namespace Vantric
