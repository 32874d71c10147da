/*
 * Draws the info window anew on each call, from a corner number and a fixed list of key lines. The
 * position and background settings come before Begin because ImGui applies them to the next window
 * that is begun.
 */
#include "demo/ImguiDrawScript.h"

#include "core/GameEngine.h"
#include "imgui.h"

namespace {

constexpr float cornerDistance = 50.0f;
constexpr const char* keyLines[] = {
    "TAB   : Shaders test",
    "1/2/3 : Post-processing test",
    "SPACE : Script enable/disable test",
    "Q/E   : Camera toggling test",
    "W/S   : Zoom in/out in 3rd ps camera mode (press E to change camera)",
    "CTRL  : Free roam mouse for UI test",
    "ESC   : Exit back to editor",
};

}  // namespace

void ImguiDrawScript::DrawImgui()
{
    const ImGuiIO& io = ImGui::GetIO();
    // Bit 0 of corner picks the right side and bit 1 the bottom, so 3 gives both.
    const bool right = (corner & 1) != 0;
    const bool bottom = (corner & 2) != 0;
    const ImVec2 position{right ? io.DisplaySize.x - cornerDistance : cornerDistance,
                          bottom ? io.DisplaySize.y - cornerDistance : cornerDistance};
    // The pivot is the window's own matching corner, so the window grows away from the screen edge
    // as its text gets longer.
    ImGui::SetNextWindowPos(position, ImGuiCond_Always, ImVec2(right ? 1.0f : 0.0f, bottom ? 1.0f : 0.0f));
    ImGui::SetNextWindowBgAlpha(0.35f);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                                   ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoMove;
    if (ImGui::Begin("Info panel", nullptr, flags)) {
        ImGui::Text("Current FPS: %i", Vantric::GameEngine::GetInstance()->fps);
        ImGui::Separator();
        for (const char* line : keyLines) {
            ImGui::TextUnformatted(line);
        }
    }
    // ImGui needs End after each Begin, even one that returned false, so it stays outside the if.
    ImGui::End();
}
