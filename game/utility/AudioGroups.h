#pragma once
// The audio engine's channel groups by number, as the game plays into them
// ("UI_SFX" follows the effects volume and plays on while the game pauses).

namespace AudioGroups {

constexpr int uiEffects = 2;

}  // namespace AudioGroups
