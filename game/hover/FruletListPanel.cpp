/*
 * Keeps the left slider's buttons matched to the manager's list of Frulets and gives the hover
 * pop-up its text for both panels. A change of the list or of the text size leads to Refresh,
 * which corrects the number of rows, fills them, has the slider lay them out and then shrinks the
 * names that don't fit. Between rebuilds each Update swaps only the stage pictures and looks for
 * the hovered button. Rows and Frulets are paired by index alone, so both have to keep the same
 * order. The first row is the template for new ones and is therefore kept even when the list is
 * empty.
 */
#include "hover/FruletListPanel.h"

#include <algorithm>
#include <iterator>

#include "core/DisplayOptions.h"
#include "core/JSONFile.h"
#include "frulets/FruletManager.h"
#include "frulets/FruletScript.h"
#include "hover/GameLogicScript.h"
#include "render/FtFont.h"
#include "render/Mesh2D.h"
#include "scene/Entity.h"
#include "scene/SceneManager.h"
#include "scene/Transform.h"
#include "ui/Button.h"
#include "ui/PopSlider.h"
#include "utility/UiControls.h"
#include "world/GameData.h"
#include "world/RoomGrid.h"

using namespace Vantric;

namespace {

// A row's picture by its Frulet's infection stage.
const std::string listTextures[4] = {"FrutletListSet.dds", "FrutletListSet1Shroom.dds", "FrutletListSet2Shroom.dds",
                                     "FrutletListSet3Shroom.dds"};

const FruletScript* FruletOf(const std::shared_ptr<Entity>& entity)
{
    return entity ? entity->GetComponent<FruletScript>() : nullptr;
}

const std::string& StageTexture(const FruletScript* frulet)
{
    // Without a Frulet the first picture is used; the clamp keeps the index inside the four
    // pictures, so a stage of 5 would show the last one.
    return listTextures[frulet != nullptr ? std::clamp(frulet->Record().infectionStage, 0, 3) : 0];
}

}  // namespace

void FruletListPanel::Init()
{
    fruletPanel = UiControls::Find("PopSliderLeft");
    buildPanel = UiControls::Find("PopSliderBottom");
    auto hoverFile = GameData::Read("BuildingUIHoverInfo.json");
    const rapidjson::Value& texts = Json::Member(hoverFile->Root(), "Building UI Text");
    // ShowHovered reads this array with the index of the build panel's button, so the buttons have
    // to stand in the order of the type names.
    for (int type = 0; type < 5; ++type) {
        buildHoverTexts[type] = Json::GetString(texts, RoomGrid::typeNames[type]);
    }
    hoveredBuildRow = hoveredFruletRow = -1;
    // The callback captures this panel, so it must not outlive it: Exit ends the subscription with
    // the id stored here.
    if (FruletManager* frulets = FruletManager::Peek()) {
        frulets->listChanged.Subscribe([this] { Refresh(); }, listChangedId);
    }
}

void FruletListPanel::Exit()
{
    if (FruletManager* frulets = FruletManager::Peek()) {
        frulets->listChanged.Unsubscribe(listChangedId);
    }
}

void FruletListPanel::Update(GameLogicScript& hover)
{
    // Refresh records the size only after its own checks pass, so while the slider or the manager
    // is missing this tries again on the next frame.
    if (appliedTextScale != DisplayOptions::textScale) {
        Refresh();
    }
    FollowStages();
    ShowHovered(hover);
}

void FruletListPanel::Refresh()
{
    PopSlider* slider = fruletPanel ? fruletPanel->GetComponent<PopSlider>() : nullptr;
    FruletManager* frulets = FruletManager::Peek();
    if (slider == nullptr || slider->panelButtons.empty() || frulets == nullptr) {
        return;
    }
    // Held by value: the push_back below may reallocate panelButtons, and a reference into it
    // would then dangle.
    const EntityPtr row = slider->panelButtons.front();
    // Zero means the template's scale has not been read yet. It is read once, before any factor is
    // applied; every later rebuild starts from this pair, so text size and fit never pile up.
    if (rowBaseScale[0] == 0.0f) {
        const FtFont* templateFont = row->GetComponent<FtFont>();
        std::copy(std::begin(templateFont->scaleRatio), std::end(templateFont->scaleRatio), rowBaseScale);
    }
    appliedTextScale = DisplayOptions::textScale;
    // At least one row stays, because the next rebuild needs a template: no Frulets give one row,
    // three give three.
    const std::size_t count = std::max<std::size_t>(1, frulets->frulets.size());
    SceneManager* scenes = SceneManager::GetInstance();
    while (slider->panelButtons.size() < count) {
        auto copy = std::make_shared<Entity>("", false);
        copy->AddComponent<Transform>(false)->position.z = SceneManager::uiDepth;
        scenes->AddComponent("Font", copy);
        scenes->AddComponent("Button", copy);
        FtFont* font = copy->GetComponent<FtFont>();
        const FtFont* templateFont = row->GetComponent<FtFont>();
        std::copy(std::begin(templateFont->color), std::end(templateFont->color), font->color);
        // This scale may already carry a text size and a fit; the loop that fills the rows sets it
        // again from rowBaseScale.
        std::copy(std::begin(templateFont->scaleRatio), std::end(templateFont->scaleRatio), font->scaleRatio);
        std::copy(std::begin(templateFont->positionOffset), std::end(templateFont->positionOffset),
                  font->positionOffset);
        Button* button = copy->GetComponent<Button>();
        const Button* templateButton = row->GetComponent<Button>();
        button->defaultColour = templateButton->defaultColour;
        button->hoveredColour = templateButton->hoveredColour;
        button->pressedColour = templateButton->pressedColour;
        // A row made during play missed the scripts' start, which is where
        // every button takes the pointer's input: it takes it now (the next
        // pause drops it and the resume gives it back, as for any button),
        // and it knows where the pointer is before it next moves.
        button->SubscribeInput();
        button->mouseX = templateButton->mouseX;
        button->mouseY = templateButton->mouseY;
        slider->panelButtons.push_back(copy);
    }
    // It doesn't matter which Frulet has left: rows go from the end, and those that remain are
    // filled again by index.
    while (slider->panelButtons.size() > count) {
        slider->panelButtons.pop_back();
    }
    for (std::size_t i = 0; i < slider->panelButtons.size(); ++i) {
        const EntityPtr& entry = slider->panelButtons[i];
        const FruletScript* frulet = i < frulets->frulets.size() ? FruletOf(frulets->frulets[i]) : nullptr;
        FtFont* font = entry->GetComponent<FtFont>();
        Button* button = entry->GetComponent<Button>();
        font->text = frulet != nullptr ? frulet->Record().fruletName : "";
        font->scaleRatio[0] = rowBaseScale[0] * DisplayOptions::TextScaleFactor();
        font->scaleRatio[1] = rowBaseScale[1] * DisplayOptions::TextScaleFactor();
        // The name follows the slider's own display flag, so a rebuild while the panel isn't
        // displayed doesn't make names appear.
        font->SetRender(frulet != nullptr && slider->display);
        button->interactable = frulet != nullptr;
        // The row kept when no Frulet is left shows nothing (a Frulet's row
        // is tinted back to its colour by its button).
        if (Mesh2D* quad = frulet == nullptr ? entry->GetComponent<Mesh2D>() : nullptr) {
            quad->SetAlpha(0.0f);
        }
        // Ids count from 1 and go by position, so the first row has "LeftPanel1" and they stay
        // consecutive after a removal.
        button->eventId = "LeftPanel" + std::to_string(i + 1);
        button->SetTexture(1, StageTexture(frulet));
    }
    // The layout comes first because FitRowName compares each name with the size in its row's
    // Transform.
    slider->UpdateLayout();
    for (const EntityPtr& entry : slider->panelButtons) {
        FitRowName(*entry);
    }
}

