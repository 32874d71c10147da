/*
 * Steers the game camera between an overview of the pot and a close view of one room, and turns
 * pointer and keyboard input into a choice of room. The input handlers leave the camera itself
 * alone: they change the zoom flag, the focus or the drag state, and Update then glides the camera
 * towards the matching goal, a step per frame. Init must run first, as it fills the room
 * positions, finds the interface entities and creates the hover frames. A won game or a running
 * cinematic suspends hovering and camera movement.
 */
#include "camera/GameCameraScript.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "buildings/BuildingManager.h"
#include "core/GameEngine.h"
#include "input/InputSystem.h"
#include "platform/PlatformWindow.h"
#include "render/Camera.h"
#include "render/GeometryArithmetic.h"
#include "render/Texture3D.h"
#include "scene/Entity.h"
#include "scene/SceneManager.h"
#include "scene/Transform.h"
#include "script/RayCast.h"
#include "ui/PopSlider.h"
#include "utility/UiControls.h"
#include "world/GameWorld.h"

using namespace Vantric;

namespace {

// World x of the columns, 1.2 apart and centred on 0.
constexpr float columnX[4] = {-1.8f, -0.6f, 0.6f, 1.8f};
constexpr float firstFloorY = 2.35f;
constexpr float floorSpacing = 0.705f;
constexpr float roomZ = 0.73f;
constexpr float lookSpeed = 7.0f;
constexpr float moveSpeed = 5.0f;
constexpr float depthSpeed = 8.0f;
constexpr float snapDistance = 0.1f;
constexpr float depthSlack = 0.5f;
constexpr float markerLift = 0.1f;
constexpr float wheelScroll = 0.02f;
constexpr float dragScroll = 0.1f;
// Frulets (3) and the buildings of unbuilt rooms (2) do not stop the ray.
const std::set<int> roomRayExclusions{2, 3};

// Moves `value` straight towards `goal` by at most `step`, or onto it when
// it is within `snap`.
glm::vec3 Approach(const glm::vec3& value, const glm::vec3& goal, float step, float snap)
{
    const glm::vec3 left = goal - value;
    const float distance = std::sqrt(left.x * left.x + left.y * left.y + left.z * left.z);
    // This also catches a distance of 0, which must not reach the division below. With a step of
    // 0.14, a goal 2 away is approached by 0.14, and one 0.09 away is reached at once.
    if (distance <= snap || distance <= step) {
        return goal;
    }
    return value + left * (step / distance);
}

// The 4 is added first because % keeps the sign of a negative value: -1 becomes 3, and 4 becomes
// 0.
int Wrap(int value) { return (value + 4) % 4; }

}  // namespace

// Row 0 is the top floor, at y 2.35; row 3 lies at 2.35 - 3 * 0.705 = 0.235. The column indexes
// the table unchecked, so it must be 0 to 3.
glm::vec3 GameCameraScript::RoomPosition(int row, int column)
{
    return {columnX[column], firstFloorY - floorSpacing * static_cast<float>(row), roomZ};
}

Camera* GameCameraScript::OwnCamera() const { return owner ? owner->GetComponent<Camera>() : nullptr; }

