#pragma once
// A sliding drawer: a pop button and a panel side by side inside the
// entity's rectangle, with a row or column of text buttons on the panel.
// Clicking the pop button slides the entity between its rest position and
// rest + targetDelta, and renames the pop button's event id to
// "PopPanel_Open" or "PopPanel_Close" for the scripts that see the press.

#include <memory>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "scene/Component.h"

namespace Vantric {

class Button;
class Entity;

class PopSlider : public Component {
public:
    static constexpr const char* popEventId = "PopPanel";

    explicit PopSlider(bool editorVisible = true);
    ~PopSlider() override;

    void Deserialize(const rapidjson::Value& value) override;
    void Serialize(JSONWriter::Writer& writer) override;
    void DrawInspector() override;

    void Toggle(Button& button);
    void SetDisplay(bool value);
    void OnButtonPressed(std::shared_ptr<Entity>& pressed);
    // Per frame: lays out the parts and slides the drawer.
    void UpdateLayout();
    // Editor: a drawer moved while selected rests where it was put.
    void TrackRest(int selectedId);

    std::shared_ptr<Entity> popButton;
    std::shared_ptr<Entity> panel;
    std::vector<std::shared_ptr<Entity>> panelButtons;
    bool display = true;
    int slideState = 2;  // 0 closing, 1 opening, 2 at rest
    int openState = 2;   // 0 closed, 1 open, 2 never opened
    glm::vec3 restPosition{0.0f};
    float popupSpeed = 1.0f;
    float panelRatio = 0.9f;
    float panelButtonRatio = 1.0f;
    float buttonsSize = 1.0f;
    float buttonsMargin = 0.015f;
    float buttonsSpacing = 0.015f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    glm::vec2 targetDelta{0.0f};
    int mode = 0;    // 0 Bottom, 1 Left, 2 Top, 3 Right
    int layout = 0;  // 0 Top-Down, 1 Left-Right

private:
    void SlideStep();
    void LayOutPanelButtons(float crossPos, float crossLen, float panelMain, float mainLen);

    std::pair<int, int> uiUpdate{-1, -1};
    std::pair<int, int> buttonPressed{-1, -2};
    std::pair<int, int> selectedTick{-1, -1};
};

}  // namespace Vantric
