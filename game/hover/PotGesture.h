#pragma once
// The player's hand in the pot: pick a Frulet up (in the pot or from its
// list row), drop it on a room to send it to work there, or on an empty
// room to choose what it plants in the build panel; the pointer's picture
// says what the hand holds.

#include <memory>

namespace Vantric {
class Entity;
}
class FruletScript;

class PotGesture {
public:
    using EntityPtr = std::shared_ptr<Vantric::Entity>;

    // Finds the cursor and the build panel and follows the Frulet list.
    void Init();
    // Stops following the list and slides the build panel shut.
    void Exit();
    // The hand cursor on the first pass; the held Frulet stays held.
    void Update();
    void OnLeftMouseDown();
    void OnLeftMouseUp();
    void OnButton(const EntityPtr& button);

    // Picks a Frulet up (a miss shows the clickable hand).
    void PickUp(const EntityPtr& frulet);
    // Drops the held Frulet on a room (floor 0: on nothing).
    void DropOn(int floor, int column);
    // Plants a building type in the room dropped on with the Frulet chosen.
    void ChooseBuild(int type);
    // Sends the Frulet of a list row to work in the target room.
    void AssignSelected(int listIndex);
    void CloseBuildPanel();

    EntityPtr cursor;
    EntityPtr buildPanel;
    EntityPtr heldFrulet;
    // List row of the Frulet waiting for a building type; -1 when none.
    int selectedFrulet = -1;
    // The room dropped on; 0 when the drop was taken.
    int dropFloor = 0;
    int dropColumn = 0;

private:
    // Orders one Frulet to work in a built room or to plant a building.
    static bool Order(const EntityPtr& frulet, int key, bool building, int code);
    // A list row left: the chosen row follows its Frulet.
    void RowRemoved(int row);
    // The room dropped on, else the camera's focus room; key 0 when none.
    int TargetKey() const;
    void ShowCursor(int texture);
    void ToggleBuildPanel();

    int panelRowPressed = -1;
    bool cursorPlaced = false;
    int rowRemovedId = -1;
};
