#pragma once
// What the rules know of one Frulet: its state, infection, the room it is
// sent to or works in, the nodes it stands on and walks to, and the timers
// of its work, care and boost.

#include <array>
#include <deque>
#include <string>

struct FruletRecord {
    enum State { Idle = 0, Walk = 1, Build = 2, Wander = 3, Work = 4, Removed = 5, Dying = 6, Spawning = 7, Won = 8 };
    // What it is doing for the hover text: a room type, or idle.
    static constexpr int noWork = -1;

    std::string fruletName = "Default Frulet";
    int listIndex = 0;
    bool alive = false;
    int state = Spawning;
    // The state it takes on arriving.
    int nextState = 0;
    int infectionStage = 0;
    // Infection ticks spent at stage 3.
    int deathCounter = 0;
    // The room key it is sent to or works in, 0 for none.
    int room = 0;
    // The building type it is sent to plant, -1 when it is not.
    int buildType = -1;
    int workKind = noWork;
    int currentNode = -1;
    int nextNode = 0;
    int targetNode = -1;
    // The nodes still ahead, the last one next.
    std::deque<int> path;
    // Where it stands and which way it faces.
    std::array<float, 3> position{};
    float yaw = 0.0f;
    bool building = false;
    bool inHospital = false;
    float healProgress = 0.0f;
    float juiceProgress = 0.0f;
    float boostTimer = 0.0f;
    float moveSpeed = 0.75f;
    // Idle time left before it wanders.
    float timer = 0.0f;

    // In the panel's list: spawned, and neither dying nor removed.
    bool Listed() const { return alive && state != Dying && state != Removed; }

    friend bool operator==(const FruletRecord&, const FruletRecord&) = default;
};
