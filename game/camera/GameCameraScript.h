#pragma once
// The game scene's camera ("Camera"): the overview of the whole pot, or a
// close view of the focus room. The pointer over a room makes it the focus
// room (with a hover frame); the wheel moves in onto it or back out; the
// arrow keys or W, A, S, D step the close view from room to room, wrapping at
// the edges. The wheel over the Frulet panel's own picture scrolls its rows,
// and so does a drag that starts on the panel between rows (a press on a row
// drags its Frulet instead).

#include <array>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "script/Script.h"

namespace Vantric {
class Camera;
class Entity;
class PopSlider;
}  // namespace Vantric

class GameCameraScript : public Vantric::Script {
public:
    GameCameraScript() : Script(false) {}

    void Init() override;
    void Update() override;
    void OnKeyDown(unsigned keyInfo, unsigned virtualKey, bool firstPress) override;
    void OnLeftMouseDown(unsigned flags, int x, int y) override;
    void OnLeftMouseUp(unsigned flags, int x, int y) override;
    void OnMouseMove(unsigned flags, int prevX, int prevY, int x, int y) override;
    void OnMouseWheel(unsigned flags, float delta, int x, int y) override;

    // The camera position of a room: index column × 4 + row.
    static glm::vec3 RoomPosition(int row, int column);

    bool zoomed = false;
    int focusRow = 0;
    int focusColumn = 0;
    float overviewDepth = 6.5f;
    float overviewHeight = 3.0f;
    float overviewLookHeight = 1.0f;
    float roomDepth = 3.0f;
    float markerDepth = 1.18f;
    std::array<glm::vec3, 16> roomPositions{};
    std::vector<std::shared_ptr<Vantric::Entity>> hoverMarkers;
    bool dragging = false;
    // The drag began on the panel between its rows: moving scrolls them.
    bool draggingPanel = false;

private:
    static bool TutorialPopupOpen();
    Vantric::Camera* OwnCamera() const;
    void HoverRoom();
    void ShowMarker(int index);
    void MoveCamera(Vantric::Camera& camera, float dt);
    void FollowFocus(Vantric::Camera& camera, float dt);
    // Whether client pixel (x, y) lies on the shown Frulet panel's picture
    // (not its tab), and on one of its rows.
    bool PointerOverFruletPanel(int x, int y) const;
    bool PointerOverFruletRow(int x, int y) const;
    void ScrollFruletPanel(float amount);
    void CloseBuildPanel();

    std::shared_ptr<Vantric::Entity> deleteButton, fruletPanel, hoverOriginal;
    float scrollMinimum = 0.0f;
    bool cinematicRan = false;
};