void GameCameraScript::Init()
{
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            // This index runs column by column, while the room keys used with BuildingManager run
            // row by row: row 1, column 2 is index 9 here but key 7.
            roomPositions[column * 4 + row] = RoomPosition(row, column);
        }
    }
    zoomed = false;
    dragging = false;
    draggingPanel = false;
    cinematicRan = false;
    focusRow = 0;
    focusColumn = 0;
    if (Camera* camera = OwnCamera()) {
        GeometryArithmetic::GetInstance()->activeCamera = camera;
        camera->target = {0.0f, overviewLookHeight, 0.0f, 0.0f};
        camera->mode = 1;
        camera->position = {0.0f, overviewHeight, overviewDepth, 0.0f};
        camera->UpdateVectors();
    }

    SceneManager* scenes = SceneManager::GetInstance();
    deleteButton = scenes->FindEntity("Delete B Button");
    UiControls::SetButtonActive(deleteButton, false);
    fruletPanel = scenes->FindEntity("PopSliderLeft");
    if (PopSlider* slider = fruletPanel ? fruletPanel->GetComponent<PopSlider>() : nullptr) {
        // The drawer's starting offset becomes the lower limit for ScrollFruletPanel.
        scrollMinimum = slider->offsetY;
        slider->slideState = 2;
    }
    hoverMarkers.clear();
    hoverOriginal = scenes->FindEntity("HoverUI");
    if (hoverOriginal) {
        const std::string description = scenes->SerializeEntity(hoverOriginal);
        // One frame per room, in the order of roomPositions, so ShowMarker can use one index for
        // both.
        for (int i = 0; i < 16; ++i) {
            auto copy = scenes->CreateEntityFromJSON(description, "HoverUI");
            copy->GetComponent<Transform>()->scale = hoverOriginal->GetComponent<Transform>()->scale;
            if (Texture3D* frame = copy->GetComponent<Texture3D>()) {
                frame->SetRender(false);
            }
            hoverMarkers.push_back(copy);
        }
        if (Texture3D* frame = hoverOriginal->GetComponent<Texture3D>()) {
            frame->SetRender(false);
        }
    }
}

// Shows the frame at the index and hides the others; -1 matches no frame and so hides them all.
void GameCameraScript::ShowMarker(int index)
{
    for (int i = 0; i < static_cast<int>(hoverMarkers.size()); ++i) {
        Texture3D* frame = hoverMarkers[i]->GetComponent<Texture3D>();
        if (frame == nullptr) {
            continue;
        }
        const bool shown = i == index;
        if (shown) {
            const glm::vec3 room = roomPositions[static_cast<std::size_t>(i)];
            hoverMarkers[i]->GetComponent<Transform>()->position = {room.x, room.y + markerLift, markerDepth};
        }
        if (frame->render != shown) {
            frame->SetRender(shown);
        }
    }
}

void GameCameraScript::Update()
{
    const GamePhase* phase = GameWorld::PlayedPhase();
    if (phase != nullptr && phase->won) {
        // The camera holds still on the won pot.
        return;
    }
    if (phase != nullptr && phase->cinematic) {
        // The frames are hidden before the list is dropped, because ShowMarker reaches them
        // through it. With the list empty, later ShowMarker calls do nothing.
        if (phase->winning && !hoverMarkers.empty()) {
            ShowMarker(-1);
            hoverMarkers.clear();
        }
        cinematicRan = true;
        return;
    }
    Camera* camera = OwnCamera();
    if (camera == nullptr) {
        return;
    }
    // On the first frame after a cinematic the depth jumps to the overview's, while MoveCamera
    // eases the look point, x and y from wherever they are.
    if (cinematicRan) {
        camera->position.z = overviewDepth;
        cinematicRan = false;
    }
    HoverRoom();
    MoveCamera(*camera, GameEngine::GetInstance()->CappedDeltaTime());
}

bool GameCameraScript::TutorialPopupOpen()
{
    const GamePhase* phase = GameWorld::PlayedPhase();
    return phase != nullptr && phase->tutorialCard;
}

void GameCameraScript::HoverRoom()
{
    const std::shared_ptr<Entity> hit = RayCast::GetInstance()->RayCastCall(&roomRayExclusions);
    if (!hit) {
        ShowMarker(-1);
        return;
    }
    BuildingManager* buildings = BuildingManager::Peek();
    const RoomId room = buildings != nullptr ? buildings->RoomOfTrigger(*hit) : RoomId{};
    // In the close view the keys own the focus, so hovering must not change it. A hit on something
    // other than a room keeps the last focus and its frame, so the wheel can still move in onto
    // that room.
    if (zoomed || TutorialPopupOpen() || !room.Valid()) {
        return;
    }
    const int row = room.Floor() - 1;
    const int column = room.Column() - 1;
    focusRow = row;
    focusColumn = column;
    buildings->focusFloor = room.Floor();
    buildings->focusColumn = room.Column();
    ShowMarker(column * 4 + row);
}

