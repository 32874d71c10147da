/*
 * Chooses the text for whatever is under the pointer and keeps a box sized and placed around it.
 * Update runs the gesture, then the list panel, then FollowPointer; the panel has to come before
 * FollowPointer because it sets uiHovered, which FollowPointer reads. The infection meter wins
 * over panel rows, and those win over the ray cast into the world. The current text lives in the
 * font component, while shownText remembers what the box was last measured for, so a difference
 * between the two calls for a new measurement.
 */
#include "hover/GameLogicScript.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "buildings/BuildingManager.h"
#include "buildings/BuildingScript.h"
#include "core/DisplayOptions.h"
#include "core/GameEngine.h"
#include "frulets/FruletScript.h"
#include "hover/TrackMouseScript.h"
#include "platform/PlatformWindow.h"
#include "render/FtFont.h"
#include "render/Mesh2D.h"
#include "render/Texture2D.h"
#include "scene/SceneManager.h"
#include "scene/ScriptsHandler.h"
#include "scene/Transform.h"
#include "script/RayCast.h"
#include "ui/Button.h"
#include "world/GameData.h"
#include "world/GameWorld.h"
#include "world/RoomGrid.h"

using namespace Vantric;

namespace {

// ShowRoom indexes this with the building type, so the order has to follow the type numbers.
constexpr const char* hoverNames[5] = {"Spore Cleaning Room", "Farm", "Hospital", "Juicer", "Hammock"};
// The hover cast must still reach rooms, so it uses the smaller set; the right click looks only
// for Frulets and uses the larger one.
const std::set<int> skipRoomTriggers{1};
const std::set<int> skipRoomsAndTriggers{1, 2};

std::string OneDecimal(float value)
{
    // The size passed to snprintf bounds the write, so an extremely large value is cut short.
    // 12.34 becomes "12.3".
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", value);
    return buffer;
}

}  // namespace

void GameLogicScript::Init()
{
    SceneManager* scenes = SceneManager::GetInstance();
    text = scenes->FindEntity("popUpText");
    if (FtFont* font = text ? text->GetComponent<FtFont>() : nullptr) {
        font->lineSpacing = textLineSpacing;
        font->text.clear();
        font->SetRender(true);
        std::copy(std::begin(font->scaleRatio), std::end(font->scaleRatio), baseScale);
    }
    // The base scale has just been read again, so the size applied earlier no longer counts and
    // FollowPointer has to apply the player's size anew.
    appliedTextScale = 0;
    // Cream letters on a nearly opaque dark box: readable over any room.
    backdrop = scenes->FindEntity("popUpBackdrop");
    if (Mesh2D* quad = backdrop ? backdrop->GetComponent<Mesh2D>() : nullptr) {
        // The layer is given on subscribing, so the quad leaves its present one first.
        quad->Unsubscribe();
        quad->Subscribe(backdropLayer);
        quad->SetColor(0.17f, 0.1f, 0.06f, 0.9f);
    }
    shownText.clear();
    ClearText();
    buildingTemplate = Json::GetString(GameData::Read("BuildingHoverInfo.json")->Root(), "BuildingText");
    fruletTemplate = Json::GetString(GameData::Read("FruletHoverInfo.json")->Root(), "FruletText");
    const auto working = GameData::Read("WorkingInfo.json");
    const char* workKeys[7] = {"Build", "Idle", "Alcove", "Farm", "Hospital", "Juicer", "Hammock"};
    workTexts.clear();
    // Kinds start at -2 and the keys at index 0, hence the shift by 2: -2 reads "Build", -1 "Idle"
    // and 4 "Hammock". A map is used because it takes negative keys.
    for (int kind = -2; kind <= 4; ++kind) {
        workTexts[kind] = Json::GetString(working->Root(), workKeys[kind + 2]);
    }
    meterBar = scenes->FindEntity("MeterBar");
    lastHit.reset();
    uiHovered = false;
    gesture.Init();
    fruletList.Init();
}

