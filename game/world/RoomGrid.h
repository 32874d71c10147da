#pragma once
// Rooms of the pot: four floors (1 top) of four columns (1 left). A room key
// is 4 × (floor − 1) + column (1 to 16); a room code is floor × 100 +
// column × 10 + room type.

#include <array>

namespace RoomGrid {

constexpr int roomCount = 16;
constexpr int noRoom = -1;

enum RoomType { Alcove = 0, Farm = 1, Hospital = 2, Juicer = 3, Hammock = 4 };
constexpr const char* typeNames[5] = {"Alcove", "Farm", "Hospital", "Juicer", "Hammock"};

// Neighbour slots in the adjacency table.
enum Side { Up = 0, Down = 1, Left = 2, Right = 3 };

constexpr int Key(int floor, int column) { return 4 * (floor - 1) + column; }
constexpr int Floor(int key) { return (key - 1) / 4 + 1; }
constexpr int Column(int key) { return (key - 1) % 4 + 1; }
constexpr int Code(int floor, int column, int type) { return floor * 100 + column * 10 + type; }
constexpr int TypeOf(int code) { return code % 10; }
// A value below 51 is already a key.
constexpr int KeyFromCode(int code) { return code < 51 ? code : code / 10 - 6 * (code / 100) - 4; }
constexpr bool TwoWorkers(int type) { return type < 2; }

// Up, down, left and right neighbour keys, -1 where the grid ends; key 0
// stands for no room and has none.
std::array<int, 4> Neighbours(int key);

// Index of the horizontal link between a room and its right neighbour.
constexpr int HorizontalLinkIndex(int leftKey) { return leftKey - (leftKey - 1) / 4 - 1; }
// Index of the vertical link between a room and the room below it.
constexpr int VerticalLinkIndex(int upperKey) { return upperKey - 1; }

}  // namespace RoomGrid
