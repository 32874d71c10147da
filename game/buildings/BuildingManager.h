#pragma once
// The rooms of the pot: which are built and of what type, their work places,
// adjacency bonuses and the links that show them, juicing, fairy circles and
// rocks, the destination markers, deletion, and the room in the camera's
// focus.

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

    BuildingManager() : Script(false), ScriptSingleton(this) {}

    void Init() override;
    void Exit() override;
    void Update() override;

    // Deletes a room's building; its Frulets leave it first (the world's
    // roomDeleting announcement).
    void DeleteBuilding(int key);

    bool IsBuilt(int key) const { return builtRooms.contains(key); }
    BuildingScript* Room(int key) const;
    // Frees the place of a room that stands on `node`.
    void ReleasePlace(int key, int node);
    int AdjacencyCount(int key, bool entering, bool visuals, bool asHammock);
    // Juices (or unjuices) every built room below a Juicer's room.
    void JuiceBelow(int key, bool juiced);
    bool HasWorkingJuicerAbove(int code) const;
    // Called by a room whose growth completes.
    void CompleteRoom(BuildingScript& room);
    // Chooses the fairy and rock rooms among floors 2 to 4.
    void ChooseFairyAndRockRooms();
    bool IsRockRoom(int key) const;
    bool IsFairyRoom(int key) const;

    // The room a room trigger stands for; no room for any other entity.
    RoomId RoomOfTrigger(const Entity& trigger) const;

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
    // The room the camera looks at (floor 0 in the overview).
    int focusFloor = 1;
    int focusColumn = 1;
    float destroyVolume = 1.0f;
    float markerLift = 0.15f;
    float markerDepth = 1.24f;
    int fairyCircleNum = 0;
    int rockNum = 0;

private:
    void ShowBlockers();
    // A continued game: the walls, markers and links of the rooms built and
    // worked as the world holds them, and the fairy circles and rocks (the
    // Frulets follow in the same pass).
    void ShowRooms();
    // Binds each room trigger to the room whose building site is nearest.
    void BindRoomTriggers();
    void SetLink(int key, int neighbour, bool visible, const std::string& vine, int berryType, bool activated);
    Model* LinkBetween(int key, int neighbour) const;
    void AdjacencyRefresh(int code, bool on, bool asHammock);
    void SetMarkers(int key, bool shown);
    void SetWall(int key, const char* texture);

    // Room trigger entity id → its room.
    std::map<int, RoomId> triggerRooms;
    bool roomsShown = false;
};

}  // namespace Vantric