void GameLogicScript::Exit()
{
    gesture.Exit();
    fruletList.Exit();
    if (Texture2D* picture = backdrop ? backdrop->GetComponent<Texture2D>() : nullptr) {
        picture->SetRender(false);
    }
}

void GameLogicScript::OnPause() { ClearText(); }

// Collapses the box itself: with shownText emptied as well, FollowPointer sees no difference and
// would not call SizeBackdrop for it.
void GameLogicScript::ClearText()
{
    SetText("");
    if (Transform* transform = backdrop ? backdrop->GetComponent<Transform>() : nullptr) {
        transform->scale = {0.0f, 0.0f, 1.0f};
    }
    shownText.clear();
    boxWidth = boxHeight = 0.0f;
}

void GameLogicScript::SetText(const std::string& contents)
{
    if (FtFont* font = text ? text->GetComponent<FtFont>() : nullptr) {
        font->text = contents;
    }
}

const std::string& GameLogicScript::Text() const
{
    // Static, so the returned reference stays valid when there is no font to refer to.
    static const std::string none;
    const FtFont* font = text ? text->GetComponent<FtFont>() : nullptr;
    return font != nullptr ? font->text : none;
}

void GameLogicScript::Update()
{
    gesture.Update();
    // Having no played phase counts as normal play; only a cinematic or a waiting scene change
    // stops the list panel.
    if (const GamePhase* phase = GameWorld::PlayedPhase();
        (phase == nullptr || !phase->cinematic) && ScriptsHandler::GetInstance()->pendingScene.empty()) {
        fruletList.Update(*this);
    }
    FollowPointer();
}

void GameLogicScript::FollowPointer()
{
    // The player's text size, when it changed (also from the pause menu).
    if (appliedTextScale != DisplayOptions::textScale) {
        appliedTextScale = DisplayOptions::textScale;
        if (FtFont* font = text ? text->GetComponent<FtFont>() : nullptr) {
            font->scaleRatio[0] = baseScale[0] * DisplayOptions::TextScaleFactor();
            font->scaleRatio[1] = baseScale[1] * DisplayOptions::TextScaleFactor();
        }
        // This one-character marker differs from the text in the font, so even unchanged words are
        // measured again at their new scale.
        shownText = std::string(1, '\0');
    }
    const GamePhase* phase = GameWorld::PlayedPhase();
    // The list panel still runs after a win, so a text it has just set is wiped here, on each
    // frame.
    if (phase != nullptr && (phase->cinematic || phase->won)) {
        ClearText();
        return;
    }
    const Button* meter = meterBar ? meterBar->GetComponent<Button>() : nullptr;
    if (meter != nullptr && meter->hovered) {
        if (const GameWorld* world = GameWorld::Played()) {
            const PotHealth& health = world->health;
            // Written on every frame, unlike the texts of rooms and Frulets, so the numbers keep
            // up while the pointer rests on the meter.
            SetText(MeterText(health.infectionRate, world->economy.cleaningTotal, health.infection,
                              health.nextThreshold, health.maxInfection));
        }
        // The meter's text has replaced the last one, so that object must count as new when the
        // pointer returns to it; the panel branch below forgets it for the same reason.
        lastHit.reset();
    } else if (!uiHovered) {
        const std::shared_ptr<Entity> hit = RayCast::GetInstance()->RayCastCall(&skipRoomTriggers);
        // The text is built only when the hit changes. The weak pointer doesn't keep a removed
        // entity alive, and it locks to null once that entity is gone.
        if (hit != nullptr && hit != lastHit.lock()) {
            const FruletScript* frulet = hit->GetComponent<FruletScript>();
            const BuildingScript* room = hit->GetComponent<BuildingScript>();
            if (frulet != nullptr && frulet->Record().alive) {
                ShowFrulet(*frulet);
            } else if (room != nullptr) {
                ShowRoom(*room);
            } else {
                SetText("");
            }
        } else if (hit == nullptr) {
            SetText("");
        }
        lastHit = hit;
    } else {
        lastHit.reset();
    }
    if (Text() != shownText) {
        SizeBackdrop();
    }
    // Placed on every frame, since the pointer moves while the text stays the same.
    PlaceBox();
}

