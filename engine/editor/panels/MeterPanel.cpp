/*
 * Draws a meter's inspector: value and limits, mode, layout, colours, and the bar's placement and
 * images. The meter holds its own copy of the bar's position and scale; an edit changes that copy,
 * which is then written to the bar's transform. The background image goes to the owner's mesh and
 * the meter image to the bar's, so the bar entity must exist by the time this runs.
 */
#include "ui/Meter.h"

#include <optional>
#include <tuple>
#include <algorithm>
#include <string>

#include "imgui.h"

#include "core/ResourceManager.h"
#include "editor/EditorWidgets.h"
#include "editor/UndoHistory.h"
#include "render/Mesh2D.h"
#include "scene/Entity.h"
#include "scene/Transform.h"

namespace Vantric {

namespace {

// The folder choice and file name of a chosen image: the part after the
// first "_Engine" (folder 0), else after the first "Game" and one character
// (folder 1), else the bare file name (folder 1).
std::pair<int, std::string> ImageChoice(const std::string& path)
{
    // Tested first, so a path containing both words counts as an engine image. The 7 is the length
    // of the word, and a separator after it stays in the name.
    if (const std::size_t engine = path.find("_Engine"); engine != std::string::npos) {
        return {0, path.substr(engine + 7)};
    }
    if (const std::size_t game = path.find("Game"); game != std::string::npos) {
        // Skips the word and the character after it: Game/hud/bar.png gives hud/bar.png. The
        // minimum matters for a path ending in the word, where substr would throw on a start
        // beyond the end.
        return {1, path.substr(std::min(path.size(), game + 5))};
    }
    return {1, ResourceManager::FileName(path)};
}

void ImageRow(const char* title, const char* buttonLabel, int& folder, std::string& fileName, Entity& quadOwner)
{
    ImGui::Text("%s", title);
    ImGui::Text("%s", fileName.c_str());
    // With no file chosen, folder, name and mesh stay as they were.
    if (const std::optional<std::string> chosen = Inspector::ChooseFile(buttonLabel)) {
        std::tie(folder, fileName) = ImageChoice(*chosen);
        if (Mesh2D* mesh = quadOwner.GetComponent<Mesh2D>()) {
            mesh->SetTexture(*chosen);
        }
    }
}

}  // namespace

void Meter::DrawInspector()
{
    ImGui::Text("Percentage of Meter");
    // The slider shows a fraction: 30 of 120 reads 0.25, and moving it to 0.5 sets 60. A maximum
    // of zero or less shows 0 instead of dividing by it.
    float share = maxValue > 0.0f ? value / maxValue : 0.0f;
    // Taken before the slider can write, since the recorder compares it with the field afterwards.
    const float previous = value;
    if (ImGui::SliderFloat("###PercentageOfMeter", &share, 0.0f, 1.0f, "%.3f")) {
        value = share * maxValue;
    }
    UndoHistory::GetInstance()->RecordFloatChange(*this, previous, value);
    ImGui::Text("Rate of Change");
    Inspector::Drag(*this, "###RateOfChange", rateOfChange, 0.1f, "%.3f");
    ImGui::Text("Modifier");
    Inspector::Drag(*this, "###Modifier", modifier, 0.1f, "%.3f");
    ImGui::Text("Maximum Value of Meter");
    Inspector::Drag(*this, "###MaxValueOfMeter", maxValue, 0.1f, "%.3f");
    ImGui::NewLine();

    const char* const modes[4] = {"Smooth Increase", "Smooth Decrease", "Bar Increase", "Bar Decrease"};
    ImGui::Text("Meter Mode");
    Inspector::Combo(*this, "###MeterMode", mode, modes, 4, "Smooth Increase");
    const char* const layouts[4] = {"Top", "Bottom", "Left", "Right"};
    ImGui::Text("Meter Layout:");
    Inspector::Combo(*this, "###MeterLayout", layout, layouts, 4, "Bottom");
    ImGui::NewLine();

    Inspector::ColourRows(*this, "Back Color", backColour.data(), 4, "###meterCol", Inspector::FloatWidget::Slider);
    Inspector::ColourRows(*this, "Front Color", frontColour.data(), 4, "###meterCol", Inspector::FloatWidget::Slider);
    ImGui::NewLine();

    Transform* barTransform = bar->GetComponent<Transform>();
    ImGui::Text("Meter Bar Position");
    const char* const posIds[3] = {"###posX: ", "###posY: ", "###posZ: "};
    // The rows come before && so that they are drawn even when the bar has no transform. Passing
    // the address of x with a count of 3 relies on x, y and z lying next to each other.
    if (Inspector::DragRows(*this, &meterPos.x, 3, posIds, 0.01f, "%.6f") && barTransform != nullptr) {
        barTransform->position = meterPos;
    }
    ImGui::Text("Meter Bar Scale");
    const char* const scaleIds[3] = {"###scaleX: ", "###scaleY: ", "###scaleZ: "};
    if (Inspector::DragRows(*this, &meterScale.x, 3, scaleIds, 0.01f, "%.6f") && barTransform != nullptr) {
        barTransform->scale = meterScale;
    }
    ImGui::NewLine();

    if (owner) {
        ImageRow("Meter Background Texture", "Load New Texture For BG", bgTexPath, backTexFile, *owner);
    }
    ImageRow("Meter Texture", "Load New Texture For Meter", meterTexPath, frontTexFile, *bar);
}

}  // namespace Vantric