void FruletListPanel::FitRowName(Entity& row)
{
    FtFont* font = row.GetComponent<FtFont>();
    const Transform* box = row.GetComponent<Transform>();
    if (font == nullptr || box == nullptr) {
        return;
    }
    const float height = font->LineStep();
    const float width = font->TextWidth(font->text);
    // A line step up to the row's height keeps the letters inside its border.
    float fit = 1.0f;
    if (height > 0.0f) {
        fit = std::min(fit, box->scale.y / height);
    }
    if (width > 0.0f) {
        // A row 0.2 wide leaves 0.08 for the name, so a name 0.1 wide gets the factor 0.8.
        // Starting from 1 and taking the smaller value means that text is only ever shrunk, and
        // one factor for both axes keeps the letters' proportions.
        fit = std::min(fit, rowNameWidth * box->scale.x / width);
    }
    font->scaleRatio[0] *= fit;
    font->scaleRatio[1] *= fit;
}

void FruletListPanel::FollowStages()
{
    PopSlider* slider = fruletPanel ? fruletPanel->GetComponent<PopSlider>() : nullptr;
    FruletManager* frulets = FruletManager::Peek();
    if (slider == nullptr || frulets == nullptr) {
        return;
    }
    // Stopping at the shorter of the two lists leaves out the row kept for an empty list. The
    // texture is set only when its name differs, not on each frame.
    for (std::size_t i = 0; i < slider->panelButtons.size() && i < frulets->frulets.size(); ++i) {
        Button* button = slider->panelButtons[i]->GetComponent<Button>();
        const std::string& wanted = StageTexture(FruletOf(frulets->frulets[i]));
        if (button->texFile != wanted) {
            button->SetTexture(1, wanted);
        }
    }
}

void FruletListPanel::ShowHovered(GameLogicScript& hover)
{
    auto hoveredRow = [](const EntityPtr& panel) {
        const PopSlider* slider = panel ? panel->GetComponent<PopSlider>() : nullptr;
        for (std::size_t i = 0; slider != nullptr && i < slider->panelButtons.size(); ++i) {
            const Button* button = slider->panelButtons[i]->GetComponent<Button>();
            // A button that isn't drawn is passed over even if its hovered flag is set.
            if (button != nullptr && button->render && button->hovered) {
                return static_cast<int>(i);
            }
        }
        return -1;
    };
    const int buildRow = hoveredRow(buildPanel);
    // The build panel wins. The Frulet row then counts as left, so coming back to the same row
    // writes its text again.
    const int fruletRow = buildRow < 0 ? hoveredRow(fruletPanel) : -1;
    const FruletManager* frulets = FruletManager::Peek();
    // The text is written only on entering another row and then stays in the pop-up; the
    // remembered indices below make that comparison possible.
    if (buildRow >= 0 && buildRow != hoveredBuildRow && buildRow < static_cast<int>(buildHoverTexts.size())) {
        hover.SetText(buildHoverTexts[buildRow]);
    } else if (fruletRow >= 0 && fruletRow != hoveredFruletRow && frulets != nullptr &&
               fruletRow < static_cast<int>(frulets->frulets.size())) {
        if (const FruletScript* frulet = FruletOf(frulets->frulets[fruletRow])) {
            hover.ShowFrulet(*frulet);
        }
    }
    hoveredBuildRow = buildRow;
    hoveredFruletRow = fruletRow;
    // Written on each pass, also with false, since FollowPointer leaves the text alone for as long
    // as this is set.
    hover.uiHovered = buildRow >= 0 || fruletRow >= 0;
}
