#pragma once
// Where the rooms of the pot model stand in the scene (see the pot's layout
// notes in tools/README.md) and how the generated navigation graph numbers
// their nodes. Rooms are named by RoomGrid keys, floors and columns.

#include "world/RoomGrid.h"

namespace PotLayout {

constexpr float columnX[4] = {-1.8f, -0.6f, 0.6f, 1.8f};
constexpr float roomCentreY[4] = {2.35f, 1.645f, 0.94f, 0.235f};
constexpr float floorBottomY[4] = {2.0f, 1.3f, 0.6f, -0.1f};
// Height of the navigation nodes of a floor, a little above its bottom.
constexpr float nodeY[4] = {2.06f, 1.36f, 0.66f, -0.04f};

constexpr float X(int key) { return columnX[RoomGrid::Column(key) - 1]; }
constexpr float CentreY(int key) { return roomCentreY[RoomGrid::Floor(key) - 1]; }
constexpr float BottomY(int key) { return floorBottomY[RoomGrid::Floor(key) - 1]; }
constexpr float NodeY(int key) { return nodeY[RoomGrid::Floor(key) - 1]; }

// The graph: 9 surface nodes (0 the middle, 1 to 4 in front of the columns),
// then per room its building site and its three work places.
constexpr int surfaceNodes = 9;
constexpr int nodeCount = surfaceNodes + 4 * RoomGrid::roomCount;
constexpr int SiteNode(int key) { return surfaceNodes + 4 * (key - 1); }
// Work place 1 to 3 of a room.
constexpr int WorkNode(int key, int place) { return SiteNode(key) + place; }

}  // namespace PotLayout
