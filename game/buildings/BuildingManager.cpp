/*
 * Keeps the pot's rooms in step with what the player sees: walls, markers, links between
 * neighbours, and the fairy and rock rooms. Init prepares the marker pools, node numbers and
 * neighbour table, while Update binds the triggers and chooses the blocked rooms later.
 * CompleteRoom enters a building in builtRooms and DeleteBuilding removes it; the neighbour
 * methods look buildings up there through Room(). Two numbers must be kept apart: a room key,
 * counted from 1, and a building code, which KeyFromCode and TypeOf split into room key and type.
 */
#include "buildings/BuildingManager.h"

#include <algorithm>

#include "audio/AudioManagerScript.h"
#include "buildings/BuildingScript.h"
#include "core/JSONFile.h"
#include "core/ResourceManager.h"
#include "nav/Graph.h"
#include "nav/Node.h"
#include "render/Model.h"
#include "render/ParticleSystem.h"
#include "render/Texture3D.h"
#include "scene/Entity.h"
#include "scene/SceneManager.h"
#include "scene/ScriptsHandler.h"
#include "scene/Transform.h"
#include "script/SimpleDetectScript.h"
#include "utility/Tex3DHandler.h"
#include "world/GameData.h"
#include "world/GameWorld.h"
#include "world/Tuning.h"

namespace Vantric {

namespace {

// Indexed by berry type and used as the start of a texture name: type 1 gives
// "BerryFarmActivated.dds" or "BerryFarmDeactivated.dds".
constexpr const char* berryNames[3] = {"BerryCleaning", "BerryFarm", "BerryHospital"};
// Detection key of the room triggers.
constexpr int roomTriggerKey = 1;

}  // namespace

void BuildingManager::Init()
{
    SceneManager* scenes = SceneManager::GetInstance();
    builtRooms.clear();
    // AddToContainerScript adds the walls in its own Init, which has to come after this clear for
    // them to stay listed.
    roomWalls.clear();
    GameWorld* world = GameWorld::Played();
    // A continued run skips Begin(), as its rooms carry over.
    if (world != nullptr && !world->settings.continuing) {
        world->rooms.Begin();
    }

    assignMarkers.clear();
    buildMarkers.clear();
    // Each original is serialized once and copied once per room, with the copies' rendering turned
    // off. The original does not join the pool. If it is not in the scene, the pool stays empty
    // and PlaceMarker returns null for that kind.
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
        // Entries are matched to rooms by position: the first is room 1, the second room 2.
        // Reordering the file would move the nodes to other rooms.
        int key = 1;
        for (const rapidjson::Value& entry : buildings.GetArray()) {
            RoomPlaces& nodes = world->rooms.Places(RoomId::Of(key++));
            nodes.siteNode = Json::GetInt(entry, "Room");
            const std::vector<int> jobs = GameData::Ints(entry, "Job");
            // At most three job nodes are read. With fewer in the file, the remaining places keep
            // the values they had.
            for (std::size_t i = 0; i < std::min<std::size_t>(3, jobs.size()); ++i) {
                nodes.jobNodes[i] = jobs[i];
            }
        }
    }

    // One extra element lets a room key serve directly as the index, without subtracting 1.
    adjacency.assign(RoomGrid::roomCount + 1, {});
    for (int key = 0; key <= RoomGrid::roomCount; ++key) {
        adjacency[key] = RoomGrid::Neighbours(key);
    }
    const Tuning tuning = GameWorld::PlayedTuning();
    fairyCircleNum = tuning.fairyCircleNum;
    rockNum = tuning.rockNum;
    // These two resets make the next Update bind the triggers again and, in a continued run, draw
    // the rooms.
    roomsShown = false;
    triggerRooms.clear();
}

void BuildingManager::Exit() { buildingsByCode.clear(); }

