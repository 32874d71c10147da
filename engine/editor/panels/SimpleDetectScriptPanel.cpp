/*
 * Lets the user edit the detection key as a plain integer.
 */
#include "script/SimpleDetectScript.h"

#include "imgui.h"

namespace Vantric {

void SimpleDetectScript::DrawInspector() { ImGui::InputInt("Detection Key", &detectionKey, 1, 100); }

}  // namespace Vantric
