/*
 * Turns presses and releases of the left button into picking a Frulet up and dropping it on a
 * room. A press casts a ray for a Frulet and keeps it in heldFrulet; the release casts one for a
 * room and hands its floor and column to DropOn, which orders work in a built room or toggles the
 * build panel for an empty one. In the second case selectedFrulet, dropFloor and dropColumn carry
 * the choice over to ChooseBuild, reached through OnButton. Init has to run first, and Exit ends
 * the subscription Init made.
 */
#include "hover/PotGesture.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

#include "audio/AudioManagerScript.h"
#include "buildings/BuildingManager.h"
#include "buildings/BuildingScript.h"
#include "camera/GameCameraScript.h"
#include "core/Log.h"
#include "core/ResourceManager.h"
#include "frulets/FruletManager.h"
#include "frulets/FruletScript.h"
#include "hover/DragUIScript.h"
#include "render/Mesh2D.h"
#include "scene/Entity.h"
#include "scene/SceneManager.h"
#include "scene/ScriptsHandler.h"
#include "script/RayCast.h"
#include "ui/Button.h"
#include "utility/UiControls.h"
#include "world/GameWorld.h"
#include "world/RoomGrid.h"

using namespace Vantric;

namespace {

// Indexed by the three constants below, so the order here and their values must change together.
constexpr const char* cursorTextures[3] = {"Gamecursor\\CursorPickup.dds", "Gamecursor\\CursorDefault.dds",
                                           "Gamecursor\\CursorClickable.dds"};
constexpr int pickupCursor = 0;
constexpr int defaultCursor = 1;
constexpr int clickableCursor = 2;
// Detection keys: room triggers 1, buildings 2, Frulets 3. Frulets are
// found by skipping room triggers and buildings; rooms by skipping
// buildings and Frulets.
const std::set<int> findFrulets{1, 2};
const std::set<int> findRooms{2, 3};

FruletScript* FruletOf(const std::shared_ptr<Entity>& entity)
{
    return entity ? entity->GetComponent<FruletScript>() : nullptr;
}

// Reads the decimal number starting at `at`; 0 when there is none.
int NumberAt(const std::string& text, std::size_t at)
{
    // For "LeftPanel12" read from position 9 the value goes 1, then 1 * 10 + 2 = 12.
    int value = 0;
    // isdigit is undefined for negative values and a plain char may be negative, hence the cast.
    for (std::size_t i = at; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

void PotGesture::Init()
{
    cursor = UiControls::Find("DragScript");
    buildPanel = UiControls::Find("PopSliderBottom");
    heldFrulet.reset();
    selectedFrulet = -1;
    dropFloor = dropColumn = 0;
    panelRowPressed = -1;
    cursorPlaced = false;
    // The callback captures this object, so it must not outlive it; rowRemovedId is what Exit
    // hands back to end it.
    if (FruletManager* frulets = FruletManager::Peek()) {
        frulets->rowRemoved.Subscribe([this](int row) { RowRemoved(row); }, rowRemovedId);
    }
}

void PotGesture::Exit()
{
    if (FruletManager* frulets = FruletManager::Peek()) {
        frulets->rowRemoved.Unsubscribe(rowRemovedId);
    }
    CloseBuildPanel();
}

void PotGesture::RowRemoved(int row)
{
    // With row 3 selected, removing row 1 moves the selection to 2, removing row 3 clears it to
    // -1, and removing row 5 leaves it alone.
    if (selectedFrulet > row) {
        --selectedFrulet;
    } else if (selectedFrulet == row) {
        selectedFrulet = -1;
    }
}

void PotGesture::Update()
{
    // Placed ahead of the early returns below, so the cursor appears even when play opens with a
    // cinematic.
    if (!cursorPlaced && cursor) {
        // The hand as in the menu: over every screen, the fingertip on the
        // click point.
        DragUIScript::ShowAsCursor(cursor);
        ShowCursor(defaultCursor);
        cursorPlaced = true;
    }
    // During a cinematic, or while a scene change is pending, Hold is not called; heldFrulet is
    // kept, so the hold resumes afterwards.
    if (const GamePhase* phase = GameWorld::PlayedPhase(); phase != nullptr && phase->cinematic) {
        return;
    }
    if (!ScriptsHandler::GetInstance()->pendingScene.empty()) {
        return;
    }
    if (FruletScript* held = FruletOf(heldFrulet)) {
        held->Hold();
    }
}

void PotGesture::CloseBuildPanel() { UiControls::ClosePanel(buildPanel); }

void PotGesture::ToggleBuildPanel() { UiControls::TogglePanel(buildPanel); }

// Returns true as well when there is no Frulet script or the key is no valid room, so true alone
// does not prove that a Frulet took the order; ChooseBuild checks the script again for that
// reason.
bool PotGesture::Order(const EntityPtr& frulet, int key, bool building, int code)
{
    FruletScript* script = FruletOf(frulet);
    const RoomId id = RoomId::Of(key);
    return script == nullptr || !id.Valid() || script->AssignTo(id, building, RoomGrid::TypeOf(code));
}

int PotGesture::TargetKey() const
{
    // A remembered drop wins over the camera's focus room, so DropOn and ChooseBuild clear it once
    // it is used up.
    if (dropFloor > 0 && dropColumn > 0) {
        return RoomGrid::Key(dropFloor, dropColumn);
    }
    const BuildingManager* buildings = BuildingManager::Peek();
    if (buildings != nullptr && buildings->focusFloor > 0 && buildings->focusColumn > 0) {
        return RoomGrid::Key(buildings->focusFloor, buildings->focusColumn);
    }
    return 0;
}

void PotGesture::AssignSelected(int listIndex)
{
    FruletManager* frulets = FruletManager::Peek();
    BuildingManager* buildings = BuildingManager::Peek();
    const int key = TargetKey();
    // The null checks come first because the later conditions and the Room call below go through
    // these pointers.
    if (frulets == nullptr || buildings == nullptr || !buildings->IsBuilt(key) || listIndex < 0 ||
        listIndex >= static_cast<int>(frulets->frulets.size())) {
        return;
    }
    Order(frulets->frulets[listIndex], key, false, buildings->Room(key)->key);
}

void PotGesture::ShowCursor(int texture)
{
    if (Mesh2D* quad = cursor ? cursor->GetComponent<Mesh2D>() : nullptr) {
        std::string file = cursorTextures[texture];
        std::ranges::replace(file, '\\', '/');
        quad->SetTexture(ResourceManager::GetFolder(ResourceFolder::GameTextures) + file);
    }
}

void PotGesture::PickUp(const EntityPtr& frulet)
{
    FruletScript* script = FruletOf(frulet);
    // A miss changes only the picture; heldFrulet stays as it was.
    if (script == nullptr) {
        ShowCursor(clickableCursor);
        return;
    }
    Log::App().debug("Frulet hit!");
    // The highlight flips rather than being set; DropOn switches it off explicitly.
    script->highlighted = !script->highlighted;
    heldFrulet = frulet;
    ShowCursor(pickupCursor);
    if (AudioManagerScript* audio = AudioManagerScript::Peek()) {
        audio->PlaySfx("click_v2.ogg", 0.3f, 1.0f);
    }
    script->HideTargetMarker();
}

void PotGesture::DropOn(int floor, int column)
{
    FruletScript* script = FruletOf(heldFrulet);
    BuildingManager* buildings = BuildingManager::Peek();
    if (script == nullptr || buildings == nullptr) {
        return;
    }
    // Comes before the range check, so a Frulet dropped on nothing gives up its work place too.
    // One in the Build state keeps it.
    if (script->Record().state != FruletScript::Build) {
        script->ReleaseWorkPlace();
    }
    // Rooms run from 1 to 4 both ways. Floor 0, which OnLeftMouseUp passes when no room was found,
    // ends the hold here without an order.
    if (floor < 1 || floor > 4 || column < 1 || column > 4) {
        script->HideTargetMarker();
        script->SetHighlight(false);
        heldFrulet.reset();
        return;
    }
    Log::App().debug("Building hit! Floor: {}| Room: {}", floor, column);
    dropFloor = floor;
    dropColumn = column;
    const int key = RoomGrid::Key(floor, column);
    // An empty room needs a building type first. The drop room stays stored and the Frulet is
    // remembered by its list row, because heldFrulet is cleared below before ChooseBuild runs.
    if (!buildings->IsBuilt(key)) {
        ToggleBuildPanel();
        selectedFrulet = script->Record().listIndex;
    } else if (script->Record().state != FruletScript::Build) {
        const bool ordered = Order(heldFrulet, key, false, buildings->Room(key)->key);
        // The marker needs an accepted order and a real target node; a negative node means there
        // is no place to mark.
        if (ordered && script->Record().targetNode >= 0) {
            script->targetMarker = buildings->PlaceMarker(false, script->Record().targetNode, heldFrulet->id);
        }
        // The drop is dealt with, so TargetKey falls back to the focus room again.
        dropFloor = dropColumn = 0;
    }
    script->SetHighlight(false);
    heldFrulet.reset();
    ShowCursor(defaultCursor);
}

void PotGesture::ChooseBuild(int type)
{
    FruletManager* frulets = FruletManager::Peek();
    BuildingManager* buildings = BuildingManager::Peek();
    const int key = TargetKey();
    if (key > 0 && frulets != nullptr && buildings != nullptr) {
        const int code = RoomGrid::Code(RoomGrid::Floor(key), RoomGrid::Column(key), type);
        // The row is checked against the list as it is now; without a valid one frulet stays null
        // and no marker is placed.
        const bool hasSelection = selectedFrulet >= 0 && selectedFrulet < static_cast<int>(frulets->frulets.size());
        const EntityPtr frulet = hasSelection ? frulets->frulets[selectedFrulet] : nullptr;
        if (code > 49) {
            const bool ordered = Order(frulet, key, true, code);
            FruletScript* script = FruletOf(frulet);
            // A Frulet already standing on its target node gets no marker.
            if (ordered && script != nullptr && script->Record().currentNode != script->Record().targetNode) {
                script->targetMarker = buildings->PlaceMarker(true, script->Record().targetNode, frulet->id);
            }
        }
    }
    // Cleared whether or not an order was given, so the next choice cannot reuse this Frulet or
    // room.
    selectedFrulet = -1;
    dropFloor = dropColumn = 0;
    ToggleBuildPanel();
}

void PotGesture::OnLeftMouseDown()
{
    const GameCameraScript* camera = nullptr;
    if (EntityPtr cameraEntity = SceneManager::GetInstance()->FindEntity("Camera")) {
        camera = cameraEntity->GetComponent<GameCameraScript>();
    }
    // While the camera is zoomed in, a press picks nothing up.
    if (camera != nullptr && camera->zoomed) {
        return;
    }
    PickUp(RayCast::GetInstance()->RayCastCall(&findFrulets));
}

void PotGesture::OnLeftMouseUp()
{
    // A Frulet already in the hand takes precedence over a pressed list row.
    const bool fromPanel = !heldFrulet && panelRowPressed >= 0;
    if (!heldFrulet && !fromPanel) {
        return;
    }
    if (fromPanel) {
        FruletManager* frulets = FruletManager::Peek();
        // The pressed row may lie past the end of the list; it is then forgotten and nothing is
        // dropped.
        if (frulets == nullptr || panelRowPressed >= static_cast<int>(frulets->frulets.size())) {
            panelRowPressed = -1;
            return;
        }
        // Goes straight into the hand without PickUp, so there is no click sound, cursor change or
        // highlight flip.
        heldFrulet = frulets->frulets[panelRowPressed];
        panelRowPressed = -1;
    }
    const BuildingManager* buildings = BuildingManager::Peek();
    const EntityPtr hit = RayCast::GetInstance()->RayCastCall(&findRooms);
    int floor = 0;
    int column = 0;
    // A room under the pointer decides. Only a Frulet from the list falls back to the focus room;
    // otherwise both numbers stay 0 and DropOn treats it as a miss.
    if (const RoomId room = hit && buildings ? buildings->RoomOfTrigger(*hit) : RoomId{}; room.Valid()) {
        floor = room.Floor();
        column = room.Column();
    } else if (fromPanel && buildings != nullptr) {
        floor = buildings->focusFloor;
        column = buildings->focusColumn;
    }
    DropOn(floor, column);
}

void PotGesture::OnButton(const EntityPtr& button)
{
    const Button* pressed = button ? button->GetComponent<Button>() : nullptr;
    BuildingManager* buildings = BuildingManager::Peek();
    if (pressed == nullptr || buildings == nullptr) {
        return;
    }
    const std::string& id = pressed->eventId;
    if (id == "Delete Building") {
        if (buildings->focusFloor > 0 && buildings->focusColumn > 0) {
            buildings->DeleteBuilding(RoomGrid::Key(buildings->focusFloor, buildings->focusColumn));
        }
    } else if (id.starts_with("BottomPanel") && id.size() == 12 && id[11] >= '1' && id[11] <= '5') {
        // "BottomPanel" has 11 characters, so the digit sits at index 11; "BottomPanel3" chooses
        // type 2.
        ChooseBuild(id[11] - '1');
    } else if (id.starts_with("LeftPanel")) {
        // Rows are numbered from 1 in the id: "LeftPanel4" stores row 3. Without a digit NumberAt
        // gives 0 and the row becomes -1, which means none.
        panelRowPressed = NumberAt(id, 9) - 1;
    }
}