void GameCameraScript::MoveCamera(Camera& camera, float dt)
{
    const glm::vec3 room = roomPositions[static_cast<std::size_t>(focusColumn * 4 + focusRow)];
    const glm::vec3 lookGoal = zoomed ? room : glm::vec3(0.0f, overviewLookHeight, 0.0f);
    const glm::vec3 look = Approach(glm::vec3(camera.target), lookGoal, lookSpeed * dt, snapDistance);
    camera.target = {look, camera.target.w};
    camera.mode = 1;

    // Both points have z 0, so the step is spent on x and y alone; depth follows its own rule
    // below.
    const glm::vec3 planeGoal =
        zoomed ? glm::vec3(lookGoal.x, lookGoal.y, 0.0f) : glm::vec3(0.0f, overviewHeight, 0.0f);
    const glm::vec3 plane =
        Approach({camera.position.x, camera.position.y, 0.0f}, planeGoal, moveSpeed * dt, snapDistance);
    camera.position.x = plane.x;
    camera.position.y = plane.y;

    BuildingManager* buildings = BuildingManager::Peek();
    if (zoomed) {
        // Depth runs at 8 per unit of dt until it is within 0.5 of the goal, then jumps onto it:
        // from 6.5 it falls to 3.5 or a little less and is then set to 3. A step that overshoots
        // is corrected the same way on the next frame.
        if (camera.position.z > roomDepth + depthSlack) {
            camera.UpdateVectors();
            camera.position.z -= depthSpeed * dt;
        } else {
            camera.position.z = roomDepth;
        }
        if (buildings != nullptr) {
            buildings->focusFloor = focusRow + 1;
            buildings->focusColumn = focusColumn + 1;
        }
        // Room keys count row by row from 1: row 1, column 2 gives 1 * 4 + 2 + 1 = 7.
        const int key = focusRow * 4 + focusColumn + 1;
        UiControls::SetButtonActive(deleteButton, buildings != nullptr && buildings->IsBuilt(key));
    } else {
        // The way out mirrors the way in: depth grows while it is below 6, then is set to 6.5.
        if (camera.position.z < overviewDepth - depthSlack) {
            camera.position.z += depthSpeed * dt;
        } else {
            camera.position.z = overviewDepth;
        }
        if (buildings != nullptr) {
            buildings->focusFloor = 0;
            buildings->focusColumn = 0;
        }
        UiControls::SetButtonActive(deleteButton, false);
    }
}

void GameCameraScript::CloseBuildPanel() { UiControls::ClosePanel(UiControls::Find("PopSliderBottom")); }

namespace {

// Whether client pixel (x, y) lies on the entity's interface rectangle.
bool Covers(const Entity& entity, int x, int y)
{
    const Transform* transform = entity.GetComponent<Transform>();
    const Platform::Rect client = Platform::GetClientRect(GameEngine::gameWindow);
    // A client area without width or height covers nothing, and would divide by zero below.
    if (transform == nullptr || client.Width() <= 0 || client.Height() <= 0) {
        return false;
    }
    const auto [cx, cy] = InputSystem::GetInstance()->ClientToCentered(x, y);
    const float u = cx / static_cast<float>(client.Width());
    const float v = cy / static_cast<float>(client.Height());
    // Position is the middle of the rectangle and scale its full size, both as fractions of the
    // client area: x 0.3 with width 0.2 covers 0.2 to 0.4, edges excluded.
    return std::fabs(u - transform->position.x) < transform->scale.x * 0.5f &&
           std::fabs(v - transform->position.y) < transform->scale.y * 0.5f;
}

}  // namespace

bool GameCameraScript::PointerOverFruletPanel(int x, int y) const
{
    // The drawer's rectangle also holds its tab and reaches over the rooms
    // of the left column: only the panel's picture counts.
    const PopSlider* slider = fruletPanel ? fruletPanel->GetComponent<PopSlider>() : nullptr;
    return slider != nullptr && slider->display && slider->panel && Covers(*slider->panel, x, y);
}