void BuildingManager::Update()
{
    // An empty map means that nothing is bound yet. If no trigger finds a room, the search is
    // repeated on the next update.
    if (triggerRooms.empty()) {
        BindRoomTriggers();
    }
    if (!roomsShown) {
        // Set before the test, so a new run also passes here only once per Init.
        roomsShown = true;
        if (const GameWorld* world = GameWorld::Played(); world != nullptr && world->settings.continuing) {
            ShowRooms();
        }
    }
    // During a cinematic or a pending scene change the choice is put off. blockersChosen stays
    // false, so a later update tries again.
    if (const GamePhase* phase = GameWorld::PlayedPhase(); phase != nullptr && phase->cinematic) {
        return;
    }
    if (!ScriptsHandler::GetInstance()->pendingScene.empty()) {
        return;
    }
    if (GameWorld* world = GameWorld::Played(); world != nullptr && !world->rooms.blockersChosen) {
        ChooseFairyAndRockRooms();
    }
}

// Shuffles the candidate keys and takes them from the back, so no room is both fairy and rock.
// With fairyCircleNum 2 and rockNum 3, the last two shuffled keys become fairy rooms and the three
// before them rock rooms. If the keys run out, fewer are chosen.
void BuildingManager::ChooseFairyAndRockRooms()
{
    GameWorld* world = GameWorld::Played();
    if (world == nullptr) {
        return;
    }
    PotRooms& rooms = world->rooms;
    // The flag lives in the world, not in this manager, so a continued run that has it set keeps
    // its rooms and ShowRooms merely displays them.
    rooms.blockersChosen = true;
    std::vector<int> keys;
    // Starting at 5 keeps rooms 1 to 4 free of fairy circles and rocks.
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

// Finds the scene entities by names built from the key, such as "Rock 7", so renaming them in the
// scene breaks the match. Missing entities are skipped. A rock room also hides its big mushroom,
// which is named by floor and column instead of key.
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

// Ties each trigger to the room whose site node is nearest in x and y; depth is ignored. Squared
// distances are enough for comparing: offsets of 3 and 4 give 25. Rooms without a site node are
// passed over, and on a tie the lower key stays, because a later room must be strictly closer.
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
            // Until a room has been measured, nearest is not valid and the first distance is
            // accepted whatever its size, so best needs no large starting value.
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

// An unbound trigger gives a default RoomId, so callers should check Valid() before using the
// result.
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

// Null means that no building is listed at this key, which is normal for an empty room, so callers
// test the result first.
BuildingScript* BuildingManager::Room(int key) const
{
    auto it = builtRooms.find(key);
    return it == builtRooms.end() ? nullptr : it->second;
}

void BuildingManager::ReleasePlace(int key, int node)
{
    if (GameWorld* world = GameWorld::Played()) {
        world->rooms.Places(RoomId::Of(key)).Release(node);
    }
}
// Works in two passes. The first sets walls, markers and unlit links for each building, and the
// second lights the links between rooms with workers. In a single pass, a later building's refresh
// could put the unlit textures back on a link already lit.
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
            // A hammock has no berry of its own, so the link takes the type of the room at its
            // other end.
            const int berry = other->type == RoomGrid::Hammock ? building->type : other->type;
            SetLink(key, n, true, "VineActivated.dds", berry, true);
        }
    }
    if (GameWorld::Played()->rooms.blockersChosen) {
        ShowBlockers();
    }
}

// A link is stored under the lower key of its pair, so both directions find the same model: 6 to 5
// and 5 to 6 use HorizontalLinkIndex(5), while 9 to 5 and 5 to 9 use VerticalLinkIndex(5). The
// last return takes any other neighbour to be key + 4, so pass only real neighbours.
Model* BuildingManager::LinkBetween(int key, int neighbour) const
{
    // An index outside the list gives null, which SetLink treats as nothing to draw.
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
    // A hidden link needs no textures, because they are set again when it is next shown.
    if (!visible) {
        return;
    }
    const std::string folder = ResourceManager::GetFolder(ResourceFolder::GameModels) + "AdjacencyLinks/";
    link->SetCustomTexture(folder + vine, 0, 0, true);
    link->SetCustomTexture(folder + "White.dds", 1, 0, true);
    // Types outside 0 to 2 have no name in berryNames, so the link keeps the berry texture it had.
    if (berryType >= 0 && berryType < 3) {
        link->SetCustomTexture(folder + berryNames[berryType] + (activated ? "Activated.dds" : "Deactivated.dds"), 2, 0,
                               true);
    }
}

