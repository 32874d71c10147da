#pragma once
// The rooms of the pot: which are built and of what type, their work places,
// adjacency bonuses and the links that show them, juicing, fairy circles and
// rocks, deletion, and the player's drag and drop of Frulets onto rooms.

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "script/Script.h"
#include "utility/ScriptSingleton.h"
#include "world/RoomGrid.h"
#include "world/RoomId.h"
#include "world/RoomPlaces.h"

namespace Vantric {
class Entity;
class Model;
}  // namespace Vantric

class BuildingScript;

namespace Vantric {

class BuildingManager : public Script, public ScriptSingleton<BuildingManager> {
public:
    using EntityPtr = std::shared_ptr<Entity>;

    // The share of a Frulet row's width its name may take: the room between
    // the row's Frulet picture and its stage marks.
    static constexpr float rowNameWidth = 0.4f;

    BuildingManager() : Script(false), ScriptSingleton(this) {}

    void Init() override;
    void Exit() override;
    void Update() override;
    void OnLeftMouseDown(unsigned flags, int x, int y) override;
    void OnLeftMouseUp(unsigned flags, int x, int y) override;
    void OnButton(std::shared_ptr<Entity> button) override;

    // The player's gesture, below the pointer picking: pick a Frulet up,
    // drop it on a room (floor 0: on nothing), choose a building type in the
    // build panel, delete the focus room's building.
    void PickUp(const EntityPtr& frulet);
    void DropOn(int floor, int column);
    void ChooseBuild(int type);
    void DeleteBuilding(int key);
    // Slides the build panel shut when it is open.
    void CloseBuildPanel();

    bool IsBuilt(int key) const { return builtRooms.contains(key); }
    BuildingScript* Room(int key) const;
    // Takes slot `slot` of a room's places (RoomPlaces: 0 the site).
    void TakePlace(int key, int slot);
    // Frees the place of a room that stands on `node`.
    void ReleasePlace(int key, int node);
    int AdjacencyCount(int key, bool entering, bool visuals, bool asHammock);
    // Juices (or unjuices) every built room below a Juicer's room.
    void JuiceBelow(int key, bool juiced);
    bool HasWorkingJuicerAbove(int code) const;
    void AssignSelected(int listIndex);
    // Called by a room whose growth completes.
    void CompleteRoom(BuildingScript& room);
    // Chooses the fairy and rock rooms among floors 2 to 4.
    void ChooseFairyAndRockRooms();
    bool IsRockRoom(int key) const;
    bool IsFairyRoom(int key) const;

    // The room a room trigger stands for; no room for any other entity.
    RoomId RoomOfTrigger(const Entity& trigger) const;

    // Marks the Frulet list changed; the panel is rebuilt at the next update.
    void FruletListChanged() { fruletListChanged = true; }
    void RefreshFruletPanel();
    // A free destination marker from the pool, placed over a node.
    EntityPtr PlaceMarker(bool building, int node, int ownerId);

    std::map<int, BuildingScript*> builtRooms;
    std::map<int, BuildingScript*> buildingsByCode;
    std::vector<std::array<int, 4>> adjacency;
    std::vector<Model*> roomWalls;
    std::vector<Model*> roomMarkers;
    std::vector<Model*> verticalLinks;
    std::vector<Model*> horizontalLinks;
    std::vector<EntityPtr> assignMarkers;
    std::vector<EntityPtr> buildMarkers;
    EntityPtr fruletPanel;
    EntityPtr buildPanel;
    EntityPtr cursor;
    std::array<std::string, 5> buildHoverTexts;
    // Index in the Frulet list of the Frulet being placed; -1 when none.
    int selectedFrulet = -1;
    std::vector<int> droppedIndices;
    int focusFloor = 1;
    int focusColumn = 1;
    int dropFloor = 0;
    int dropColumn = 0;
    EntityPtr heldFrulet;
    float destroyVolume = 1.0f;
    float markerLift = 0.15f;
    float markerDepth = 1.24f;
    int fairyCircleNum = 0;
    int rockNum = 0;

private:
    void ShowBlockers();
    // A continued game: the walls, markers and links of the rooms built and
    // worked as the world holds them, the fairy circles and rocks, then the
    // Frulets.
    void ShowRooms();
    // Binds each room trigger to the room whose building site is nearest.
    void BindRoomTriggers();
    // Orders one Frulet to work in a built room or to plant a building.
    bool Order(const EntityPtr& frulet, int key, bool building, int code);
    void ToggleBuildPanel();
    void SetLink(int key, int neighbour, bool visible, const std::string& vine, int berryType, bool activated);
    Model* LinkBetween(int key, int neighbour) const;
    void AdjacencyRefresh(int code, bool on, bool asHammock);
    void SetMarkers(int key, bool shown);
    void SetWall(int key, const char* texture);
    // The room dropped on, else the camera's focus room; key 0 when none.
    int TargetKey() const;
    void ShowCursor(int texture);
    void PanelRowsUpdate();
    // Shrinks a row's name, grown by the player's text size, until it fits
    // in its row: inside the row's height and left of the stage marks.
    static void FitRowName(Entity& row);
    // Gives the hover pop-up the text of the panel row or build button
    // under the pointer.
    void PanelHover();

    // Room trigger entity id → its room.
    std::map<int, RoomId> triggerRooms;
    bool cursorPlaced = false;
    bool roomsShown = false;
    bool fruletListChanged = false;
    // The rows' own text scale, before the player's text size.
    float rowBaseScale[2] = {0.0f, 0.0f};
    int appliedTextScale = 0;
    int panelRowPressed = -1;
    int hoveredBuildRow = -1;
    int hoveredFruletRow = -1;
};

}  // namespace Vantric