void GameLogicScript::SizeBackdrop()
{
    // Stored before the early return, so that an empty text is also marked as handled and doesn't
    // come back here on each frame.
    shownText = Text();
    Transform* transform = backdrop ? backdrop->GetComponent<Transform>() : nullptr;
    const FtFont* font = text ? text->GetComponent<FtFont>() : nullptr;
    if (transform == nullptr || font == nullptr || shownText.empty()) {
        boxWidth = boxHeight = 0.0f;
        if (transform != nullptr) {
            transform->scale = {0.0f, 0.0f, 1.0f};
        }
        return;
    }
    const int lines = 1 + static_cast<int>(std::count(shownText.begin(), shownText.end(), '\n'));
    const float step = font->LineStep();
    // The line step includes the spacing, so dividing it out gives the bare line; the lower limit
    // avoids a division by zero. Three lines with a step of 0.06 and a spacing of 1.2 have a line
    // height of 0.05, and the box becomes 2 * 0.06 + 0.05 + 0.024 = 0.194 high.
    const float lineHeight = step / std::max(font->lineSpacing, 0.01f);
    boxWidth = font->TextWidth(shownText) + 2.0f * marginX;
    boxHeight = static_cast<float>(lines - 1) * step + lineHeight + 2.0f * marginY;
    // The first baseline lies about four fifths of a line below the top.
    firstBaseline = marginY + 0.8f * lineHeight;
    transform->scale = {boxWidth, boxHeight, 1.0f};
}

void GameLogicScript::PlaceBox()
{
    TrackMouseScript* textFollower = text ? text->GetComponent<TrackMouseScript>() : nullptr;
    TrackMouseScript* boxFollower = backdrop ? backdrop->GetComponent<TrackMouseScript>() : nullptr;
    const Platform::Rect client = Platform::GetClientRect(GameEngine::gameWindow);
    // An empty client area would make the divisions below divide by zero, so the old offsets are
    // kept.
    if (textFollower == nullptr || boxFollower == nullptr || client.Width() <= 0 || client.Height() <= 0) {
        return;
    }
    // Pixels become window fractions from -0.5 to 0.5 with the middle at 0; v is turned round
    // because pixel rows count downwards and the interface's y points up.
    const float u = static_cast<float>(textFollower->pointerX) / static_cast<float>(client.Width()) - 0.5f;
    const float v = 0.5f - static_cast<float>(textFollower->pointerY) / static_cast<float>(client.Height());
    float left = besidePointer;
    // With u at 0.4 and a box 0.2 wide, the right edge would be at 0.624, so left becomes -0.208
    // and the box spans 0.192 to 0.392.
    if (u + left + boxWidth > windowEdge) {
        left = -marginX - boxWidth;
    }
    float top = abovePointer;
    // Raises a box that would leave the window at the bottom until it rests on that edge: v at
    // -0.45 and a height of 0.194 give a top of 0.149.
    if (v + top - boxHeight < -windowEdge) {
        top = boxHeight - windowEdge - v;
    }
    // Checked after the bottom edge so that it has the last word: a box taller than the window
    // still shows its first lines.
    if (v + top > windowEdge) {
        top = windowEdge - v;
    }
    // The quad is placed by its centre, the text by its left end and first baseline, hence the
    // different offsets from the same corner.
    boxFollower->offsetX = left + boxWidth * 0.5f;
    boxFollower->offsetY = top - boxHeight * 0.5f;
    textFollower->offsetX = left + marginX;
    textFollower->offsetY = top - firstBaseline;
}