// Counts the neighbours that have workers and either share this room's type or are hammocks; with
// asHammock, every type matches. With visuals it also redraws the links and raises
// adjacencyChanged with a signed count: three matches send 3 on entering and -3 on leaving. The
// returned count is not negative in either case.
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
        // A link between two hammocks has no berry to show, so it is not redrawn, but the
        // neighbour still counts.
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

// Follows the Down neighbours until there is none. A room without a building is stepped over, so
// buildings further down are still reached.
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

// Takes a building code, not a room key. One juicer with workers is enough at any height, and
// empty rooms in between do not block it.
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

// The building is entered in the map first because SetMarkers looks it up through Room() and would
// otherwise show no marker. Here room.key is the building code, while Key() gives the room key.
void BuildingManager::CompleteRoom(BuildingScript& room)
{
    const int key = room.Key();
    builtRooms[key] = &room;
    room.Record().juiced = HasWorkingJuicerAbove(room.key);
    SetWall(key, "Pot\\Pot_RoomGrow.DDS");
    AdjacencyRefresh(room.key, true, room.type == RoomGrid::Hammock);
    SetMarkers(key, true);
}

// The wall list has to follow the room keys: room 5 uses index 4. A key with no wall in the list
// is ignored.
void BuildingManager::SetWall(int key, const char* texture)
{
    if (key >= 1 && key <= static_cast<int>(roomWalls.size()) && roomWalls[key - 1] != nullptr) {
        roomWalls[key - 1]->SetCustomTexture(ResourceManager::GetFolder(ResourceFolder::GameModels) + texture, 0, 0,
                                             true);
    }
}

// The marker list holds three blocks of 16, one block per place. Room 3 at place 1 is index 16 + 3
// - 1 = 18. Places 0 and 1 serve a two-worker building and place 2 a single-worker one, so markers
// that do not fit the building are hidden.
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

// Shows or hides unlit links to built neighbours, whether or not they have workers. Key and type
// come from the code, not from Room(), so DeleteBuilding can still call this after the building
// has been reset. Juicers take no part in links.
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

BuildingManager::EntityPtr BuildingManager::PlaceMarker(bool building, int node, int ownerId)
{
    std::vector<EntityPtr>& pool = building ? buildMarkers : assignMarkers;
    const Node* target = Graph::GetInstance()->GetNode(node);
    if (pool.empty() || target == nullptr) {
        return nullptr;
    }
    // The render flag doubles as the in-use mark, so turning a marker's rendering off returns it
    // to the pool.
    auto freeMarker = std::ranges::find_if(pool, [](const EntityPtr& marker) {
        const Texture3D* texture = marker->GetComponent<Texture3D>();
        return texture == nullptr || !texture->render;
    });
    // When every marker is in use, the first one is taken from its old node and moved here.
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

void BuildingManager::DeleteBuilding(int key)
{
    BuildingScript* room = Room(key);
    if (room == nullptr) {
        return;
    }
    if (AudioManagerScript* audio = AudioManagerScript::Peek()) {
        audio->PlaySfx("destroy.ogg", destroyVolume, 1.0f);
    }
    // Listeners are told before Reset() and before the erase below, so they can still look the
    // building up by its key.
    GameWorld::Played()->roomDeleting.Invoke(key);
    // Code and type are copied before Reset(), so the link refresh below works from what the
    // building was.
    const int code = room->key;
    const bool hammock = room->type == RoomGrid::Hammock;
    room->Reset();
    SetWall(key, "Pot\\Pot_Room.DDS");
    SetMarkers(key, false);
    // Frees all the room's places at once, where ReleasePlace gives up a single node.
    GameWorld::Played()->rooms.Places(RoomId::Of(key)).taken = {};
    AdjacencyRefresh(code, false, hammock);
    // From here Room(key) returns null, and neighbours no longer count this building.
    builtRooms.erase(key);
}

}  // namespace Vantric
