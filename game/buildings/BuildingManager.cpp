#include "buildings/BuildingManager.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "audio/AudioManagerScript.h"
#include "buildings/BuildingScript.h"
#include "camera/GameCameraScript.h"
#include "core/DisplayOptions.h"
#include "core/JSONFile.h"
#include "core/Log.h"
#include "core/ResourceManager.h"
#include "frulets/FruletManager.h"
#include "frulets/FruletScript.h"
#include "hover/DragUIScript.h"
#include "hover/GameLogicScript.h"
#include "nav/Graph.h"
#include "nav/Node.h"
#include "render/FtFont.h"
#include "render/Mesh2D.h"
#include "render/Model.h"
#include "render/ParticleSystem.h"
#include "render/Texture3D.h"
#include "scene/Entity.h"
#include "scene/SceneManager.h"
#include "scene/ScriptsHandler.h"
#include "scene/Transform.h"
#include "script/RayCast.h"
#include "script/SimpleDetectScript.h"
#include "ui/Button.h"
#include "ui/PopSlider.h"
#include "utility/Tex3DHandler.h"
#include "world/GameData.h"
#include "world/GameWorld.h"
#include "world/Tuning.h"

namespace Vantric {

namespace {

constexpr const char* cursorTextures[3] = {"Gamecursor\\CursorPickup.dds", "Gamecursor\\CursorDefault.dds",
                                           "Gamecursor\\CursorClickable.dds"};
constexpr const char* listTextures[4] = {"FrutletListSet.dds", "FrutletListSet1Shroom.dds", "FrutletListSet2Shroom.dds",
                                         "FrutletListSet3Shroom.dds"};
constexpr const char* berryNames[3] = {"BerryCleaning", "BerryFarm", "BerryHospital"};
// Detection keys: room triggers 1, buildings 2, Frulets 3. Frulets are
// found by skipping room triggers and buildings; rooms by skipping
// buildings and Frulets.
constexpr int roomTriggerKey = 1;
const std::set<int> findFrulets{1, 2};
const std::set<int> findRooms{2, 3};

FruletScript* FruletOf(const std::shared_ptr<Entity>& entity)
{
    return entity ? entity->GetComponent<FruletScript>() : nullptr;
}

// Reads the decimal number starting at `at`; 0 when there is none.
int NumberAt(const std::string& text, std::size_t at)
{
    int value = 0;
    for (std::size_t i = at; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

void BuildingManager::Init()
{
    SceneManager* scenes = SceneManager::GetInstance();
    cursor = scenes->FindEntity("DragScript");
    fruletPanel = scenes->FindEntity("PopSliderLeft");
    buildPanel = scenes->FindEntity("PopSliderBottom");
    builtRooms.clear();
    roomWalls.clear();
    GameWorld* world = GameWorld::Played();
    if (world != nullptr && !world->settings.continuing) {
        world->rooms.Begin();
    }
    selectedFrulet = -1;

    assignMarkers.clear();
    buildMarkers.clear();
    for (const auto& [name, pool] : {std::pair{"AssignTex3D", &assignMarkers}, {"BuildingTex3D", &buildMarkers}}) {
        EntityPtr original = scenes->FindEntity(name);
        if (!original) {
            continue;
        }
        const std::string description = scenes->SerializeEntity(original);
        for (int i = 0; i < RoomGrid::roomCount; ++i) {
            EntityPtr copy = scenes->CreateEntityFromJSON(description, name);
            copy->GetComponent<Transform>()->scale = original->GetComponent<Transform>()->scale;
            if (Texture3D* texture = copy->GetComponent<Texture3D>()) {
                texture->SetRender(false);
            }
            pool->push_back(copy);
        }
    }

    auto nodesFile = GameData::Read("Building Nodes.json");
    const rapidjson::Value& buildings = Json::Member(nodesFile->Root(), "Buildings");
    if (buildings.IsArray() && world != nullptr) {
        int key = 1;
        for (const rapidjson::Value& entry : buildings.GetArray()) {
            RoomPlaces& nodes = world->rooms.Places(RoomId::Of(key++));
            nodes.siteNode = Json::GetInt(entry, "Room");
            const std::vector<int> jobs = GameData::Ints(entry, "Job");
            for (std::size_t i = 0; i < std::min<std::size_t>(3, jobs.size()); ++i) {
                nodes.jobNodes[i] = jobs[i];
            }
        }
    }
    auto hoverFile = GameData::Read("BuildingUIHoverInfo.json");
    const rapidjson::Value& texts = Json::Member(hoverFile->Root(), "Building UI Text");
    for (int type = 0; type < 5; ++type) {
        buildHoverTexts[type] = Json::GetString(texts, RoomGrid::typeNames[type]);
    }

    adjacency.assign(RoomGrid::roomCount + 1, {});
    for (int key = 0; key <= RoomGrid::roomCount; ++key) {
        adjacency[key] = RoomGrid::Neighbours(key);
    }
    const Tuning tuning = GameWorld::PlayedTuning();
    fairyCircleNum = tuning.fairyCircleNum;
    rockNum = tuning.rockNum;
    cursorPlaced = false;
    roomsShown = false;
    triggerRooms.clear();
}

void BuildingManager::Exit()
{
    buildingsByCode.clear();
    CloseBuildPanel();
}

void BuildingManager::CloseBuildPanel()
{
    if (buildPanel) {
        if (PopSlider* slider = buildPanel->GetComponent<PopSlider>();
            slider && slider->openState == 1 && slider->popButton) {
            slider->Toggle(*slider->popButton->GetComponent<Button>());
        }
    }
}

void BuildingManager::Update()
{
    if (!cursorPlaced && cursor) {
        // The hand as in the menu: over every screen, the fingertip on the
        // click point.
        DragUIScript::ShowAsCursor(cursor);
        ShowCursor(1);
        cursorPlaced = true;
    }
    if (triggerRooms.empty()) {
        BindRoomTriggers();
    }
    if (!roomsShown) {
        roomsShown = true;
        if (const GameWorld* world = GameWorld::Played(); world != nullptr && world->settings.continuing) {
            ShowRooms();
        }
    }
    if (const GamePhase* phase = GameWorld::PlayedPhase(); phase != nullptr && phase->cinematic) {
        return;
    }
    if (!ScriptsHandler::GetInstance()->pendingScene.empty()) {
        return;
    }
    if (GameWorld* world = GameWorld::Played(); world != nullptr && !world->rooms.blockersChosen) {
        ChooseFairyAndRockRooms();
    }
    if (fruletListChanged || appliedTextScale != DisplayOptions::textScale) {
        RefreshFruletPanel();
    }
    if (FruletScript* held = FruletOf(heldFrulet)) {
        held->Hold();
    }
    PanelRowsUpdate();
    PanelHover();
}

void BuildingManager::ChooseFairyAndRockRooms()
{
    GameWorld* world = GameWorld::Played();
    if (world == nullptr) {
        return;
    }
    PotRooms& rooms = world->rooms;
    rooms.blockersChosen = true;
    std::vector<int> keys;
    for (int key = 5; key <= RoomGrid::roomCount; ++key) {
        keys.push_back(key);
    }
    world->random.Shuffle(keys.begin(), keys.end());
    for (int i = 0; i < fairyCircleNum && !keys.empty(); ++i) {
        rooms.fairyRooms.push_back(keys.back());
        keys.pop_back();
    }
    for (int i = 0; i < rockNum && !keys.empty(); ++i) {
        rooms.rockRooms.push_back(keys.back());
        keys.pop_back();
    }
    ShowBlockers();
}

void BuildingManager::ShowBlockers()
{
    SceneManager* scenes = SceneManager::GetInstance();
    auto show = [&](const std::string& name) {
        if (EntityPtr entity = scenes->FindEntity(name)) {
            if (Model* model = entity->GetComponent<Model>()) {
                model->SetDisplayed(true);
            }
        }
    };
    const PotRooms& rooms = GameWorld::Played()->rooms;
    for (int key : rooms.fairyRooms) {
        show("Fairy Circle " + std::to_string(key));
    }
    for (int key : rooms.rockRooms) {
        show("Rock " + std::to_string(key));
        const std::string mushroom =
            "F" + std::to_string(RoomGrid::Floor(key)) + "R" + std::to_string(RoomGrid::Column(key)) + " Big Mushroom";
        if (EntityPtr entity = scenes->FindEntity(mushroom)) {
            if (Model* model = entity->GetComponent<Model>()) {
                model->SetDisplayed(false);
            }
            if (ParticleSystem* particles = entity->GetComponent<ParticleSystem>()) {
                particles->SetDisplayed(particles->particleKind, false);
            }
        }
    }
}

void BuildingManager::BindRoomTriggers()
{
    const Graph* graph = Graph::GetInstance();
    for (const EntityPtr& entity : SceneManager::GetInstance()->entities) {
        const SimpleDetectScript* detect = entity->GetComponent<SimpleDetectScript>();
        const Transform* transform = entity->GetComponent<Transform>();
        if (detect == nullptr || transform == nullptr || detect->detectionKey != roomTriggerKey) {
            continue;
        }
        RoomId nearest;
        float best = 0.0f;
        for (int key = 1; key <= RoomGrid::roomCount; ++key) {
            const Node* site = graph->GetNode(GameWorld::Played()->rooms.Places(RoomId::Of(key)).siteNode);
            if (site == nullptr) {
                continue;
            }
            const float dx = site->position.x - transform->position.x;
            const float dy = site->position.y - transform->position.y;
            const float distance = dx * dx + dy * dy;
            if (!nearest.Valid() || distance < best) {
                nearest = RoomId::Of(key);
                best = distance;
            }
        }
        if (nearest.Valid()) {
            triggerRooms[entity->id] = nearest;
        }
    }
}

RoomId BuildingManager::RoomOfTrigger(const Entity& trigger) const
{
    auto it = triggerRooms.find(trigger.id);
    return it != triggerRooms.end() ? it->second : RoomId{};
}

bool BuildingManager::IsRockRoom(int key) const
{
    const GameWorld* world = GameWorld::Played();
    return world != nullptr && world->rooms.IsRock(key);
}

bool BuildingManager::IsFairyRoom(int key) const
{
    const GameWorld* world = GameWorld::Played();
    return world != nullptr && world->rooms.IsFairy(key);
}

BuildingScript* BuildingManager::Room(int key) const
{
    auto it = builtRooms.find(key);
    return it == builtRooms.end() ? nullptr : it->second;
}

void BuildingManager::TakePlace(int key, int slot)
{
    if (GameWorld* world = GameWorld::Played()) {
        world->rooms.Places(RoomId::Of(key)).Take(slot);
    }
}

void BuildingManager::ReleasePlace(int key, int node)
{
    if (GameWorld* world = GameWorld::Played()) {
        world->rooms.Places(RoomId::Of(key)).Release(node);
    }
}
void BuildingManager::ShowRooms()
{
    for (const auto& [key, building] : builtRooms) {
        SetWall(key, "Pot\\Pot_RoomGrow.DDS");
        SetMarkers(key, true);
        AdjacencyRefresh(building->key, true, building->type == RoomGrid::Hammock);
    }
    // Links between working neighbours glow as when their workers came in.
    for (const auto& [key, building] : builtRooms) {
        if (building->Record().workers <= 0 || building->type == RoomGrid::Hammock) {
            continue;
        }
        for (int n : adjacency[key]) {
            const BuildingScript* other = n > 0 ? Room(n) : nullptr;
            if (other == nullptr || other->Record().workers <= 0 ||
                (other->type != building->type && other->type != RoomGrid::Hammock)) {
                continue;
            }
            const int berry = other->type == RoomGrid::Hammock ? building->type : other->type;
            SetLink(key, n, true, "VineActivated.dds", berry, true);
        }
    }
    if (GameWorld::Played()->rooms.blockersChosen) {
        ShowBlockers();
    }
    if (FruletManager* frulets = FruletManager::Peek()) {
        frulets->ResumeFrulets();
    }
    RefreshFruletPanel();
}

Model* BuildingManager::LinkBetween(int key, int neighbour) const
{
    auto at = [](const std::vector<Model*>& links, int index) -> Model* {
        return index >= 0 && index < static_cast<int>(links.size()) ? links[index] : nullptr;
    };
    if (neighbour == key - 1) {
        return at(horizontalLinks, RoomGrid::HorizontalLinkIndex(neighbour));
    }
    if (neighbour == key + 1) {
        return at(horizontalLinks, RoomGrid::HorizontalLinkIndex(key));
    }
    if (neighbour == key - 4) {
        return at(verticalLinks, RoomGrid::VerticalLinkIndex(neighbour));
    }
    return at(verticalLinks, RoomGrid::VerticalLinkIndex(key));
}

void BuildingManager::SetLink(int key, int neighbour, bool visible, const std::string& vine, int berryType,
                              bool activated)
{
    Model* link = LinkBetween(key, neighbour);
    if (link == nullptr) {
        return;
    }
    link->SetDisplayed(visible);
    if (!visible) {
        return;
    }
    const std::string folder = ResourceManager::GetFolder(ResourceFolder::GameModels) + "AdjacencyLinks/";
    link->SetCustomTexture(folder + vine, 0, 0, true);
    link->SetCustomTexture(folder + "White.dds", 1, 0, true);
    if (berryType >= 0 && berryType < 3) {
        link->SetCustomTexture(folder + berryNames[berryType] + (activated ? "Activated.dds" : "Deactivated.dds"), 2, 0,
                               true);
    }
}

int BuildingManager::AdjacencyCount(int key, bool entering, bool visuals, bool asHammock)
{
    BuildingScript* room = Room(key);
    if (room == nullptr || key < 1 || key > RoomGrid::roomCount) {
        return 0;
    }
    int count = 0;
    for (int n : adjacency[key]) {
        BuildingScript* other = n > 0 ? Room(n) : nullptr;
        if (other == nullptr) {
            continue;
        }
        if (!asHammock && other->type != room->type && other->type != RoomGrid::Hammock) {
            continue;
        }
        if (other->Record().workers <= 0) {
            continue;
        }
        if (visuals && !(asHammock && other->type == RoomGrid::Hammock)) {
            const int berry = other->type == RoomGrid::Hammock ? room->type : other->type;
            SetLink(key, n, true, entering ? "VineActivated.dds" : "VineDeactivated.dds", berry, entering);
        }
        if (asHammock && other->type >= 0 && other->type <= 2) {
            room->Record().neighbourCounts[other->type] += 1;
        }
        ++count;
    }
    if (visuals) {
        if (GameWorld* world = GameWorld::Played()) {
            world->adjacencyChanged.Invoke(entering ? count : -count);
        }
    }
    return count;
}

void BuildingManager::JuiceBelow(int key, bool juiced)
{
    GameWorld* world = GameWorld::Played();
    for (int k = adjacency[key][RoomGrid::Down]; k > 0; k = adjacency[k][RoomGrid::Down]) {
        BuildingScript* room = Room(k);
        if (room == nullptr) {
            continue;
        }
        if (world != nullptr) {
            world->economy.SetJuiced(room->Record(), juiced);
        } else {
            room->Record().juiced = juiced;
        }
    }
}

bool BuildingManager::HasWorkingJuicerAbove(int code) const
{
    const int key = RoomGrid::KeyFromCode(code);
    if (key < 1 || key > RoomGrid::roomCount) {
        return false;
    }
    for (int k = adjacency[key][RoomGrid::Up]; k > 0; k = adjacency[k][RoomGrid::Up]) {
        const BuildingScript* room = Room(k);
        if (room != nullptr && room->type == RoomGrid::Juicer && room->Record().workers > 0) {
            return true;
        }
    }
    return false;
}

void BuildingManager::CompleteRoom(BuildingScript& room)
{
    const int key = room.Key();
    builtRooms[key] = &room;
    room.Record().juiced = HasWorkingJuicerAbove(room.key);
    SetWall(key, "Pot\\Pot_RoomGrow.DDS");
    AdjacencyRefresh(room.key, true, room.type == RoomGrid::Hammock);
    SetMarkers(key, true);
}

void BuildingManager::SetWall(int key, const char* texture)
{
    if (key >= 1 && key <= static_cast<int>(roomWalls.size()) && roomWalls[key - 1] != nullptr) {
        roomWalls[key - 1]->SetCustomTexture(ResourceManager::GetFolder(ResourceFolder::GameModels) + texture, 0, 0,
                                             true);
    }
}

void BuildingManager::SetMarkers(int key, bool shown)
{
    const BuildingScript* built = Room(key);
    for (int place = 0; place < 3; ++place) {
        const std::size_t index = static_cast<std::size_t>(place * 16 + key - 1);
        if (index >= roomMarkers.size() || roomMarkers[index] == nullptr) {
            continue;
        }
        const bool used = built != nullptr && (built->Record().twoWorkers ? place < 2 : place == 2);
        Model* marker = roomMarkers[index];
        marker->SetDisplayed(shown && used);
        if (shown && used) {
            marker->SelectModelType("SM_RoomMarkerBaseOpen.FBX");
        }
    }
}

void BuildingManager::AdjacencyRefresh(int code, bool on, bool asHammock)
{
    const int key = RoomGrid::KeyFromCode(code);
    const int type = RoomGrid::TypeOf(code);
    if (type == RoomGrid::Juicer || key < 1 || key > RoomGrid::roomCount) {
        return;
    }
    for (int n : adjacency[key]) {
        BuildingScript* other = n > 0 ? Room(n) : nullptr;
        if (other == nullptr || other->type == RoomGrid::Juicer) {
            continue;
        }
        if (!asHammock && other->type != type && other->type != RoomGrid::Hammock) {
            continue;
        }
        if (asHammock && other->type == RoomGrid::Hammock) {
            return;
        }
        const int berry = other->type == RoomGrid::Hammock ? type : other->type;
        SetLink(key, n, on, "VineDeactivated.dds", berry, false);
    }
}

bool BuildingManager::Order(const EntityPtr& frulet, int key, bool building, int code)
{
    FruletScript* script = FruletOf(frulet);
    GameWorld* world = GameWorld::Played();
    const RoomId id = RoomId::Of(key);
    return script == nullptr || world == nullptr || !id.Valid() ||
           script->AssignTo(frulet->id, world->rooms.Places(id), building, code);
}

int BuildingManager::TargetKey() const
{
    if (dropFloor > 0 && dropColumn > 0) {
        return RoomGrid::Key(dropFloor, dropColumn);
    }
    if (focusFloor > 0 && focusColumn > 0) {
        return RoomGrid::Key(focusFloor, focusColumn);
    }
    return 0;
}

void BuildingManager::AssignSelected(int listIndex)
{
    FruletManager* frulets = FruletManager::Peek();
    const int key = TargetKey();
    if (frulets == nullptr || !IsBuilt(key) || listIndex < 0 ||
        listIndex >= static_cast<int>(frulets->frulets.size())) {
        return;
    }
    Order(frulets->frulets[listIndex], key, false, Room(key)->key);
}

BuildingManager::EntityPtr BuildingManager::PlaceMarker(bool building, int node, int ownerId)
{
    std::vector<EntityPtr>& pool = building ? buildMarkers : assignMarkers;
    const Node* target = Graph::GetInstance()->GetNode(node);
    if (pool.empty() || target == nullptr) {
        return nullptr;
    }
    auto freeMarker = std::ranges::find_if(pool, [](const EntityPtr& marker) {
        const Texture3D* texture = marker->GetComponent<Texture3D>();
        return texture == nullptr || !texture->render;
    });
    EntityPtr marker = freeMarker != pool.end() ? *freeMarker : pool.front();
    marker->GetComponent<Transform>()->position = {target->position.x, target->position.y + markerLift, markerDepth};
    if (Texture3D* texture = marker->GetComponent<Texture3D>()) {
        texture->SetRender(true);
    }
    if (Tex3DHandler* handler = marker->GetComponent<Tex3DHandler>()) {
        handler->ownerFrulet = ownerId;
    }
    return marker;
}

void BuildingManager::ToggleBuildPanel()
{
    if (!buildPanel) {
        return;
    }
    PopSlider* slider = buildPanel->GetComponent<PopSlider>();
    if (slider != nullptr && slider->popButton) {
        slider->Toggle(*slider->popButton->GetComponent<Button>());
    }
}

void BuildingManager::ShowCursor(int texture)
{
    if (!cursor) {
        return;
    }
    if (Mesh2D* quad = cursor->GetComponent<Mesh2D>()) {
        std::string file = cursorTextures[texture];
        std::ranges::replace(file, '\\', '/');
        quad->SetTexture(ResourceManager::GetFolder(ResourceFolder::GameTextures) + file);
    }
}

void BuildingManager::PickUp(const EntityPtr& frulet)
{
    FruletScript* script = FruletOf(frulet);
    if (script == nullptr) {
        ShowCursor(2);
        return;
    }
    Log::App().debug("Frulet hit!");
    script->highlighted = !script->highlighted;
    heldFrulet = frulet;
    ShowCursor(0);
    if (AudioManagerScript* audio = AudioManagerScript::Peek()) {
        audio->PlaySfx("click_v2.ogg", 0.3f, 1.0f);
    }
    script->HideTargetMarker();
}

void BuildingManager::DropOn(int floor, int column)
{
    FruletScript* script = FruletOf(heldFrulet);
    if (script == nullptr) {
        return;
    }
    if (script->Record().state != FruletScript::Build) {
        script->ReleaseWorkPlace();
    }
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
    if (!IsBuilt(key)) {
        ToggleBuildPanel();
        selectedFrulet = script->Record().listIndex;
    } else if (script->Record().state != FruletScript::Build) {
        const bool ordered = Order(heldFrulet, key, false, Room(key)->key);
        if (ordered && script->Record().targetNode >= 0) {
            script->targetMarker = PlaceMarker(false, script->Record().targetNode, heldFrulet->id);
        }
        dropFloor = dropColumn = 0;
    }
    script->SetHighlight(false);
    heldFrulet.reset();
    ShowCursor(1);
}

void BuildingManager::ChooseBuild(int type)
{
    FruletManager* frulets = FruletManager::Peek();
    const int key = TargetKey();
    if (key > 0 && frulets != nullptr) {
        const int code = RoomGrid::Code(RoomGrid::Floor(key), RoomGrid::Column(key), type);
        const bool hasSelection = selectedFrulet >= 0 && selectedFrulet < static_cast<int>(frulets->frulets.size());
        const EntityPtr frulet = hasSelection ? frulets->frulets[selectedFrulet] : nullptr;
        if (code > 49) {
            const bool ordered = Order(frulet, key, true, code);
            FruletScript* script = FruletOf(frulet);
            if (ordered && script != nullptr && script->Record().currentNode != script->Record().targetNode) {
                script->targetMarker = PlaceMarker(true, script->Record().targetNode, frulet->id);
            }
        }
    }
    selectedFrulet = -1;
    dropFloor = dropColumn = 0;
    ToggleBuildPanel();
}

void BuildingManager::DeleteBuilding(int key)
{
    BuildingScript* room = Room(key);
    if (room == nullptr) {
        return;
    }
    if (AudioManagerScript* audio = AudioManagerScript::Peek()) {
        audio->PlaySfx("destroy.ogg", destroyVolume, 1.0f);
    }
    if (FruletManager* frulets = FruletManager::Peek()) {
        frulets->EvictRoom(key);
    }
    const int code = room->key;
    const bool hammock = room->type == RoomGrid::Hammock;
    room->Reset();
    SetWall(key, "Pot\\Pot_Room.DDS");
    SetMarkers(key, false);
    GameWorld::Played()->rooms.Places(RoomId::Of(key)).taken = {};
    AdjacencyRefresh(code, false, hammock);
    builtRooms.erase(key);
}

void BuildingManager::OnLeftMouseDown(unsigned, int, int)
{
    const GameCameraScript* camera = nullptr;
    if (EntityPtr cameraEntity = SceneManager::GetInstance()->FindEntity("Camera")) {
        camera = cameraEntity->GetComponent<GameCameraScript>();
    }
    if (camera != nullptr && camera->zoomed) {
        return;
    }
    Log::App().debug("Zoomout down!");
    PickUp(RayCast::GetInstance()->RayCastCall(&findFrulets));
}

void BuildingManager::OnLeftMouseUp(unsigned, int, int)
{
    const bool fromPanel = !heldFrulet && panelRowPressed >= 0;
    if (!heldFrulet && !fromPanel) {
        return;
    }
    if (fromPanel) {
        FruletManager* frulets = FruletManager::Peek();
        if (frulets == nullptr || panelRowPressed >= static_cast<int>(frulets->frulets.size())) {
            panelRowPressed = -1;
            return;
        }
        heldFrulet = frulets->frulets[panelRowPressed];
        panelRowPressed = -1;
    }
    const EntityPtr hit = RayCast::GetInstance()->RayCastCall(&findRooms);
    int floor = 0;
    int column = 0;
    if (const RoomId room = hit ? RoomOfTrigger(*hit) : RoomId{}; room.Valid()) {
        floor = room.Floor();
        column = room.Column();
    } else if (fromPanel) {
        floor = focusFloor;
        column = focusColumn;
    }
    DropOn(floor, column);
}

void BuildingManager::OnButton(std::shared_ptr<Entity> button)
{
    const Button* pressed = button ? button->GetComponent<Button>() : nullptr;
    if (pressed == nullptr) {
        return;
    }
    const std::string& id = pressed->eventId;
    if (id == "Delete Building") {
        if (focusFloor > 0 && focusColumn > 0) {
            DeleteBuilding(RoomGrid::Key(focusFloor, focusColumn));
        }
    } else if (id.starts_with("BottomPanel") && id.size() == 12 && id[11] >= '1' && id[11] <= '5') {
        ChooseBuild(id[11] - '1');
    } else if (id.starts_with("LeftPanel")) {
        panelRowPressed = NumberAt(id, 9) - 1;
    }
}

void BuildingManager::RefreshFruletPanel()
{
    fruletListChanged = false;
    PopSlider* slider = fruletPanel ? fruletPanel->GetComponent<PopSlider>() : nullptr;
    FruletManager* frulets = FruletManager::Peek();
    if (slider == nullptr || slider->panelButtons.empty() || frulets == nullptr) {
        return;
    }
    const EntityPtr row = slider->panelButtons.front();
    if (rowBaseScale[0] == 0.0f) {
        const FtFont* templateFont = row->GetComponent<FtFont>();
        std::copy(std::begin(templateFont->scaleRatio), std::end(templateFont->scaleRatio), rowBaseScale);
    }
    appliedTextScale = DisplayOptions::textScale;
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
        font->SetRender(frulet != nullptr && slider->display);
        button->interactable = frulet != nullptr;
        // The row kept when no Frulet is left shows nothing (a Frulet's row
        // is tinted back to its colour by its button).
        if (Mesh2D* quad = frulet == nullptr ? entry->GetComponent<Mesh2D>() : nullptr) {
            quad->SetAlpha(0.0f);
        }
        button->eventId = "LeftPanel" + std::to_string(i + 1);
        button->SetTexture(1, listTextures[frulet != nullptr ? std::clamp(frulet->Record().infectionStage, 0, 3) : 0]);
    }
    slider->UpdateLayout();
    for (const EntityPtr& entry : slider->panelButtons) {
        FitRowName(*entry);
    }
}

void BuildingManager::FitRowName(Entity& row)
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
        fit = std::min(fit, rowNameWidth * box->scale.x / width);
    }
    font->scaleRatio[0] *= fit;
    font->scaleRatio[1] *= fit;
}

void BuildingManager::PanelRowsUpdate()
{
    PopSlider* slider = fruletPanel ? fruletPanel->GetComponent<PopSlider>() : nullptr;
    FruletManager* frulets = FruletManager::Peek();
    if (slider == nullptr || frulets == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < slider->panelButtons.size() && i < frulets->frulets.size(); ++i) {
        const FruletScript* frulet = FruletOf(frulets->frulets[i]);
        Button* button = slider->panelButtons[i]->GetComponent<Button>();
        const std::string& wanted = listTextures[std::clamp(frulet->Record().infectionStage, 0, 3)];
        if (button->texFile != wanted) {
            button->SetTexture(1, wanted);
        }
    }
}

void BuildingManager::PanelHover()
{
    GameLogicScript* hover = GameLogicScript::Peek();
    if (hover == nullptr) {
        return;
    }
    auto hoveredRow = [](const EntityPtr& panel) {
        const PopSlider* slider = panel ? panel->GetComponent<PopSlider>() : nullptr;
        for (std::size_t i = 0; slider != nullptr && i < slider->panelButtons.size(); ++i) {
            const Button* button = slider->panelButtons[i]->GetComponent<Button>();
            if (button != nullptr && button->render && button->hovered) {
                return static_cast<int>(i);
            }
        }
        return -1;
    };
    const int buildRow = hoveredRow(buildPanel);
    const int fruletRow = buildRow < 0 ? hoveredRow(fruletPanel) : -1;
    const FruletManager* frulets = FruletManager::Peek();
    if (buildRow >= 0 && buildRow != hoveredBuildRow && buildRow < static_cast<int>(buildHoverTexts.size())) {
        hover->SetText(buildHoverTexts[buildRow]);
    } else if (fruletRow >= 0 && fruletRow != hoveredFruletRow && frulets != nullptr &&
               fruletRow < static_cast<int>(frulets->frulets.size())) {
        if (const FruletScript* frulet = FruletOf(frulets->frulets[fruletRow])) {
            hover->ShowFrulet(*frulet);
        }
    }
    hoveredBuildRow = buildRow;
    hoveredFruletRow = fruletRow;
    hover->uiHovered = buildRow >= 0 || fruletRow >= 0;
}

}  // namespace Vantric