bool GameCameraScript::PointerOverFruletRow(int x, int y) const
{
    const PopSlider* slider = fruletPanel ? fruletPanel->GetComponent<PopSlider>() : nullptr;
    if (slider == nullptr || !slider->display) {
        return false;
    }
    // Rows are tested by their own rectangles, so the gaps between them still count as panel and
    // can start a scroll drag.
    for (const auto& row : slider->panelButtons) {
        if (Covers(*row, x, y)) {
            return true;
        }
    }
    return false;
}

void GameCameraScript::ScrollFruletPanel(float amount)
{
    if (PopSlider* slider = fruletPanel ? fruletPanel->GetComponent<PopSlider>() : nullptr) {
        // With a minimum of -0.5, an offset of -0.45 and an amount of -0.1 end at -0.5.
        slider->offsetY = std::max(scrollMinimum, slider->offsetY + amount);
    }
}

void GameCameraScript::OnMouseWheel(unsigned, float delta, int x, int y)
{
    if (const GamePhase* phase = GameWorld::PlayedPhase(); phase != nullptr && (phase->cinematic || phase->won)) {
        return;
    }
    if (PointerOverFruletPanel(x, y)) {
        ScrollFruletPanel(-delta * wheelScroll * GameEngine::GetInstance()->CappedDeltaTime());
        // The wheel is used up here, so scrolling the list does not change the zoom as well.
        return;
    }
    // A positive delta moves in onto the focus room, anything else moves out; MoveCamera carries
    // it out over the following frames.
    zoomed = delta > 0.0f;
    CloseBuildPanel();
}

void GameCameraScript::OnMouseMove(unsigned, int, int prevY, int x, int y)
{
    // Scrolling pauses while the pointer is off the panel and resumes when it returns with the
    // button still held. Moving from y 300 to 290 in a frame of 0.02 adds 10 * 0.1 * 0.02 = 0.02
    // to the offset.
    if (dragging && draggingPanel && PointerOverFruletPanel(x, y)) {
        ScrollFruletPanel(static_cast<float>(prevY - y) * dragScroll * GameEngine::GetInstance()->CappedDeltaTime());
    }
}

void GameCameraScript::OnLeftMouseDown(unsigned, int x, int y)
{
    // While a tutorial card is up, a press leaves the build panel open.
    if (!TutorialPopupOpen()) {
        CloseBuildPanel();
    }
    dragging = true;
    // A press on a row picks its Frulet up; the list stays where it is.
    draggingPanel = PointerOverFruletPanel(x, y) && !PointerOverFruletRow(x, y);
}

void GameCameraScript::OnLeftMouseUp(unsigned, int, int)
{
    dragging = false;
    draggingPanel = false;
}

void GameCameraScript::OnKeyDown(unsigned, unsigned virtualKey, bool firstPress)
{
    const GamePhase* phase = GameWorld::PlayedPhase();
    // Repeats of a held key are ignored, so one press steps one room. In the overview the keys do
    // nothing, since hovering sets the focus there.
    if (!firstPress || !zoomed || (phase != nullptr && phase->cinematic)) {
        return;
    }
    switch (virtualKey) {
        case Platform::VK_LEFT:
        case 'A':
            // The step changes the focus alone, and MoveCamera glides over to it. Left from column
            // 0 leads to column 3.
            focusColumn = Wrap(focusColumn - 1);
            break;
        case Platform::VK_RIGHT:
        case 'D':
            focusColumn = Wrap(focusColumn + 1);
            break;
        case Platform::VK_UP:
        case 'W':
            focusRow = Wrap(focusRow - 1);
            break;
        case Platform::VK_DOWN:
        case 'S':
            focusRow = Wrap(focusRow + 1);
            break;
        case Platform::VK_DELETE:
            // As the Delete button beside a built room in the close view.
            if (BuildingManager* buildings = BuildingManager::Peek()) {
                buildings->DeleteBuilding(focusRow * 4 + focusColumn + 1);
            }
            // Returning here skips the CloseBuildPanel call that follows a step to another room.
            return;
        default:
            return;
    }
    CloseBuildPanel();
}
