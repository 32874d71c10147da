#pragma once
// The hover pop-up: a small text box that follows the pointer and tells what
// is under it (a Frulet, a room, the infection meter, or a build button
// whose text the building manager writes), on a dark backdrop sized to the
// text. A right click on a Frulet pokes it.

#include <map>
#include <memory>
#include <string>

#include "scene/Entity.h"
#include "script/Script.h"
#include "utility/ScriptSingleton.h"

class BuildingScript;
class FruletScript;

class GameLogicScript : public Vantric::Script, public ScriptSingleton<GameLogicScript> {
public:
    static constexpr float charWidth = 0.007f;
    static constexpr float lineHeight = 0.04f;
    static constexpr int backdropLayer = 10000;

    GameLogicScript() : Script(true), ScriptSingleton(this) {}

    void Init() override;
    void Update() override;
    void Exit() override;
    void OnRightMouseDown(unsigned flags, int x, int y) override;
    void OnPause() override;

    void ShowFrulet(const FruletScript& frulet);
    void ShowRoom(const BuildingScript& room);
    void SetText(const std::string& contents);
    const std::string& Text() const;

    // The infection meter's text from the turn manager's numbers.
    static std::string MeterText(float infectionRate, float cleaning, float infection, float threshold);
    // Fills "%1".."%4" of a template, each once and in this order.
    static std::string Fill(std::string text, const std::string* values, int count);

    // Set each frame by the building manager while a panel row or build
    // button is under the pointer; its text then stays.
    bool uiHovered = false;
    std::string buildingTemplate;
    std::string fruletTemplate;
    std::string shownText;
    // The text's own scale, before the player's text size.
    float baseScale[2] = {1.0f, 1.0f};
    int appliedTextScale = 0;
    std::map<int, std::string> workTexts;
    std::shared_ptr<Vantric::Entity> text, backdrop, meterBar;

private:
    void SizeBackdrop();
    void ClearText();
    void SetPointerOffsetX(float offset);
    std::weak_ptr<Vantric::Entity> lastHit;
};