// The template comes in by value, so the stored one keeps its placeholders for the next call. A
// value whose placeholder is absent goes unused.
std::string GameLogicScript::Fill(std::string text, const std::string* values, int count)
{
    for (int i = 0; i < count; ++i) {
        const std::string placeholder = "%" + std::to_string(i + 1);
        if (const std::size_t at = text.find(placeholder); at != std::string::npos) {
            text.replace(at, placeholder.size(), values[i]);
        }
    }
    return text;
}

void GameLogicScript::ShowFrulet(const FruletScript& frulet)
{
    // Looked up with find because indexing the map would add an entry for an unknown kind; such a
    // kind shows an empty text.
    const auto work = workTexts.find(frulet.Record().workKind);
    // "%2" is not used by the Frulet template.
    const std::string values[4] = {frulet.Record().fruletName, "%2", std::to_string(frulet.Record().infectionStage),
                                   work != workTexts.end() ? work->second : ""};
    SetText(Fill(fruletTemplate, values, 4));
}

void GameLogicScript::ShowRoom(const BuildingScript& room)
{
    const int type = std::clamp(room.type, 0, 4);
    // Free places, not workers: a room for two with one worker shows 1.
    const int places = (RoomGrid::TwoWorkers(type) ? 2 : 1) - room.Record().workers;
    char output[64];
    std::snprintf(output, sizeof output, "%f", room.Record().output);
    int bonus = 0;
    if (BuildingManager* buildings = BuildingManager::Peek(); buildings != nullptr && room.Record().workers > 0) {
        bonus = buildings->AdjacencyCount(room.Key(), true, false, false);
    }
    // The output is cut to four characters, not rounded: 2.5 shows as "2.50" and 12.345 as "12.3".
    // The bonus stays 0 while nobody works in the room.
    const std::string values[4] = {hoverNames[type], std::to_string(places), std::string(output).substr(0, 4),
                                   std::to_string(bonus)};
    SetText(Fill(buildingTemplate, values, 4));
}

std::string GameLogicScript::MeterText(float infectionRate, float cleaning, float infection, float threshold,
                                       float maxInfection)
{
    const float net = infectionRate - cleaning;
    char change[64];
    // The sign is always printed: a rate of 3.0 against a cleaning of 4.5 gives "-1.5 per turn".
    std::snprintf(change, sizeof change, "%+.1f per turn", net);
    std::string netLine = "Net change: " + std::string(change);
    // Only a rise gets the note, since a fall from the top does take effect.
    if (net > 0.0f && infection >= maxInfection) {
        netLine += " (at the top)";
    }
    // An infection below zero is shown as 0.0, and a threshold of 0 replaces the next floor's line
    // with the goal.
    return "Infection rate: " + OneDecimal(infectionRate) + " per turn\nCleaning rate: " + OneDecimal(cleaning) +
           " per turn\n" + netLine + "\nCurrent infection: " + OneDecimal(std::max(infection, 0.0f)) +
           (threshold > 0.0f ? "\nNext floor opens at: " + OneDecimal(threshold)
                             : std::string("\nClean it to 0 to win"));
}

void GameLogicScript::OnRightMouseDown(unsigned, int, int)
{
    // Casts anew because lastHit comes from the other filter and is forgotten over the meter and
    // the panels.
    const std::shared_ptr<Entity> hit = RayCast::GetInstance()->RayCastCall(&skipRoomsAndTriggers);
    if (FruletScript* frulet = hit ? hit->GetComponent<FruletScript>() : nullptr;
        frulet != nullptr && frulet->Record().alive) {
        frulet->Poke();
    }
}

void GameLogicScript::OnLeftMouseDown(unsigned, int, int) { gesture.OnLeftMouseDown(); }

void GameLogicScript::OnLeftMouseUp(unsigned, int, int) { gesture.OnLeftMouseUp(); }

void GameLogicScript::OnButton(std::shared_ptr<Entity> button) { gesture.OnButton(button); }
