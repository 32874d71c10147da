/*
 * Builds the game level in code and saves it as a scene file. Small helpers turn settings into
 * components, mostly by wrapping a function that writes the component's JSON keys, and the Add
 * functions hand those to Make or MakeUI with a name and a place. BuildGameScene fixes the order:
 * it clears the scene and sets its name first, because the Frulet prefab's path uses that name,
 * and saves once everything has been added. Room keys and node numbers come from RoomGrid and
 * PotLayout, and the positions and edges listed here have to follow the same numbering.
 */
#include "GameScene.h"

#include <algorithm>
#include <numbers>
#include <stdexcept>
#include <string>

#include "PotLayout.h"
#include "SceneBuilder.h"
#include "core/ResourceManager.h"
#include "scene/SceneManager.h"
#include "scene/Transform.h"

using namespace Vantric;

namespace SceneGen {

namespace {

using PotLayout::X;

// Makes a label for entity names from floor and column: floor 2, column 3 gives "F2R3".
std::string Room(int key)
{
    return "F" + std::to_string(RoomGrid::Floor(key)) + "R" + std::to_string(RoomGrid::Column(key));
}

// Lists the animations that play once; any other name loops, so a new one-shot animation has to be
// added here. The comparison is by text and exact, case included.
bool Loops(const std::string& animation)
{
    for (const char* once : {"FrutletPlant", "FrutletDeath", "FrutletSpawn", "FrutletVenusIn", "FrutletPitcherIn",
                             "FrutletPitcherOut", "FrutletMelonIn"}) {
        if (animation == once) {
            return false;
        }
    }
    return true;
}

// The glow is listed for the same three numbers, 0, 7 and 8, as the body and face textures, so an
// added body or face entry may want a glow entry as well.
std::vector<CustomTexture> FruletTextures()
{
    const std::string folder = "FrutletUnwrapped\\";
    return {{folder + "FrutletTexture1.DDS", 0, 0},    {folder + "FrutletTexture1.DDS", 7, 0},
            {folder + "FrutletFace1.dds", 8, 0},       {folder + "FrutletGlow.dds", 0, 4, false},
            {folder + "FrutletGlow.dds", 7, 4, false}, {folder + "FrutletGlow.dds", 8, 4, false}};
}

// Makes one model file per animation, in the order of the names. Each file gets the same textures
// and the same drawn meshes, so the Frulet's look does not change when it switches from one
// animation to another.
Component FruletModel(std::initializer_list<const char*> animations, bool growthsShown)
{
    // Meshes 1 to 3 are the growths; the others are always drawn.
    const std::vector<bool> drawn = {true, growthsShown, growthsShown, growthsShown, true, true, true, true, true};
    std::vector<ModelFile> files;
    for (const char* animation : animations) {
        files.push_back({.file = std::string("FrutletUnwrapped\\") + animation + ".FBX",
                         .animLoop = Loops(animation),
                         .customTextures = FruletTextures(),
                         .meshesDrawn = drawn});
    }
    return ModelComponent(files, true);
}

// A model of one file that doesn't loop. The outer braces are the file list and the inner ones its
// single entry.
Component StaticModel(const std::string& file, bool castShadow = true)
{
    return ModelComponent({{.file = file, .animLoop = false}}, castShadow);
}

// Writes one node of the navigation graph. The id, position and edges are captured by value,
// because the function is kept in the component and may run after the arguments are gone. A node
// without neighbours still gets its "Edges" array, with nothing in it.
Component NodeComponent(int id, glm::vec3 position, const std::vector<int>& edges)
{
    return Named("Node", [id, position, edges](Writer& writer) {
        Put(writer, "ID", id);
        Put(writer, "Position", SixDecimals(position));
        PutObjects(writer, "Edges", edges, [](Writer& w, int other) { Put(w, "Other", other); });
    });
}

// Both lights of the scene use these same values and differ only in where Make places them. The
// target is a fixed point inside the pot's area and not relative to the light.
Component Light()
{
    return Named("Light", [](Writer& writer) {
        Put(writer, "Ambient", glm::vec3(0.35f));
        Put(writer, "Diffuse", glm::vec3(0.9f, 0.85f, 0.8f));
        Put(writer, "Specular", glm::vec3(0.3f));
        Put(writer, "OverallLightIntensity", 1.0);
        Put(writer, "NearPlaneDistance", 0.5);
        Put(writer, "FarPlaneDistance", 15.0);
        Put(writer, "LightTargetPosition", glm::vec3(0.0f, 1.3f, 0.6f));
    });
}

// A bar over a back picture, filled from the front picture.
struct MeterLook {
    int maxValue = 100;
    int layout = 1;
    glm::vec4 backColour = white;
    std::string backFile;
    std::string frontFile;
    // The bar has a place and size of its own besides those of its entity. Callers give the
    // entity's position again here, so moving a meter means changing both.
    glm::vec3 position{0.0f};
    glm::vec3 scale{1.0f};
};

// Turns the look into the keys of a "Meter" component. The look is captured by value, so a
// temporary built in the call is fine.
Component Meter(const MeterLook& look)
{
    return Named("Meter", [look](Writer& writer) {
        Put(writer, "MaxValue", look.maxValue);
        Put(writer, "RateOfChange", 0);
        Put(writer, "Mode", 2);
        Put(writer, "Layout", look.layout);
        Put(writer, "BackColour", look.backColour);
        Put(writer, "FrontColour", white);
        Put(writer, "BGTexPath", 1);
        Put(writer, "MeterTexPath", 1);
        Put(writer, "BackTexFile", look.backFile);
        Put(writer, "FrontTexFile", look.frontFile);
        Put(writer, "MeterPos", SixDecimals(look.position));
        Put(writer, "MeterScale", SixDecimals(look.scale));
        Put(writer, "Modifier", 0);
    });
}

// A panel that slides out by its tab, with a row of buttons; each button
// object is written by its list of key groups.
struct PopSliderLook {
    int mode = 0;
    int layout = 0;
    float panelRatio = 0.0f;
    float buttonRatio = 0.0f;
    float buttonsSpacing = 0.0f;
    float buttonsSize = 0.0f;
    glm::vec2 offset{0.0f};
    glm::vec2 targetDelta{0.0f};
    std::string tabFile;
    std::string panelFile;
    // One inner list per button. The groups in it all write into the same JSON object, so one
    // button can carry picture keys and text keys together, and two groups must not write the same
    // key.
    std::vector<std::vector<Keys>> buttons;
};

Component PopSlider(const PopSliderLook& look)
{
    return Named("PopSlider", [look](Writer& writer) {
        // Writes one button by running its groups in turn. The Frulet row, for instance, runs
        // ButtonKeys and then RowFontKeys into a single object.
        const auto keysOf = [](Writer& w, const std::vector<Keys>& groups) {
            for (const Keys& keys : groups) {
                keys(w);
            }
        };
        Put(writer, "PopupSpeed", 1.0);
        Put(writer, "Mode", look.mode);
        Put(writer, "Layout", look.layout);
        Put(writer, "PanelRatio", look.panelRatio);
        Put(writer, "PanelButtonRatio", look.buttonRatio);
        Put(writer, "ButtonsMargin", 0.015);
        Put(writer, "ButtonsSpacing", look.buttonsSpacing);
        Put(writer, "ButtonsSize", look.buttonsSize);
        Put(writer, "OffsetX", look.offset.x);
        Put(writer, "OffsetY", look.offset.y);
        Put(writer, "Display", true);
        Put(writer, "TargetDelta", look.targetDelta);
        // The panel is written in the form of two buttons, so that it can use the same helper:
        // first the tab, with the name "PopPanel", then the panel picture, with an empty name.
        const std::vector<std::vector<Keys>> panel = {{ButtonKeys("PopPanel", look.tabFile)},
                                                      {ButtonKeys("", look.panelFile)}};
        PutObjects(writer, "PopPanel", panel, keysOf);
        PutObjects(writer, "PanelButtons", look.buttons, keysOf);
    });
}

}  // namespace

// The camera's z is 6.5 while the pot stands at 0, so a larger z is nearer to the viewer. The
// depths in AddGameWorld follow from that: walls at 0.3, buildings at 0.55, work places at 0.9 and
// more, links at 0.95.
void AddGameCamera()
{
    Make("Camera", {Script("Camera"), Script("GameCameraScript"), Script("AudioListener")}, {0.0f, 3.0f, 6.5f});
}

// Puts the scripts that have no body of their own on two entities at the origin. The two audio
// sources are split the same way: the lose music and paper sound go with the pause scripts, the
// rest with the game's managers.
void AddGameManagers()
{
    Make("Game Manager",
         {Script("BuildingManager"), Script("FruletManager"), Script("TurnManager"), Script("ProgressionManager"),
          Script("DifficultyManager"), Script("CinematicScript"), Script("AudioManagerScript"),
          Script("GameLogicScript"),
          AudioSource({"bgm_level_1.ogg",     "bgm_level_2.ogg",
                       "bgm_level_3.ogg",     "bgm_level_4.ogg",
                       "bgm_win.ogg",         "click_v1.ogg",
                       "click_v2.ogg",        "hover_ui.ogg",
                       "destroy.ogg",         "fail.ogg",
                       "build_success.ogg",   "about_to_spawn.ogg",
                       "collapse.ogg",        "assign_success.ogg",
                       "assign_success2.ogg", "assign_success3.ogg",
                       "assign_success4.ogg", "assign_success5.ogg",
                       "kill0.ogg",           "kill2.ogg",
                       "kill3.ogg",           "Kill4.ogg",
                       "killall.ogg"},
                      false)},
         {0.0f, 0.0f, 0.0f});
    Make("Pause Manager",
         {Script("PlayerController"), Script("QuitConfirmationManager"), Script("HowToPlayManager"),
          Script("CreditsManager"), AudioSource({"bgm_lose.ogg", "paper.ogg"}, false)},
         {0.0f, 0.0f, 0.0f});
}

// Builds the pot, the navigation graph and everything that can stand in a room. The graph comes in
// three steps that can't be swapped: fill positions in node order, link the edges, then make the
// node entities from both. The markers further down read the same positions again.
void AddGameWorld()
{
    Make("BaseLight", {Light()}, {1.5f, 4.5f, 4.0f});
    Make("Fill Light", {Light()}, {0.0f, 1.3f, 3.5f});
    Make("Pot", {StaticModel("Pot\\SM_Pot.FBX"), Script("PotScript")}, {0.0f, 0.0f, 0.0f});
    // The painted world behind the pot (the menu's sky, hills and table), a
    // quad of the scene far enough back to fill the overview, the intro's
    // shots and the win's view of the tree.
    Make("Backdrop", {Texture("Texture3D", "Backdrop.dds", true)}, {0.0f, 1.4375f, -4.0f}, {20.0f, 15.625f, 1.0f});

    // Each kind of object that is gathered in a container has a number of its own: 0 infected
    // rooms, 1 spores, 2 big mushrooms, 3 rate icons, 4 walls, 5 markers, 6 vertical links and 7
    // horizontal links. A new kind needs a free number.
    for (int key = 1; key <= RoomGrid::roomCount; ++key) {
        Make(
            "Room Wall " + Room(key),
            {ModelComponent(
                 {{.file = "Pot\\SM_RoomWall.FBX", .animLoop = false, .customTextures = {{"Pot\\Pot_Room.DDS", 0, 0}}}},
                 false),
             Script("AddToContainerScript", "Container Number", 4)},
            {X(key), PotLayout::CentreY(key), 0.3f});
    }

    // The navigation graph: the surface nodes, then per room its site and three work places.
    std::vector<glm::vec3> positions = {{0.0f, 2.8f, 0.2f},   {-1.8f, 2.8f, 0.7f}, {-0.6f, 2.8f, 0.7f},
                                        {0.6f, 2.8f, 0.7f},   {1.8f, 2.8f, 0.7f},  {-1.5f, 2.8f, -0.4f},
                                        {-0.5f, 2.8f, -0.5f}, {0.5f, 2.8f, -0.5f}, {1.5f, 2.8f, -0.4f}};
    // Sized for all nodes at once, because link may name any id before its turn comes.
    std::vector<std::vector<int>> edges(PotLayout::nodeCount);
    // Stores the edge at both ends, so the graph can be walked either way. It doesn't look for an
    // existing edge, so each pair must be linked only once.
    auto link = [&](int a, int b) {
        edges[a].push_back(b);
        edges[b].push_back(a);
    };
    // Adds four positions per room, site first and then places 1 to 3. After the nine surface
    // positions, room 1 takes 9 to 12 and room 2 takes 13 to 16. SiteNode and WorkNode must give
    // these same numbers, or nodes and markers would land in other rooms.
    for (int key = 1; key <= RoomGrid::roomCount; ++key) {
        const float y = PotLayout::NodeY(key);
        positions.push_back({X(key), y, 0.75f});
        positions.push_back({X(key) - 0.3f, y, 0.9f});
        positions.push_back({X(key) + 0.3f, y, 0.9f});
        positions.push_back({X(key), y, 0.95f});
    }
    // The middle node reaches every other surface node directly.
    for (int n = 1; n < PotLayout::surfaceNodes; ++n) {
        link(0, n);
    }
    // Closes the ring around node 0: the front row 1 to 4, the back row 5 to 8, and the two ends
    // 1-5 and 4-8. Spokes to node 0 are left out, being linked above. Only the first pair is
    // typed; it sets the type for the rest.
    for (auto [a, b] : {std::pair{1, 2}, {2, 3}, {3, 4}, {5, 6}, {6, 7}, {7, 8}, {1, 5}, {4, 8}}) {
        link(a, b);
    }
    // Surface nodes 1 to 4 stand above the top floor's columns.
    for (int column = 1; column <= 4; ++column) {
        link(column, PotLayout::SiteNode(RoomGrid::Key(1, column)));
    }
    for (int key = 1; key <= RoomGrid::roomCount; ++key) {
        for (int place = 1; place <= 3; ++place) {
            link(PotLayout::SiteNode(key), PotLayout::WorkNode(key, place));
        }
        const auto neighbours = RoomGrid::Neighbours(key);
        // Looks only right and down. The left and upper neighbours have already made the same link
        // from their side, or will, so taking all four sides would store each edge twice.
        for (int side : {RoomGrid::Right, RoomGrid::Down}) {
            if (neighbours[side] != RoomGrid::noRoom) {
                link(PotLayout::SiteNode(key), PotLayout::SiteNode(neighbours[side]));
            }
        }
    }
    for (int id = 0; id < PotLayout::nodeCount; ++id) {
        // Gives each list a fixed rising order whatever order the links were made in. Node 5
        // collects 0, 6 and then 1, and is written as 0, 1, 6.
        std::sort(edges[id].begin(), edges[id].end());
        Make("Node " + std::to_string(id),
             {NodeComponent(id, positions[id], edges[id]), ModelComponent({{.file = "sphere.obj",
                                                                            .animLoop = false,
                                                                            .shader = 1,
                                                                            .modelPath = 0,
                                                                            .fileTextures = false,
                                                                            .color = {1.0f, 1.0f, 1.0f, 0.0f}}},
                                                                          false)},
             positions[id], glm::vec3(0.05f));
    }

    for (int key = 1; key <= RoomGrid::roomCount; ++key) {
        // One box per room, centred on the room, that tells which room is meant even when nothing
        // is built there. Its detection number is 1, while buildings use 2 and Frulets -999.
        Make("RoomTrigger_" + std::to_string(RoomGrid::Floor(key)) + "_" + std::to_string(RoomGrid::Column(key)),
             {BoxCollider(glm::vec3(0.0f), {0.58f, 0.34f, 0.45f}), Script("SimpleDetectScript", "Detection", 1)},
             {X(key), PotLayout::CentreY(key), 0.75f});
    }

    for (int key = 1; key <= RoomGrid::roomCount; ++key) {
        // Makes one building of each type for each room, all at the same spot, so that nothing has
        // to be created when the player builds. The code joins floor, column and type and serves
        // as both the entity's name and its "Building Key".
        for (int type = RoomGrid::Alcove; type <= RoomGrid::Hammock; ++type) {
            const int code = RoomGrid::Code(RoomGrid::Floor(key), RoomGrid::Column(key), type);
            std::vector<Component> components;
            switch (type) {
                case RoomGrid::Alcove:
                    components = {ModelComponent({{.file = "PeaceLily\\PeaceLilyAnim.FBX"},
                                                  {.file = "PeaceLily\\SM_PeaceLily.FBX", .animLoop = false}},
                                                 true)};
                    break;
                case RoomGrid::Farm:
                    components = {StaticModel("Farm\\SM_FarmPatch.FBX")};
                    break;
                case RoomGrid::Hospital:
                    // The order of files matters wherever a model has more than one: here opening
                    // comes before closing.
                    components = {ModelComponent({{.file = "Pitcher\\PitcherOpenAnim.FBX", .animLoop = false},
                                                  {.file = "Pitcher\\PitcherCloseAnim.FBX", .animLoop = false}},
                                                 true)};
                    break;
                case RoomGrid::Juicer:
                    components = {ModelComponent({{.file = "VenusFlytrap\\SM_VenusFlytrapShut.FBX", .animLoop = false},
                                                  {.file = "VenusFlytrap\\SM_VenusFlytrapBase.FBX", .animLoop = false}},
                                                 true)};
                    break;
                // Only the hammock is left for this case, as the loop ends at that type. A type
                // added to the range would get the hammock's model unless it has a case of its
                // own.
                default:
                    components = {
                        ModelComponent({{.file = "BuildingMelonLink\\SM_MelonHammock.FBX",
                                         .animLoop = false,
                                         .customTextures = {{"BuildingMelonLink\\MelonDeactivated.dds", 1, 0}}}},
                                       true)};
                    break;
            }
            components.push_back(Script("BuildingScript", "Building Key", code));
            components.push_back(Script("SimpleDetectScript", "Detection", 2));
            // The building's origin is on the room's floor, so the box is raised by 0.32 to cover
            // the body. The room triggers need no such offset, since they are placed at the room's
            // centre.
            components.push_back(BoxCollider({0.0f, 0.32f, 0.0f}, {0.5f, 0.3f, 0.25f}));
            if (type == RoomGrid::Alcove) {
                components.push_back(
                    Particles("LilySpore.dds", 12, 2, {0.3f, 0.05f, 0.2f}, {0.8f, 1.0f, 0.6f, 1.0f}, true));
            } else if (type == RoomGrid::Hospital) {
                components.push_back(Script("HospitalScript"));
            }
            Make("Building " + std::to_string(code), components, {X(key), PotLayout::BottomY(key), 0.55f});
        }
    }

    // Places run in the outer loop, so the markers are made as place 1 of all rooms, then place 2,
    // then place 3. With R rooms, the marker of place p and key k is number (p - 1) * R + k - 1,
    // counted from 0.
    for (int place = 1; place <= 3; ++place) {
        for (int key = 1; key <= RoomGrid::roomCount; ++key) {
            Make("Marker P" + std::to_string(place) + " K" + std::to_string(key),
                 {ModelComponent({{.file = "RoomMarker\\SM_RoomMarkerBaseClosed.FBX", .animLoop = false},
                                  {.file = "RoomMarker\\SM_RoomMarkerBaseOpen.FBX", .animLoop = false}},
                                 false),
                  Script("AddToContainerScript", "Container Number", 5), Script("HideOnInitScript")},
                 positions[static_cast<std::size_t>(PotLayout::WorkNode(key, place))]);
        }
    }
    // Built once and used by both kinds of link, so they look alike.
    const Component linkModel =
        ModelComponent({{.file = "AdjacencyLinks\\SM_VineLink.FBX",
                         .animLoop = false,
                         .customTextures = {{"AdjacencyLinks\\VineDeactivated.dds", 0, 0},
                                            {"AdjacencyLinks\\White.dds", 1, 0},
                                            {"AdjacencyLinks\\BerryCleaningDeactivated.dds", 2, 0}}}},
                       false);
    // A link stands between a room and the room below it or right of it.
    for (int key = 1; key <= RoomGrid::roomCount; ++key) {
        if (RoomGrid::Neighbours(key)[RoomGrid::Down] != RoomGrid::noRoom) {
            // The vine model lies flat, so it is turned a quarter circle about z, pi / 2 in
            // radians, to run from one floor to the next. The floor line of the upper room is the
            // border between the two.
            Make("Vertical Link " + std::to_string(key),
                 {linkModel, Script("AddToContainerScript", "Container Number", 6), Script("HideOnInitScript")},
                 {X(key), PotLayout::BottomY(key), 0.95f}, glm::vec3(1.0f),
                 {0.0f, 0.0f, std::numbers::pi_v<float> / 2.0f});
        }
    }
    for (int key = 1; key <= RoomGrid::roomCount; ++key) {
        const int right = RoomGrid::Neighbours(key)[RoomGrid::Right];
        if (right != RoomGrid::noRoom) {
            // Stands halfway between the two rooms: columns at -0.6 and 0.6 would give 0. Unlike
            // the vertical links, it is named by floor and column.
            Make("Horizontal Link F" + std::to_string(RoomGrid::Floor(key)) + "C" +
                     std::to_string(RoomGrid::Column(key)),
                 {linkModel, Script("AddToContainerScript", "Container Number", 7), Script("HideOnInitScript")},
                 {(X(key) + X(right)) / 2.0f, PotLayout::CentreY(key), 0.95f});
        }
    }
    for (int key = 1; key <= RoomGrid::roomCount; ++key) {
        Make("Infected " + Room(key),
             {StaticModel("InfectedRoom\\SM_InfectedRoom.FBX", false),
              Script("AddToContainerScript", "Container Number", 0)},
             {X(key), PotLayout::BottomY(key), 0.5f});
    }
    for (int key = 1; key <= RoomGrid::roomCount; ++key) {
        // Raised 0.1 above the floor and set in front of the infected room model, which is at 0.5.
        Make("Spores " + Room(key),
             {Particles("SporeParticle.dds", 0, 2, {0.5f, 0.05f, 0.3f}, {0.6f, 0.9f, 0.4f, 1.0f}, false),
              Script("AddToContainerScript", "Container Number", 1)},
             {X(key), PotLayout::BottomY(key) + 0.1f, 0.7f});
    }
    // Mushrooms, fairy circles and rocks stand on the floors below the first.
    const int firstBelow = RoomGrid::Key(2, 1);
    // Keys run floor by floor, so starting at the first key of floor 2 skips the whole top floor.
    // The loops for fairy circles and rocks rely on the same order.
    for (int key = firstBelow; key <= RoomGrid::roomCount; ++key) {
        Make(Room(key) + " Big Mushroom",
             {StaticModel("Mushroom\\SM_SkullshroomMain.FBX"),
              Particles("SporeParticle.dds", 10, 2, {0.3f, 0.05f, 0.2f}, {0.6f, 0.9f, 0.4f, 1.0f}, false),
              AudioSource({"mushmom.ogg"}, true), Script("AddToContainerScript", "Container Number", 2)},
             {X(key), PotLayout::BottomY(key), 0.6f});
    }
    // Fairy circles and rocks are made for each of these rooms at the very same place, and both
    // start hidden.
    for (int key = firstBelow; key <= RoomGrid::roomCount; ++key) {
        Make("Fairy Circle " + std::to_string(key),
             {StaticModel("FairyCircle\\SM_FairyCircle.FBX", false), Script("HideOnInitScript")},
             {X(key), PotLayout::BottomY(key), 0.75f});
    }
    for (int key = firstBelow; key <= RoomGrid::roomCount; ++key) {
        Make("Rock " + std::to_string(key), {StaticModel("Rock\\SM_Rock.FBX"), Script("HideOnInitScript")},
             {X(key), PotLayout::BottomY(key), 0.75f});
    }
    // A height of 50 parks an entity far above the pot, out of view, until something moves it. The
    // other markers, the Frulets and the left panel are parked the same way.
    Make("AssignTex3D", {Texture("Texture3D", "AssignMarker.dds", false), Script("Tex3DHandler")}, {0.0f, 50.0f, 0.0f},
         {0.18f, 0.18f, 1.0f});
    Make("BuildingTex3D", {Texture("Texture3D", "BuildMarker.dds", false), Script("Tex3DHandler")}, {0.0f, 50.0f, 0.0f},
         {0.18f, 0.18f, 1.0f});
    Make("HoverUI", {Texture("Texture3D", "HoverRoom.dds", false, 0.6f)}, {0.0f, 50.0f, 1.18f}, {1.15f, 0.68f, 1.0f});
}

void AddGameCinematic()
{
    Make("Tree", {StaticModel("Tree\\SM_Tree.FBX")}, {0.9f, 2.75f, -0.3f});
    Make("Leaves", {StaticModel("Tree\\SM_TreeLeaves.FBX")}, {0.9f, 4.1f, -0.3f});
    // Sets four sparkle sources in a square around the leaves. Odd numbers go to x 0.5 and even
    // ones to 1.3; 1 and 2 are at y 4.0, 3 and 4 at 4.4. So number 3 stands at 0.5, 4.4.
    for (int i = 1; i <= 4; ++i) {
        Make("Win Particle " + std::to_string(i),
             {Particles("WinSparkle.dds", 0, 2, {0.4f, 0.2f, 0.4f}, white, true, true)},
             {0.9f + (i % 2 == 0 ? 0.4f : -0.4f), 4.1f + (i > 2 ? 0.3f : -0.1f), -0.3f});
    }
    // This Frulet shows its growths from the start, unlike those of the pool, and has only the two
    // animations given here.
    Make("FruletCinematic", {FruletModel({"FrutletIdle", "FrutletDeath"}, true), AudioSource({"death.ogg"}, true)},
         {0.3f, 0.0f, 1.3f});
}

// Makes thirty Frulets up front: one by hand, which is saved as a prefab, and 29 copies read back
// from that file. Changing the first therefore changes them all.
void AddFruletPool()
{
    SceneManager* scenes = SceneManager::GetInstance();
    const Component model =
        FruletModel({"FrutletIdle", "FrutletWalk", "FrutletPlant", "FrutletBase", "FrutletWork", "FrutletWorkLily",
                     "FrutletDeath", "FrutletSpawn", "FrutletVenusIn", "FrutletPitcherIn", "FrutletPitcherIdle",
                     "FrutletPitcherOut", "FrutletMelonIn", "FrutletMelonIdle", "FrutletWin"},
                    false);
    EntityPtr first = Make(
        "Frulet",
        {model,
         AudioSource({"assign_success.ogg", "fail.ogg", "building.ogg", "spawn.ogg", "death.ogg", "footstep.ogg",
                      "heal.ogg", "poke.ogg", "poke2.ogg", "poke3.ogg", "poke4.ogg", "poke5.ogg", "grow_a_mushroom.ogg",
                      "sporeCleaning.ogg", "juicer.ogg", "healing.ogg", "footstep_v3.ogg", "hammock.ogg"},
                     true),
         Particles("BoostSparkle.dds", 8, 0, glm::vec3(0.1f), {1.0f, 1.0f, 0.6f, 1.0f}, true),
         Script("SimpleDetectScript", "Detection", -999),
         Named("SphereCollider",
               [](Writer& writer) {
                   Put(writer, "ColOffset", glm::vec3(0.0f, 0.12f, 0.0f));
                   Put(writer, "Radius", 0.14);
               }),
         Script("FruletScript")},
        {0.0f, 50.0f, 0.0f});
    first->SetPrefab(true);
    scenes->SavePrefab(first);
    // Has to be the place where SavePrefab has just written, made of the scene's name and the
    // entity's name. Renaming "Frulet" above means changing it here as well.
    const std::string prefab = ResourceManager::GetFolder(ResourceFolder::Prefabs) + scenes->sceneName + "/Frulet.json";
    // Starts at 1 because the first Frulet is already in the scene.
    for (int i = 1; i < 30; ++i) {
        scenes->CreateEntityFromJSON(prefab, "")->GetComponent<Transform>()->position = {0.0f, 50.0f, 0.0f};
    }
}

// Lays out the screen elements. Positions are the centres of the elements and y grows upwards, so
// a spot inside a picture has to be turned into an offset from the picture's middle.
void AddGameHud()
{
    // The meter lies in the frame's slot (x 110 to 530 and y 40 to 86 of its
    // 640 x 128 picture): its back fills the slot, the bar a little inside.
    constexpr float frameX = 0.0f, frameY = 0.44f, frameW = 0.4f, frameH = 0.08f;
    // The slot's middle is at pixel 320 of 640, which is 0.5 of the width, so the offset is 0 and
    // slotX equals frameX.
    constexpr float slotX = frameX + frameW * ((110.0f + 530.0f) / 2.0f / 640.0f - 0.5f);
    // Pixels count downwards and the screen upwards, so the fraction is taken from 0.5. The slot's
    // middle is at pixel 63 of 128, which gives 0.44 + 0.08 * 0.0078 = 0.440625.
    constexpr float slotY = frameY + frameH * (0.5f - (40.0f + 86.0f) / 2.0f / 128.0f);
    // Comes to 0.2625 wide and 0.02875 high. The bar takes off 0.006 and 0.008, leaving 0.2565 by
    // 0.02075, so a thin edge of the back shows around it.
    constexpr float slotW = frameW * 420.0f / 640.0f, slotH = frameH * 46.0f / 128.0f;
    MakeUI("Meter Background", {Texture("Texture2D", "MeterFrame.dds", true)}, frameX, frameY, frameW, frameH);
    MakeUI("MeterBar",
           {Meter({.maxValue = 20,
                   .layout = 2,
                   .backFile = "MeterBack.dds",
                   .frontFile = "MeterFill.dds",
                   .position = {slotX, slotY, 0.0f},
                   .scale = {slotW - 0.006f, slotH - 0.008f, 1.0f}}),
            // Hover only: the button shares the meter's back quad, so it
            // keeps the back's colour and never draws the quad itself.
            Named("Button",
                  [](Writer& writer) {
                      Put(writer, "Default Color", white);
                      Put(writer, "Hovered Color", white);
                      Put(writer, "Pressed Color", white);
                      Put(writer, "Button Event ID", "");
                      Put(writer, "TexPath", 1);
                      Put(writer, "TexFile", "");
                  })},
           slotX, slotY, slotW, slotH);
    // The three floor marks over the bar; the turn manager puts them at the
    // thresholds of the chosen tuning.
    for (int i = 1; i <= 3; ++i) {
        // All three start at the middle of the slot, and are a little taller than it, 0.04075
        // against 0.02875, so that they stick out above and below the bar.
        MakeUI("Meter Mark " + std::to_string(i), {Texture("Texture2D", "MeterMark.dds", false)}, slotX, slotY, 0.008f,
               slotH + 0.012f);
    }
    for (int i = 0; i < 5; ++i) {
        // The five icons share one spot, so only one should be shown at a time. The number in the
        // name is also the number of the picture.
        MakeUI("Rate Icon " + std::to_string(i),
               {Texture("Texture2D", "RateIcon" + std::to_string(i) + ".dds", false),
                Script("AddToContainerScript", "Container Number", 3)},
               0.22f, 0.44f, 0.028f, 0.05f);
    }
    MakeUI("SpawnBubble", {Texture("Texture2D", "SpawnBubble.dds", true)}, 0.43f, 0.34f, 0.09f, 0.16f);
    // The back colour has zero alpha, so the bubble picture made just before shows through where
    // the meter isn't filled.
    MakeUI("SpawnMeter",
           {Meter({.maxValue = 100,
                   .layout = 1,
                   .backColour = glm::vec4(0.0f),
                   .backFile = "White.dds",
                   .frontFile = "SpawnFill.dds",
                   .position = {0.43f, 0.34f, 0.0f},
                   .scale = {0.05f, 0.1f, 1.0f}})},
           0.43f, 0.34f, 0.05f, 0.1f);
    // Both texts start empty and are filled in while the game runs.
    MakeUI("Infection Text", {Text("", false, 0.4f)}, -0.45f, 0.38f, 1.0f, 1.0f);
    MakeUI("Spawn Text", {Text("", false, 0.4f)}, -0.45f, 0.34f, 1.0f, 1.0f);
    MakeUI("Delete B Button", {ButtonOf("Delete Building", "BtnDelete.dds")}, 0.4f, -0.05f, 0.06f, 0.1f);

    // A row of the Frulet panel is 0.85 x 0.2 x 0.9 - 0.015 wide and a quarter
    // of that high; the name starts right of the Frulet picture.
    const glm::vec4 rowText{0.2f, 0.12f, 0.05f, 1.0f};
    // Comes to 0.153 - 0.015 = 0.138, with a height of 0.0345. The factors repeat the panelRatio,
    // the panel's width and the buttonsSize given below, so changing one of those means changing
    // it here too.
    const float rowWidth = 0.85f * 0.2f * 0.9f - 0.015f;
    MakeUI("PopSliderLeft",
           {PopSlider(
                {.mode = 1,
                 .layout = 1,
                 .panelRatio = 0.85f,
                 .buttonRatio = 0.25f,
                 .buttonsSpacing = 0.01f,
                 .buttonsSize = 0.9f,
                 .offset = {0.0f, -0.06f},
                 .targetDelta = {-0.17f, 0.0f},
                 .tabFile = "PanelLeftTab.dds",
                 .panelFile = "PanelLeft.dds",
                 .buttons = {{ButtonKeys("LeftPanel1", "FrutletListSet.dds"),
                              RowFontKeys("Frulet", rowText, rowWidth, rowWidth * 0.25f, 0.45f, -0.036f, -0.008f)}}}),
            AudioSource({"click_v1.ogg", "open_page.ogg", "close_page.ogg"}, false)},
           -0.33f, 0.05f + 50.0f, 0.2f, 0.75f);
    std::vector<std::vector<Keys>> buildButtons;
    const char* pictures[5] = {"BuildAlcove.dds", "BuildFarm.dds", "BuildHospital.dds", "BuildJuicer.dds",
                               "BuildHammock.dds"};
    // The type is also the index into pictures, so the array must follow the order of the types,
    // starting from 0. The names count from 1, which makes the Alcove "BottomPanel1" and the
    // Hammock "BottomPanel5".
    for (int type = RoomGrid::Alcove; type <= RoomGrid::Hammock; ++type) {
        // The pictures carry their names; all but the first start dimmed.
        buildButtons.push_back({ButtonKeys("BottomPanel" + std::to_string(type + 1), pictures[type],
                                           type == RoomGrid::Alcove ? 1.0f : 0.35f),
                                FontKeys("", true, 0.3f, rowText)});
    }
    // The build buttons stand in the lower part of the panel, under the
    // "Grow a room:" label painted in its top-left corner.
    MakeUI("PopSliderBottom",
           {PopSlider({.mode = 0,
                       .layout = 0,
                       .panelRatio = 0.8f,
                       .buttonRatio = 0.5625f,
                       .buttonsSpacing = 0.015f,
                       .buttonsSize = 0.72f,
                       .offset = {-0.02f, 0.0f},
                       .targetDelta = {0.0f, 0.2f},
                       .tabFile = "PanelBottomTab.dds",
                       .panelFile = "PanelBottom.dds",
                       .buttons = buildButtons})},
           0.0f, -0.5f, 0.6f, 0.25f);
}

// The intro's letterbox bars, over the game screen; they slide out as the
// intro ends.
void AddCinemaBars()
{
    // Each bar is 0.2 high and centred on the screen's edge, so half of it lies outside and 0.1
    // covers the picture.
    MakeUI("CineTop", {Texture("Texture2D", "CineBar.dds", true)}, 0.0f, 0.5f, 1.0f, 0.2f);
    MakeUI("CineBottom", {Texture("Texture2D", "CineBar.dds", true)}, 0.0f, -0.5f, 1.0f, 0.2f);
}

// Starts from an empty scene and ends with the saved level and its info files. It works on the one
// shared SceneManager, so whatever scene was loaded before is gone afterwards.
void BuildGameScene()
{
    SceneManager* scenes = SceneManager::GetInstance();
    scenes->ClearScene();
    scenes->scenePath = ResourceManager::GetFolder(ResourceFolder::Levels) + "sceneGamenew.json";
    // Must be set before AddFruletPool, which builds the prefab's path from it.
    scenes->sceneName = "sceneGamenew";
    AddGameCamera();
    AddGameManagers();
    AddGameWorld();
    AddGameCinematic();
    AddFruletPool();
    AddGameHud();
    AddCinemaBars();
    AddGameScreens();
    // An incomplete save stops the run here, before the info files are written, so they don't
    // appear beside a broken scene.
    if (!scenes->SaveScene(scenes->scenePath)) {
        throw std::runtime_error("the game scene was not saved completely");
    }
    WriteGameInfoFiles();
}

}  // namespace SceneGen
