#pragma once
// The pointer over the pot. The hover pop-up: a small text box that follows
// the pointer and tells what is under it (a Frulet, a room, the infection
// meter, or a row of the Frulet list or the build panel), on a dark backdrop
// sized to the text. A right click on a Frulet pokes it; the left button
// moves Frulets (PotGesture).

#include <map>
#include <memory>
#include <string>

#include "hover/FruletListPanel.h"
#include "hover/PotGesture.h"
#include "scene/Entity.h"
#include "script/Script.h"
#include "utility/ScriptSingleton.h"

class BuildingScript;
class FruletScript;

class GameLogicScript : public Vantric::Script, public ScriptSingleton<GameLogicScript> {
public:
    static constexpr int backdropLayer = 10000;
    // The box around the text, in interface units: its margin on the left
    // and right and at the top and bottom, and where it stands from the
    // pointer (right of the hand cursor and level with the fingertip; left
    // of the pointer or higher up where the window would cut it).
    static constexpr float marginX = 0.008f;
    static constexpr float marginY = 0.012f;
    static constexpr float besidePointer = 0.024f;
    static constexpr float abovePointer = 0.01f;
    static constexpr float windowEdge = 0.495f;
    static constexpr float textLineSpacing = 1.2f;

    GameLogicScript() : Script(true), ScriptSingleton(this) {}

    void Init() override;
    void Update() override;
    void Exit() override;
    void OnRightMouseDown(unsigned flags, int x, int y) override;
    void OnLeftMouseDown(unsigned flags, int x, int y) override;
    void OnLeftMouseUp(unsigned flags, int x, int y) override;
    void OnButton(std::shared_ptr<Vantric::Entity> button) override;
    void OnPause() override;

    // The pop-up's text for what is under the pointer (kept while a panel
    // row is hovered), sized and placed beside the pointer.
    void FollowPointer();
    void ShowFrulet(const FruletScript& frulet);
    void ShowRoom(const BuildingScript& room);
    void SetText(const std::string& contents);
    const std::string& Text() const;

    // The meter's hover text: the band's infection rate and the Frulets'
    // cleaning as they are, the net change they make (held at the top when
    // the infection is at its most), the infection and the next floor's
    // threshold (0: the win).
    static std::string MeterText(float infectionRate, float cleaning, float infection, float threshold,
                                 float maxInfection);
    // Fills "%1".."%4" of a template, each once and in this order.
    static std::string Fill(std::string text, const std::string* values, int count);

    // Set each frame by the Frulet list while a panel row or build button
    // is under the pointer; its text then stays.
    bool uiHovered = false;
    std::string buildingTemplate;
    std::string fruletTemplate;
    std::string shownText;
    // The text's own scale, before the player's text size.
    float baseScale[2] = {1.0f, 1.0f};
    int appliedTextScale = 0;
    std::map<int, std::string> workTexts;
    std::shared_ptr<Vantric::Entity> text, backdrop, meterBar;
    PotGesture gesture;
    FruletListPanel fruletList;

    // The backdrop's size for the shown text (0 x 0 without text).
    float boxWidth = 0.0f;
    float boxHeight = 0.0f;

private:
    void SizeBackdrop();
    // Puts the text and its box beside the pointer, inside the window.
    void PlaceBox();
    void ClearText();
    std::weak_ptr<Vantric::Entity> lastHit;
    float firstBaseline = 0.0f;
};
