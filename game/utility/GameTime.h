#pragma once
// The frame time the game's scripts integrate: the engine's frame time
// capped at 50 ms, so long frames slow the game instead of making it jump.

namespace GameTime {

constexpr float maxStep = 0.05f;

float Step();

}  // namespace GameTime
