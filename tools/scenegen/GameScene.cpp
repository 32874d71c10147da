#include "GameScene.h"

#include <algorithm>
#include <numbers>
#include <stdexcept>
#include <string>

#include "SceneBuilder.h"
#include "core/ResourceManager.h"
#include "scene/SceneManager.h"
#include "scene/Transform.h"

using namespace Vantric;

namespace SceneGen {

namespace {

constexpr float columnX[4] = {-1.8f, -0.6f, 0.6f, 1.8f};
constexpr float roomCentreY[4] = {2.35f, 1.645f, 0.94f, 0.235f};
constexpr float floorBottomY[4] = {2.0f, 1.3f, 0.6f, -0.1f};
constexpr float nodeY[4] = {2.06f, 1.36f, 0.66f, -0.04f};

int FloorOf(int key) { return (key - 1) / 4 + 1; }
int ColumnOf(int key) { return (key - 1) % 4 + 1; }
float X(int key) { return columnX[ColumnOf(key) - 1]; }
std::string Room(int key) { return "F" + std::to_string(FloorOf(key)) + "R" + std::to_string(ColumnOf(key)); }

constexpr const char* fruletAnimations[15] = {
    "FrutletIdle", "FrutletWalk", "FrutletPlant", "FrutletBase", "FrutletWork", "FrutletWorkLily", "FrutletDeath",
    "FrutletSpawn", "FrutletVenusIn", "FrutletPitcherIn", "FrutletPitcherIdle", "FrutletPitcherOut", "FrutletMelonIn",
    "FrutletMelonIdle", "FrutletWin"};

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

std::string FruletTextures()
{
    const std::string folder = "FrutletUnwrapped\\";
    return "[" + CustomTexture(folder + "FrutletTexture1.DDS", 0, 0) + "," +
           CustomTexture(folder + "FrutletTexture1.DDS", 7, 0) + "," + CustomTexture(folder + "FrutletFace1.dds", 8, 0) +
           "," + CustomTexture(folder + "FrutletGlow.dds", 0, 4, false) + "," +
           CustomTexture(folder + "FrutletGlow.dds", 7, 4, false) + "," +
           CustomTexture(folder + "FrutletGlow.dds", 8, 4, false) + "]";
}

std::string FruletModel(std::initializer_list<const char*> animations, bool growthsShown)
{
    const std::string growth = growthsShown ? "true" : "false";
    const std::string settings = "[{\"DrawOnStartup\":true},{\"DrawOnStartup\":" + growth + "},{\"DrawOnStartup\":" +
                                 growth + "},{\"DrawOnStartup\":" + growth +
                                 "},{\"DrawOnStartup\":true},{\"DrawOnStartup\":true},{\"DrawOnStartup\":true},"
                                 "{\"DrawOnStartup\":true},{\"DrawOnStartup\":true}]";
    std::vector<ModelFile> files;
    for (const char* animation : animations) {
        files.push_back({.file = std::string("FrutletUnwrapped\\") + animation + ".FBX",
                         .animLoop = Loops(animation),
                         .customTextures = FruletTextures(),
                         .meshSettings = settings});
    }
    return ModelComponent(files, true);
}

std::string StaticModel(const std::string& file, bool castShadow = true)
{
    return ModelComponent({{.file = file, .animLoop = false}}, castShadow);
}

std::string NodeComponent(int id, glm::vec3 p, const std::vector<int>& edges)
{
    std::string list;
    for (int other : edges) {
        list += (list.empty() ? "" : ",") + std::string("{\"Other\":") + std::to_string(other) + "}";
    }
    return "{\"Name\":\"Node\",\"ID\":" + std::to_string(id) + ",\"Position\":[" + std::to_string(p.x) + "," +
           std::to_string(p.y) + "," + std::to_string(p.z) + "],\"Edges\":[" + list + "]}";
}

}  // namespace

void AddGameCamera()
{
    Make("Camera", {Script("Camera"), Script("GameCameraScript"), Script("AudioListener")}, {0.0f, 3.0f, 6.5f});
}

void AddGameManagers()
{
    Make("Game Manager",
         {Script("BuildingManager"), Script("FruletManager"), Script("TurnManager"), Script("ProgressionManager"),
          Script("DifficultyManager"), Script("CinematicScript"), Script("AudioManagerScript"),
          Script("GameLogicScript"),
          AudioSource({"bgm_level_1.ogg", "bgm_level_2.ogg", "bgm_level_3.ogg", "bgm_level_4.ogg", "bgm_win.ogg",
                       "click_v1.ogg", "click_v2.ogg", "hover_ui.ogg", "destroy.ogg", "fail.ogg", "build_success.ogg",
                       "about_to_spawn.ogg", "collapse.ogg", "assign_success.ogg", "assign_success2.ogg",
                       "assign_success3.ogg", "assign_success4.ogg", "assign_success5.ogg", "kill0.ogg", "kill2.ogg",
                       "kill3.ogg", "Kill4.ogg", "killall.ogg"},
                      false)},
         {0.0f, 0.0f, 0.0f});
    Make("Pause Manager",
         {Script("PlayerController"), Script("QuitConfirmationManager"), Script("HowToPlayManager"),
          Script("CreditsManager"), AudioSource({"bgm_lose.ogg", "paper.ogg"}, false)},
         {0.0f, 0.0f, 0.0f});
}

void AddGameWorld()
{
    const std::string light = "{\"Name\":\"Light\",\"Ambient\":[0.35,0.35,0.35],\"Diffuse\":[0.9,0.85,0.8],"
                              "\"Specular\":[0.3,0.3,0.3],\"OverallLightIntensity\":1.0,\"NearPlaneDistance\":0.5,"
                              "\"FarPlaneDistance\":15.0,\"LightTargetPosition\":[0,1.3,0.6]}";
    Make("BaseLight", {light}, {1.5f, 4.5f, 4.0f});
    Make("Fill Light", {light}, {0.0f, 1.3f, 3.5f});
    Make("Pot", {StaticModel("Pot\\SM_Pot.FBX"), Script("PotScript")}, {0.0f, 0.0f, 0.0f});
    // The painted world behind the pot (the menu's sky, hills and table), a
    // quad of the scene far enough back to fill the overview, the intro's
    // shots and the win's view of the tree.
    Make("Backdrop", {Texture("Texture3D", "Backdrop.dds", true)}, {0.0f, 1.4375f, -4.0f}, {20.0f, 15.625f, 1.0f});

    for (int key = 1; key <= 16; ++key) {
        Make("Room Wall " + Room(key),
             {ModelComponent({{.file = "Pot\\SM_RoomWall.FBX", .animLoop = false,
                               .customTextures = "[" + CustomTexture("Pot\\Pot_Room.DDS", 0, 0) + "]"}},
                             false),
              Script("AddToContainerScript", "Container Number", 4)},
             {X(key), roomCentreY[FloorOf(key) - 1], 0.3f});
    }

    // The navigation graph: 9 surface nodes, then per room its site and three work places.
    std::vector<glm::vec3> positions = {{0.0f, 2.8f, 0.2f},   {-1.8f, 2.8f, 0.7f},  {-0.6f, 2.8f, 0.7f},
                                        {0.6f, 2.8f, 0.7f},   {1.8f, 2.8f, 0.7f},   {-1.5f, 2.8f, -0.4f},
                                        {-0.5f, 2.8f, -0.5f}, {0.5f, 2.8f, -0.5f},  {1.5f, 2.8f, -0.4f}};
    std::vector<std::vector<int>> edges(73);
    auto link = [&](int a, int b) {
        edges[a].push_back(b);
        edges[b].push_back(a);
    };
    for (int key = 1; key <= 16; ++key) {
        const float y = nodeY[FloorOf(key) - 1];
        positions.push_back({X(key), y, 0.75f});
        positions.push_back({X(key) - 0.3f, y, 0.9f});
        positions.push_back({X(key) + 0.3f, y, 0.9f});
        positions.push_back({X(key), y, 0.95f});
    }
    for (int n = 1; n <= 8; ++n) {
        link(0, n);
    }
    for (auto [a, b] : {std::pair{1, 2}, {2, 3}, {3, 4}, {5, 6}, {6, 7}, {7, 8}, {1, 5}, {4, 8}}) {
        link(a, b);
    }
    auto site = [](int key) { return 5 + 4 * key; };
    for (int column = 1; column <= 4; ++column) {
        link(column, site(column));
    }
    for (int key = 1; key <= 16; ++key) {
        for (int place = 1; place <= 3; ++place) {
            link(site(key), site(key) + place);
        }
        if (key % 4 != 0) {
            link(site(key), site(key + 1));
        }
        if (key <= 12) {
            link(site(key), site(key + 4));
        }
    }
    for (int id = 0; id < 73; ++id) {
        std::sort(edges[id].begin(), edges[id].end());
        Make("Node " + std::to_string(id),
             {NodeComponent(id, positions[id], edges[id]),
              ModelComponent({{.file = "sphere.obj", .animLoop = false, .shader = 1, .modelPath = 0,
                               .fileTextures = false, .color = "[1,1,1,0]"}},
                             false)},
             positions[id], glm::vec3(0.05f));
    }

    for (int key = 1; key <= 16; ++key) {
        Make("RoomTrigger_" + std::to_string(FloorOf(key)) + "_" + std::to_string(ColumnOf(key)),
             {"{\"Name\":\"BoxCollider\",\"ColOffset\":[0,0,0],\"Half Extents\":[0.58,0.34,0.45]}",
              Script("SimpleDetectScript", "Detection", 1)},
             {X(key), roomCentreY[FloorOf(key) - 1], 0.75f});
    }

    for (int key = 1; key <= 16; ++key) {
        for (int type = 0; type < 5; ++type) {
            const int code = FloorOf(key) * 100 + ColumnOf(key) * 10 + type;
            std::string model;
            std::string extra;
            switch (type) {
            case 0:
                model = ModelComponent({{.file = "PeaceLily\\PeaceLilyAnim.FBX"},
                                        {.file = "PeaceLily\\SM_PeaceLily.FBX", .animLoop = false}},
                                       true);
                extra = Particles("LilySpore.dds", 12, 2, "[0.3,0.05,0.2]", "[0.8,1,0.6,1]", true);
                break;
            case 1:
                model = StaticModel("Farm\\SM_FarmPatch.FBX");
                break;
            case 2:
                model = ModelComponent({{.file = "Pitcher\\PitcherOpenAnim.FBX", .animLoop = false},
                                        {.file = "Pitcher\\PitcherCloseAnim.FBX", .animLoop = false}},
                                       true);
                extra = Script("HospitalScript");
                break;
            case 3:
                model = ModelComponent({{.file = "VenusFlytrap\\SM_VenusFlytrapShut.FBX", .animLoop = false},
                                        {.file = "VenusFlytrap\\SM_VenusFlytrapBase.FBX", .animLoop = false}},
                                       true);
                break;
            default:
                model = ModelComponent(
                    {{.file = "BuildingMelonLink\\SM_MelonHammock.FBX", .animLoop = false,
                      .customTextures = "[" + CustomTexture("BuildingMelonLink\\MelonDeactivated.dds", 1, 0) + "]"}},
                    true);
                break;
            }
            const std::string collider = "{\"Name\":\"BoxCollider\",\"ColOffset\":[0,0.32,0],\"Half Extents\":[0.5,0.3,0.25]}";
            const glm::vec3 at{X(key), floorBottomY[FloorOf(key) - 1], 0.55f};
            const std::string name = "Building " + std::to_string(code);
            if (extra.empty()) {
                Make(name, {model, Script("BuildingScript", "Building Key", code), Script("SimpleDetectScript", "Detection", 2), collider}, at);
            } else {
                Make(name, {model, Script("BuildingScript", "Building Key", code), Script("SimpleDetectScript", "Detection", 2), collider, extra}, at);
            }
        }
    }

    for (int place = 1; place <= 3; ++place) {
        for (int key = 1; key <= 16; ++key) {
            Make("Marker P" + std::to_string(place) + " K" + std::to_string(key),
                 {ModelComponent({{.file = "RoomMarker\\SM_RoomMarkerBaseClosed.FBX", .animLoop = false},
                                  {.file = "RoomMarker\\SM_RoomMarkerBaseOpen.FBX", .animLoop = false}},
                                 false),
                  Script("AddToContainerScript", "Container Number", 5), Script("HideOnInitScript")},
                 positions[static_cast<std::size_t>(site(key) + place)]);
        }
    }
    const std::string linkTextures =
        "[" + CustomTexture("AdjacencyLinks\\VineDeactivated.dds", 0, 0) + "," +
        CustomTexture("AdjacencyLinks\\White.dds", 1, 0) + "," +
        CustomTexture("AdjacencyLinks\\BerryCleaningDeactivated.dds", 2, 0) + "]";
    const std::string linkModel =
        ModelComponent({{.file = "AdjacencyLinks\\SM_VineLink.FBX", .animLoop = false, .customTextures = linkTextures}}, false);
    for (int key = 1; key <= 12; ++key) {
        Make("Vertical Link " + std::to_string(key),
             {linkModel, Script("AddToContainerScript", "Container Number", 6), Script("HideOnInitScript")},
             {X(key), floorBottomY[FloorOf(key) - 1], 0.95f}, glm::vec3(1.0f),
             {0.0f, 0.0f, std::numbers::pi_v<float> / 2.0f});
    }
    for (int floor = 1; floor <= 4; ++floor) {
        for (int column = 1; column <= 3; ++column) {
            Make("Horizontal Link F" + std::to_string(floor) + "C" + std::to_string(column),
                 {linkModel, Script("AddToContainerScript", "Container Number", 7), Script("HideOnInitScript")},
                 {-1.2f + 1.2f * static_cast<float>(column - 1), roomCentreY[floor - 1], 0.95f});
        }
    }
    for (int key = 1; key <= 16; ++key) {
        Make("Infected " + Room(key),
             {StaticModel("InfectedRoom\\SM_InfectedRoom.FBX", false), Script("AddToContainerScript", "Container Number", 0)},
             {X(key), floorBottomY[FloorOf(key) - 1], 0.5f});
    }
    for (int key = 1; key <= 16; ++key) {
        Make("Spores " + Room(key),
             {Particles("SporeParticle.dds", 0, 2, "[0.5,0.05,0.3]", "[0.6,0.9,0.4,1]", false),
              Script("AddToContainerScript", "Container Number", 1)},
             {X(key), floorBottomY[FloorOf(key) - 1] + 0.1f, 0.7f});
    }
    for (int key = 5; key <= 16; ++key) {
        Make(Room(key) + " Big Mushroom",
             {StaticModel("Mushroom\\SM_SkullshroomMain.FBX"),
              Particles("SporeParticle.dds", 10, 2, "[0.3,0.05,0.2]", "[0.6,0.9,0.4,1]", false),
              AudioSource({"mushmom.ogg"}, true), Script("AddToContainerScript", "Container Number", 2)},
             {X(key), floorBottomY[FloorOf(key) - 1], 0.6f});
    }
    for (int key = 5; key <= 16; ++key) {
        Make("Fairy Circle " + std::to_string(key), {StaticModel("FairyCircle\\SM_FairyCircle.FBX", false), Script("HideOnInitScript")},
             {X(key), floorBottomY[FloorOf(key) - 1], 0.75f});
    }
    for (int key = 5; key <= 16; ++key) {
        Make("Rock " + std::to_string(key), {StaticModel("Rock\\SM_Rock.FBX"), Script("HideOnInitScript")},
             {X(key), floorBottomY[FloorOf(key) - 1], 0.75f});
    }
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
    for (int i = 1; i <= 4; ++i) {
        Make("Win Particle " + std::to_string(i),
             {Particles("WinSparkle.dds", 0, 2, "[0.4,0.2,0.4]", "[1,1,1,1]", true, true)},
             {0.9f + (i % 2 == 0 ? 0.4f : -0.4f), 4.1f + (i > 2 ? 0.3f : -0.1f), -0.3f});
    }
    Make("FruletCinematic", {FruletModel({"FrutletIdle", "FrutletDeath"}, true), AudioSource({"death.ogg"}, true)},
         {0.3f, 0.0f, 1.3f});
}

void AddFruletPool()
{
    SceneManager* scenes = SceneManager::GetInstance();
    std::vector<ModelFile> files;
    const std::string model = FruletModel({"FrutletIdle", "FrutletWalk", "FrutletPlant", "FrutletBase", "FrutletWork",
                                           "FrutletWorkLily", "FrutletDeath", "FrutletSpawn", "FrutletVenusIn",
                                           "FrutletPitcherIn", "FrutletPitcherIdle", "FrutletPitcherOut",
                                           "FrutletMelonIn", "FrutletMelonIdle", "FrutletWin"},
                                          false);
    EntityPtr first = Make("Frulet",
                           {model,
                            AudioSource({"assign_success.ogg", "fail.ogg", "building.ogg", "spawn.ogg", "death.ogg",
                                         "footstep.ogg", "heal.ogg", "poke.ogg", "poke2.ogg", "poke3.ogg", "poke4.ogg",
                                         "poke5.ogg", "grow_a_mushroom.ogg", "sporeCleaning.ogg", "juicer.ogg",
                                         "healing.ogg", "footstep_v3.ogg", "hammock.ogg"},
                                        true),
                            Particles("BoostSparkle.dds", 8, 0, "[0.1,0.1,0.1]", "[1,1,0.6,1]", true),
                            Script("SimpleDetectScript", "Detection", -999),
                            "{\"Name\":\"SphereCollider\",\"ColOffset\":[0,0.12,0],\"Radius\":0.14}",
                            Script("FruletScript")},
                           {0.0f, 50.0f, 0.0f});
    first->SetPrefab(true);
    scenes->SavePrefab(first);
    const std::string prefab = ResourceManager::GetFolder(12) + scenes->sceneName + "/Frulet.json";
    for (int i = 1; i < 30; ++i) {
        scenes->CreateEntityFromJSON(prefab, "")->GetComponent<Transform>()->position = {0.0f, 50.0f, 0.0f};
    }
}

void AddGameHud()
{
    // The meter lies in the frame's slot (x 110 to 530 and y 40 to 86 of its
    // 640 x 128 picture): its back fills the slot, the bar a little inside.
    constexpr float frameX = 0.0f, frameY = 0.44f, frameW = 0.4f, frameH = 0.08f;
    constexpr float slotX = frameX + frameW * ((110.0f + 530.0f) / 2.0f / 640.0f - 0.5f);
    constexpr float slotY = frameY + frameH * (0.5f - (40.0f + 86.0f) / 2.0f / 128.0f);
    constexpr float slotW = frameW * 420.0f / 640.0f, slotH = frameH * 46.0f / 128.0f;
    const std::string meterPlace = "\"MeterPos\":[" + std::to_string(slotX) + "," + std::to_string(slotY) +
                                   ",0],\"MeterScale\":[" + std::to_string(slotW - 0.006f) + "," +
                                   std::to_string(slotH - 0.008f) + ",1]";
    MakeUI("Meter Background", {Texture("Texture2D", "MeterFrame.dds", true)}, frameX, frameY, frameW, frameH);
    MakeUI("MeterBar",
           {"{\"Name\":\"Meter\",\"MaxValue\":20,\"RateOfChange\":0,\"Mode\":2,\"Layout\":2,"
            "\"BackColour\":[1,1,1,1],\"FrontColour\":[1,1,1,1],\"BGTexPath\":1,\"MeterTexPath\":1,"
            "\"BackTexFile\":\"MeterBack.dds\",\"FrontTexFile\":\"MeterFill.dds\"," +
                meterPlace + ",\"Modifier\":0}",
            // Hover only: the button shares the meter's back quad, so it
            // keeps the back's colour and never draws the quad itself.
            "{\"Name\":\"Button\",\"Default Color\":[1,1,1,1],\"Hovered Color\":[1,1,1,1],"
            "\"Pressed Color\":[1,1,1,1],\"Button Event ID\":\"\",\"TexPath\":1,\"TexFile\":\"\"}"},
           slotX, slotY, slotW, slotH);
    // The three floor marks over the bar; the turn manager puts them at the
    // thresholds of the chosen tuning.
    for (int i = 1; i <= 3; ++i) {
        MakeUI("Meter Mark " + std::to_string(i), {Texture("Texture2D", "MeterMark.dds", false)}, slotX, slotY,
               0.008f, slotH + 0.012f);
    }
    for (int i = 0; i < 5; ++i) {
        MakeUI("Rate Icon " + std::to_string(i),
               {Texture("Texture2D", "RateIcon" + std::to_string(i) + ".dds", false),
                Script("AddToContainerScript", "Container Number", 3)},
               0.22f, 0.44f, 0.028f, 0.05f);
    }
    MakeUI("SpawnBubble", {Texture("Texture2D", "SpawnBubble.dds", true)}, 0.43f, 0.34f, 0.09f, 0.16f);
    MakeUI("SpawnMeter",
           {"{\"Name\":\"Meter\",\"MaxValue\":100,\"RateOfChange\":0,\"Mode\":2,\"Layout\":1,"
            "\"BackColour\":[0,0,0,0],\"FrontColour\":[1,1,1,1],\"BGTexPath\":1,\"MeterTexPath\":1,"
            "\"BackTexFile\":\"White.dds\",\"FrontTexFile\":\"SpawnFill.dds\",\"MeterPos\":[0.43,0.34,0],"
            "\"MeterScale\":[0.05,0.1,1],\"Modifier\":0}"},
           0.43f, 0.34f, 0.05f, 0.1f);
    MakeUI("Infection Text", {"{\"Name\":\"Font\"," + FontKeys("", false, 0.4f) + "}"}, -0.45f, 0.38f, 1.0f, 1.0f);
    MakeUI("Spawn Text", {"{\"Name\":\"Font\"," + FontKeys("", false, 0.4f) + "}"}, -0.45f, 0.34f, 1.0f, 1.0f);
    MakeUI("Delete B Button", {"{\"Name\":\"Button\"," + ButtonKeys("Delete Building", "BtnDelete.dds") + "}"}, 0.4f,
           -0.05f, 0.06f, 0.1f);

    // A row of the Frulet panel is 0.85 x 0.2 x 0.9 - 0.015 wide and a quarter
    // of that high; the name starts right of the Frulet picture.
    const float rowWidth = 0.85f * 0.2f * 0.9f - 0.015f;
    const std::string leftRow = "{" + ButtonKeys("LeftPanel1", "FrutletListSet.dds") + "," +
                                RowFontKeys("Frulet", "[0.2,0.12,0.05,1]", rowWidth, rowWidth * 0.25f, 0.45f,
                                            -0.036f, -0.008f) +
                                "}";
    MakeUI("PopSliderLeft",
           {"{\"Name\":\"PopSlider\",\"PopupSpeed\":1.0,\"Mode\":1,\"Layout\":1,\"PanelRatio\":0.85,"
            "\"PanelButtonRatio\":0.25,\"ButtonsMargin\":0.015,\"ButtonsSpacing\":0.01,\"ButtonsSize\":0.9,"
            "\"OffsetX\":0,\"OffsetY\":-0.06,\"Display\":true,\"TargetDelta\":[-0.17,0],\"PopPanel\":[{" +
                ButtonKeys("PopPanel", "PanelLeftTab.dds") + "},{" + ButtonKeys("", "PanelLeft.dds") +
                "}],\"PanelButtons\":[" + leftRow + "]}",
            AudioSource({"click_v1.ogg", "open_page.ogg", "close_page.ogg"}, false)},
           -0.33f, 0.05f + 50.0f, 0.2f, 0.75f);
    std::string rows;
    const char* pictures[5] = {"BuildAlcove.dds", "BuildFarm.dds", "BuildHospital.dds", "BuildJuicer.dds", "BuildHammock.dds"};
    for (int i = 0; i < 5; ++i) {
        rows += (i == 0 ? "" : ",") + std::string("{") +
                ButtonKeys("BottomPanel" + std::to_string(i + 1), pictures[i], i == 0 ? 1.0f : 0.35f) + "," +
                FontKeys("", true, 0.3f, "[0.2,0.12,0.05,1]") + "}";  // the pictures carry their names
    }
    // The build buttons stand in the lower part of the panel, under the
    // "Grow a room:" label painted in its top-left corner.
    MakeUI("PopSliderBottom",
           {"{\"Name\":\"PopSlider\",\"PopupSpeed\":1.0,\"Mode\":0,\"Layout\":0,\"PanelRatio\":0.8,"
            "\"PanelButtonRatio\":0.5625,\"ButtonsMargin\":0.015,\"ButtonsSpacing\":0.015,\"ButtonsSize\":0.72,"
            "\"OffsetX\":-0.02,\"OffsetY\":0,\"Display\":true,\"TargetDelta\":[0,0.2],\"PopPanel\":[{" +
            ButtonKeys("PopPanel", "PanelBottomTab.dds") + "},{" + ButtonKeys("", "PanelBottom.dds") +
            "}],\"PanelButtons\":[" + rows + "]}"},
           0.0f, -0.5f, 0.6f, 0.25f);
}

// The intro's letterbox bars, over the game screen; they slide out as the
// intro ends.
void AddCinemaBars()
{
    MakeUI("CineTop", {Texture("Texture2D", "CineBar.dds", true)}, 0.0f, 0.5f, 1.0f, 0.2f);
    MakeUI("CineBottom", {Texture("Texture2D", "CineBar.dds", true)}, 0.0f, -0.5f, 1.0f, 0.2f);
}

void BuildGameScene()
{
    SceneManager* scenes = SceneManager::GetInstance();
    scenes->ClearScene();
    scenes->scenePath = ResourceManager::GetFolder(11) + "sceneGamenew.json";
    scenes->sceneName = "sceneGamenew";
    AddGameCamera();
    AddGameManagers();
    AddGameWorld();
    AddGameCinematic();
    AddFruletPool();
    AddGameHud();
    AddCinemaBars();
    AddGameScreens();
    if (!scenes->SaveScene(scenes->scenePath)) {
        throw std::runtime_error("the game scene was not saved completely");
    }
    WriteGameInfoFiles();
}

}  // namespace SceneGen
