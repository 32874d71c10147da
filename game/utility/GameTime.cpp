/*
 * Caps the engine's frame time: 0.2 s becomes 0.05, 0.016 passes unchanged.
 */
#include "utility/GameTime.h"

#include <algorithm>

#include "core/GameEngine.h"

namespace GameTime {

float Step() { return std::min(static_cast<float>(Vantric::GameEngine::GetInstance()->deltaTime), maxStep); }

}  // namespace GameTime
