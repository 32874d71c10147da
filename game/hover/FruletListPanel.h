#pragma once
// The Frulet list on the left (a row per living Frulet: its name and its
// infection stage) and the hover texts of its rows and of the build panel's
// buttons.

#include <array>
#include <memory>
#include <string>

namespace Vantric {
class Entity;
}
class GameLogicScript;

class FruletListPanel {
public:
    using EntityPtr = std::shared_ptr<Vantric::Entity>;

    // The share of a row's width its name may take: the room between the
    // row's Frulet picture and its stage marks.
    static constexpr float rowNameWidth = 0.4f;

    // Finds the panels, reads the build hover texts and follows the list:
    // the rows are rebuilt as soon as it changes, also while paused.
    void Init();
    void Exit();
    // Rebuilds the rows when the text size changed, follows the stages, and
    // gives the hover pop-up the text under the pointer.
    void Update(GameLogicScript& hover);
    void Refresh();

    EntityPtr fruletPanel;
    EntityPtr buildPanel;

private:
    // Shrinks a row's name, grown by the player's text size, until it fits
    // in its row: inside the row's height and left of the stage marks.
    static void FitRowName(Vantric::Entity& row);
    void FollowStages();
    void ShowHovered(GameLogicScript& hover);

    std::array<std::string, 5> buildHoverTexts;
    // The rows' own text scale, before the player's text size.
    float rowBaseScale[2] = {0.0f, 0.0f};
    int appliedTextScale = 0;
    int listChangedId = -1;
    int hoveredBuildRow = -1;
    int hoveredFruletRow = -1;
};
