// Whole games of the real program driven with real X input (xdotool), with
// the play recorder: a seeded random source, 50 ms frames and an input gate
// that holds the program at chosen passes and reports its state there. The
// first run plays from the splash through the tutorial cards to the win and a
// restart, recording each input with its pass; a second run replays that list
// and must give the same game; a third run uses every Frulet up and ends lost.
// Set VANTRIC_SHOTS to a folder to keep a screenshot at each stage.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat4x4.hpp>

#include "GatedProgram.h"
#include "SmallWindowResources.h"
#include "XdotoolDriver.h"
#include "core/JSONFile.h"

using namespace Vantric;
using namespace Vantric::Testing;
namespace fs = std::filesystem;

namespace {

constexpr int windowWidth = 640;
constexpr int windowHeight = 360;

// One input at one pass: an xdotool command line whose "%W" stands for the
// game window.
struct TimedInput {
    long pass;
    std::string command;
};

// The client pixel of a room seen from the overview camera: (0, 3, 6.5)
// looking at (0, 1, 0), 45 degrees high; the room's trigger front is at z 1.2.
struct Pixel {
    int x, y;
};
Pixel RoomPixel(int floor, int column)
{
    const glm::mat4 view = glm::lookAt(glm::vec3(0.0f, 3.0f, 6.5f), glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(0, 1, 0));
    const glm::mat4 projection =
        glm::perspective(glm::radians(45.0f), float(windowWidth) / float(windowHeight), 0.1f, 100.0f);
    static constexpr float columnX[4] = {-1.8f, -0.6f, 0.6f, 1.8f};
    const glm::vec4 clip = projection * view * glm::vec4(columnX[column - 1], 2.35f - 0.705f * float(floor - 1), 1.2f, 1);
    return {static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * windowWidth),
            static_cast<int>((0.5f - clip.y / clip.w * 0.5f) * windowHeight)};
}

class RecordedGame : public GatedProgram {
public:
    explicit RecordedGame(std::uint32_t seed)
        : GatedProgram(MIREWICK_BINARY, {"--seed", std::to_string(seed)}, fs::absolute("gate"))
    {
    }

    // Sends the input at the current pass and records it.
    void Send(const std::string& command)
    {
        recorded.push_back({pass, command});
        Execute(command);
    }
    // Sends an input and lets two passes see it.
    void Step(const std::string& command)
    {
        Send(command);
        RunTo(pass + 2);
    }
    void Click(Pixel at)
    {
        Step("mousemove --window %W " + std::to_string(at.x) + " " + std::to_string(at.y));
        Step("mousedown 1");
        Step("mouseup 1");
    }
    // A player clicks where the hand's fingertip points: the pointer goes
    // to the button, the drawn fingertip must be on it, then the click.
    void ClickByFingertip(Pixel at)
    {
        Step("mousemove --window %W " + std::to_string(at.x) + " " + std::to_string(at.y));
        const rapidjson::Value& tip = Json::Member(Root(), "Fingertip");
        EXPECT_TRUE(tip.IsArray() && tip.Size() == 2) << "the hand is shown at pass " << pass;
        if (tip.IsArray() && tip.Size() == 2) {
            EXPECT_NEAR(tip[0].GetInt(), at.x, 1) << "the fingertip points at the button at pass " << pass;
            EXPECT_NEAR(tip[1].GetInt(), at.y, 1) << "the fingertip points at the button at pass " << pass;
        }
        Step("mousedown 1");
        Step("mouseup 1");
    }
    // Presses at `from`, moves there in a few steps, releases at `to`.
    void Drag(Pixel from, Pixel to)
    {
        Step("mousemove --window %W " + std::to_string(from.x) + " " + std::to_string(from.y));
        Step("mousedown 1");
        for (int i = 1; i <= 4; ++i) {
            Step("mousemove --window %W " + std::to_string(from.x + (to.x - from.x) * i / 4) + " " +
                 std::to_string(from.y + (to.y - from.y) * i / 4));
        }
        Step("mouseup 1");
    }

    // Replays a recorded list: each input at its pass.
    void Replay(const std::vector<TimedInput>& inputs)
    {
        for (const TimedInput& input : inputs) {
            RunTo(input.pass);
            Execute(input.command);
        }
    }

    // The centre of the shown button with that event id.
    Pixel Button(const std::string& id) const
    {
        const rapidjson::Value& button = ButtonEntry(id);
        if (button.IsNull()) {
            ADD_FAILURE() << "no button " << id << " at pass " << pass;
            return {0, 0};
        }
        return {Json::GetInt(button, "X"), Json::GetInt(button, "Y")};
    }

    static void Shot(const std::string& name) { Screenshot(name); }

    // Asks the window to close as a window manager's close button does and
    // waits for the program to end.
    bool CloseWindow()
    {
        RequestClose();
        int code = 0;
        return Ends(code);
    }

    std::vector<TimedInput> recorded;
};

bool Flag(const rapidjson::Value& root, const char* key) { return Json::GetBool(root, key); }
int Count(const rapidjson::Value& root, const char* key)
{
    const rapidjson::Value& list = Json::Member(root, key);
    return list.IsArray() ? static_cast<int>(list.Size()) : 0;
}

bool Shown(const rapidjson::Value& root, const char* name)
{
    for (const rapidjson::Value& picture : Json::Member(root, "Shown").GetArray()) {
        if (std::string(picture.GetString()) == name) {
            return true;
        }
    }
    return false;
}

// A player reads each tutorial card and closes it.
void CloseCards(RecordedGame& game)
{
    while (Flag(game.Root(), "TutorialCard") && game.HasButton("Popup_Close")) {
        EXPECT_TRUE(Flag(game.Root(), "Paused")) << "a card holds the game";
        game.Shot("card_" + std::to_string(game.pass));
        game.ClickByFingertip(game.Button("Popup_Close"));
        game.RunTo(game.pass + 5);
    }
}

// Plays on, closing the cards that come up, until the state says yes.
bool PlayUntil(RecordedGame& game, const std::function<bool(const rapidjson::Value&)>& holds, long limit, long step = 10)
{
    for (long end = game.pass + limit; game.pass < end;) {
        game.RunTo(game.pass + step);
        CloseCards(game);
        if (holds(game.Root())) {
            return true;
        }
    }
    return false;
}

// From the splash, skipped with Escape, to the menu.
void ReachMenu(RecordedGame& game)
{
    ASSERT_TRUE(game.RunUntil([](const auto& s) { return Json::GetString(s, "Scene") == "splashscreen"; }, 50, 1));
    game.RunTo(game.pass + 10);
    game.Shot("1_splash");
    game.Step("key Escape");
    ASSERT_TRUE(game.RunUntil([](const auto& s) { return Json::GetString(s, "Scene") == "MainMenu" && !Flag(s, "Fading"); },
                              400));
}

// From the splash to the first moment of play, asserting the intro on the way.
void StartGame(RecordedGame& game)
{
    ReachMenu(game);
    if (::testing::Test::HasFatalFailure()) {
        return;
    }
    ASSERT_TRUE(game.HasButton("Start"));
    game.Shot("2_menu");
    game.Click(game.Button("Start"));
    ASSERT_TRUE(game.RunUntil([](const auto& s) { return Json::GetString(s, "Scene") == "sceneGamenew"; }, 200));

    // The intro: Escape and the pause button do nothing and the game clock
    // stands still.
    ASSERT_TRUE(Flag(game.Root(), "CinematicRunning"));
    game.RunTo(game.pass + 40);
    game.Shot("3_intro_death");
    game.Step("key Escape");
    EXPECT_FALSE(Flag(game.Root(), "Paused"));
    if (game.HasButton("Pause")) {
        game.Click(game.Button("Pause"));
        EXPECT_FALSE(Flag(game.Root(), "Paused"));
    }
    game.RunTo(game.pass + 60);
    game.Shot("4_intro_spreading");
    EXPECT_TRUE(Flag(game.Root(), "CinematicRunning"));
    EXPECT_EQ(Json::GetFloat(game.Root(), "PlayTime"), 0.0f);
    EXPECT_EQ(Count(game.Root(), "Frulets"), 0);
    ASSERT_TRUE(game.RunUntil([](const auto& s) { return !Flag(s, "CinematicRunning"); }, 400));
    EXPECT_EQ(Json::GetInt(game.Root(), "CinematicStage"), 6);
    // The first Frulets have sprouted and stand free.
    ASSERT_TRUE(PlayUntil(
        game,
        [](const auto& s) {
            int free = 0;
            for (const rapidjson::Value& frulet : Json::Member(s, "Frulets").GetArray()) {
                free += Json::GetInt(frulet, "State") != 7 ? 1 : 0;
            }
            return free == 5;
        },
        200, 5));
    game.Shot("5_play");
}

// A room key's (floor, column).
int KeyOf(int floor, int column) { return (floor - 1) * 4 + column; }

bool RoomBuilt(const rapidjson::Value& root, int key)
{
    for (const rapidjson::Value& room : Json::Member(root, "Rooms").GetArray()) {
        if (room[0].GetInt() == key) {
            return true;
        }
    }
    return false;
}

// Drags the panel row of the first Frulet without a room onto the room; an
// empty room then takes the first room type of the build panel.
void SendIdleFrulet(RecordedGame& game, int floor, int column, bool build)
{
    int row = 1;
    for (const rapidjson::Value& frulet : Json::Member(game.Root(), "Frulets").GetArray()) {
        // Idle, wandering, or walking on to idle or wander: not sent anywhere.
        const int state = Json::GetInt(frulet, "State");
        const int next = Json::GetInt(frulet, "NextState");
        if (Json::GetInt(frulet, "Room") == 0 && (state == 0 || state == 1 || state == 3) && (next == 0 || next == 3)) {
            break;
        }
        ++row;
    }
    game.Drag(game.Button("LeftPanel" + std::to_string(row)), RoomPixel(floor, column));
    if (build) {
        // The build panel slides open with the room types.
        game.RunTo(game.pass + 30);
        CloseCards(game);
        EXPECT_TRUE(game.HasButton("BottomPanel1")) << game.Text();
        game.Click(game.Button("BottomPanel1"));
        CloseCards(game);
    }
}

class PlayRecordXdotool : public ::testing::Test {
protected:
    SmallWindowResources resources{windowWidth, windowHeight};
};

}  // namespace

TEST_F(PlayRecordXdotool, AWholeGameWonAndTheSameGameReplayed)
{
    std::vector<TimedInput> inputs;
    std::string finalState;
    {
        RecordedGame game(5);
        StartGame(game);
        if (HasFatalFailure()) {
            return;
        }

        // Grow a Spore Cleaning Room on floor 1, column 2, then send two
        // Frulets to work in it.
        SendIdleFrulet(game, 1, 2, true);
        EXPECT_TRUE(PlayUntil(game, [](const auto& s) { return RoomBuilt(s, 2); }, 600)) << game.Text();
        game.Shot("6_room_built");
        for (int worker = 0; worker < 2; ++worker) {
            SendIdleFrulet(game, 1, 2, false);
            PlayUntil(game, [](const auto&) { return false; }, 40);
        }
        EXPECT_TRUE(PlayUntil(
            game,
            [](const auto& s) {
                int working = 0;
                for (const rapidjson::Value& frulet : Json::Member(s, "Frulets").GetArray()) {
                    working += Json::GetInt(frulet, "State") == 4 && Json::GetInt(frulet, "Room") == 2 ? 1 : 0;
                }
                return working == 2;
            },
            600))
            << game.Text();
        game.Shot("7_working");

        // The wheel over the room moves in onto it; D and S step the close
        // view; the wheel back moves out.
        game.Step("mousemove --window %W " + std::to_string(RoomPixel(1, 2).x) + " " +
                  std::to_string(RoomPixel(1, 2).y));
        game.Step("click 4");
        game.RunTo(game.pass + 30);
        EXPECT_TRUE(Flag(game.Root(), "Zoomed"));
        EXPECT_EQ(Json::GetInt(game.Root(), "FocusFloor"), 1);
        EXPECT_EQ(Json::GetInt(game.Root(), "FocusColumn"), 2);
        game.Shot("8_close_view");
        game.Step("key d");
        game.Step("key s");
        game.RunTo(game.pass + 30);
        EXPECT_EQ(Json::GetInt(game.Root(), "FocusFloor"), 2);
        EXPECT_EQ(Json::GetInt(game.Root(), "FocusColumn"), 3);
        game.Step("click 5");
        game.RunTo(game.pass + 30);
        EXPECT_FALSE(Flag(game.Root(), "Zoomed"));
        EXPECT_NEAR(Json::Member(game.Root(), "CameraPosition")[2].GetDouble(), 6.5, 1e-3);

        // The workers clean: the infection falls and floor 2 opens.
        const double startInfection = Json::GetFloat(game.Root(), "Infection");
        EXPECT_TRUE(PlayUntil(game, [](const auto& s) { return Flag(s, "Floor2Open"); }, 12000, 40)) << game.Text();
        EXPECT_LT(Json::GetFloat(game.Root(), "Infection"), startInfection);
        game.Shot("9_floor_two");

        // The debug win key with the F1 texts on: the win cinematic, then
        // the end screen with the time spent.
        game.Step("key F1");
        game.Step("key 5");
        EXPECT_TRUE(Flag(game.Root(), "CinematicRunning"));
        EXPECT_GE(Json::GetInt(game.Root(), "CinematicStage"), 7);
        const double wonAt = Json::GetFloat(game.Root(), "PlayTime");
        // After the flash: the win music, the Frulets cheering, the camera
        // rising to the tree, then the leaves growing.
        EXPECT_TRUE(game.RunUntil([](const auto& s) { return Json::GetInt(s, "CinematicStage") >= 9; }, 200, 5))
            << game.Text();
        EXPECT_EQ(Json::GetString(game.Root(), "Music"), "bgm_win.ogg");
        for (const rapidjson::Value& frulet : Json::Member(game.Root(), "Frulets").GetArray()) {
            EXPECT_EQ(Json::GetInt(frulet, "State"), 8) << "cheering";
        }
        EXPECT_TRUE(game.RunUntil([](const auto& s) { return Json::GetInt(s, "CinematicStage") == 10; }, 400, 5))
            << game.Text();
        const rapidjson::Value& camera = Json::Member(game.Root(), "CameraPosition");
        EXPECT_NEAR(camera[1].GetDouble(), 4.0, 0.05) << "the camera on the tree";
        EXPECT_NEAR(camera[2].GetDouble(), 4.5, 0.05);
        const double leavesBefore = Json::GetFloat(game.Root(), "LeavesGrowth");
        game.RunTo(game.pass + 10);
        game.Shot("10_win_tree");
        EXPECT_GT(Json::GetFloat(game.Root(), "LeavesGrowth"), leavesBefore) << "the leaves grow";
        EXPECT_EQ(Json::GetFloat(game.Root(), "PlayTime"), wonAt) << "the clock stands still in the cinematic";
        EXPECT_TRUE(game.RunUntil([](const auto& s) { return Flag(s, "Won") && Shown(s, "Win Text"); }, 600, 10))
            << game.Text();
        EXPECT_FALSE(Flag(game.Root(), "CinematicRunning"));
        char spent[32];
        std::snprintf(spent, sizeof spent, "Time Spent: %02d:%02d", static_cast<int>(wonAt) / 60,
                      static_cast<int>(wonAt) % 60);
        EXPECT_EQ(Json::GetString(game.Root(), "Timer"), spent);
        EXPECT_TRUE(game.HasButton("Restart"));
        EXPECT_FALSE(game.HasButton("Resume"));
        game.Shot("11_won");

        // Restart asks first; Yes starts a new game with its intro.
        game.Click(game.Button("Restart"));
        game.RunTo(game.pass + 5);
        ASSERT_TRUE(game.HasButton("Yes")) << game.Text();
        game.Click(game.Button("Yes"));
        EXPECT_TRUE(game.RunUntil([](const auto& s) { return Flag(s, "CinematicRunning") && !Flag(s, "Won"); }, 400))
            << game.Text();
        EXPECT_EQ(Json::GetInt(game.Root(), "CinematicStage"), 0);
        game.Shot("12_restarted");
        inputs = game.recorded;
        finalState = game.Text();
    }

    // The same list of inputs at the same passes gives the same game.
    RecordedGame replay(5);
    replay.Replay(inputs);
    replay.RunTo(std::stol(finalState.substr(finalState.find(':') + 1)));
    EXPECT_EQ(replay.Text(), finalState);
}

// Planting every Frulet leaves none to work or spawn: the game is lost.
TEST_F(PlayRecordXdotool, UsingEveryFruletUpLosesTheGame)
{
    RecordedGame game(9);
    StartGame(game);
    if (HasFatalFailure()) {
        return;
    }
    // Floor 2 opens by the debug key so there are rooms enough for all five.
    game.Step("key F1");
    game.Step("key 2");
    const std::vector<std::pair<int, int>> rooms = {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 1}};
    for (const auto& [floor, column] : rooms) {
        if (Count(game.Root(), "Frulets") == 0) {
            break;
        }
        SendIdleFrulet(game, floor, column, true);
        // The planter is used up when its room has grown.
        EXPECT_TRUE(PlayUntil(game, [key = KeyOf(floor, column)](const auto& s) { return RoomBuilt(s, key); }, 800))
            << game.Text();
    }
    EXPECT_TRUE(PlayUntil(game, [](const auto& s) { return Flag(s, "Lost") && Shown(s, "Lose Text"); }, 1200, 20))
        << game.Text();
    EXPECT_FALSE(Flag(game.Root(), "Won"));
    EXPECT_TRUE(game.HasButton("Restart"));
    EXPECT_FALSE(game.HasButton("Resume"));
    EXPECT_EQ(Json::GetString(game.Root(), "Timer").rfind("Current Time: ", 0), 0u) << game.Text();
    game.Shot("13_lost");
}

// Drags panel row `row` (from 1) onto a room.
void DragRow(RecordedGame& game, int row, int floor, int column)
{
    game.Drag(game.Button("LeftPanel" + std::to_string(row)), RoomPixel(floor, column));
}

// Grows a Spore Cleaning Room with the Frulet of panel row `row`; its Frulet
// is used up once the room stands.
void PlantRow(RecordedGame& game, int row, int floor, int column)
{
    DragRow(game, row, floor, column);
    game.RunTo(game.pass + 30);
    CloseCards(game);
    ASSERT_TRUE(game.HasButton("BottomPanel1")) << game.Text();
    game.ClickByFingertip(game.Button("BottomPanel1"));
    CloseCards(game);
    EXPECT_TRUE(PlayUntil(game, [key = KeyOf(floor, column)](const auto& s) { return RoomBuilt(s, key); }, 800))
        << game.Text();
}

// From the splash through a game whose Frulet list shrinks and grows again:
// every row shown takes a drag onto an empty room, and the cards' "Got it!",
// the pause menu and the end screen are clicked where the fingertip points.
TEST_F(PlayRecordXdotool, EveryRowTakesADragWhileTheListShrinksAndGrows)
{
    RecordedGame game(13);
    StartGame(game);
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_EQ(Json::GetInt(game.Root(), "PanelRows"), 5);

    // Two Frulets plant themselves: the list shrinks to three names.
    PlantRow(game, 3, 1, 1);
    PlantRow(game, 4, 1, 2);
    EXPECT_TRUE(PlayUntil(game, [](const auto& s) { return Json::GetInt(s, "PanelRows") == 3; }, 200)) << game.Text();
    game.Shot("14_list_shrunk");

    // Three new Frulets (the debug spawn key): the list grows to six.
    game.Step("key F1");
    for (int i = 0; i < 3; ++i) {
        game.Step("key o");
    }
    game.Step("key F1");
    EXPECT_TRUE(PlayUntil(game, [](const auto& s) { return Json::GetInt(s, "PanelRows") == 6; }, 200)) << game.Text();
    game.Shot("15_list_grown");

    // Every row opens the build panel for its own Frulet; a click beside
    // the pot shuts it again.
    const Pixel beside{windowWidth - 20, windowHeight / 2};
    for (int row = 1; row <= Json::GetInt(game.Root(), "PanelRows"); ++row) {
        DragRow(game, row, 1, 4);
        game.RunTo(game.pass + 10);
        CloseCards(game);
        EXPECT_TRUE(Flag(game.Root(), "BuildPanelOpen")) << "row " << row << ": " << game.Text();
        EXPECT_EQ(Json::GetInt(game.Root(), "SelectedFrulet"), row - 1) << "row " << row;
        game.Click(beside);
        game.RunTo(game.pass + 30);
        EXPECT_FALSE(Flag(game.Root(), "BuildPanelOpen")) << "row " << row;
    }

    // The pause menu, clicked by the fingertip.
    game.ClickByFingertip(game.Button("Pause"));
    game.RunTo(game.pass + 5);
    ASSERT_TRUE(Flag(game.Root(), "Paused"));
    ASSERT_TRUE(game.HasButton("Resume")) << game.Text();
    game.Shot("16_pause");
    game.ClickByFingertip(game.Button("Resume"));
    game.RunTo(game.pass + 5);
    EXPECT_FALSE(Flag(game.Root(), "Paused"));

    // The end screen (the debug win key), its Quit and the confirmation.
    game.Step("key F1");
    game.Step("key 5");
    EXPECT_TRUE(game.RunUntil([](const auto& s) { return Flag(s, "Won") && Shown(s, "Win Text"); }, 1200, 10))
        << game.Text();
    game.Shot("17_won");
    game.ClickByFingertip(game.Button("Pause_Quit"));
    game.RunTo(game.pass + 5);
    ASSERT_TRUE(game.HasButton("Yes")) << game.Text();
    game.Shot("18_really_quit");
    game.ClickByFingertip(game.Button("Yes"));
    EXPECT_TRUE(game.RunUntil([](const auto& s) { return Json::GetString(s, "Scene") == "MainMenu"; }, 400))
        << game.Text();
}

// The built rooms as "key:type" and the Frulets' names, in the state's order.
std::vector<std::string> RoomsAndFrulets(const rapidjson::Value& root)
{
    std::vector<std::string> out;
    for (const rapidjson::Value& room : Json::Member(root, "Rooms").GetArray()) {
        out.push_back("room " + std::to_string(room[0].GetInt()) + ":" + std::to_string(room[1].GetInt()));
    }
    for (const rapidjson::Value& frulet : Json::Member(root, "Frulets").GetArray()) {
        out.push_back("Frulet " + Json::GetString(frulet, "Name"));
    }
    return out;
}

// A game left by closing the window is offered again at the next start and
// goes on where it was, paused on the "Welcome back" card, its rooms and
// Frulets as they were.
TEST_F(PlayRecordXdotool, AGameLeftByClosingTheWindowIsContinuedAtTheNextStart)
{
    const fs::path save = resources.DataHome() / "mirewick" / "save.json";
    float playedBefore = 0.0f;
    std::vector<std::string> before;
    int listedBefore = 0;
    {
        RecordedGame game(11);
        StartGame(game);
        if (HasFatalFailure()) {
            return;
        }
        SendIdleFrulet(game, 1, 2, true);
        ASSERT_TRUE(PlayUntil(game, [](const auto& s) { return RoomBuilt(s, KeyOf(1, 2)); }, 600)) << game.Text();
        ASSERT_TRUE(PlayUntil(game, [](const auto& s) { return Json::GetFloat(s, "PlayTime") >= 60.0f; }, 3000));
        playedBefore = Json::GetFloat(game.Root(), "PlayTime");
        before = RoomsAndFrulets(game.Root());
        listedBefore = Json::GetInt(game.Root(), "PanelRows");
        ASSERT_GT(listedBefore, 0);
        ASSERT_TRUE(game.CloseWindow()) << "the window closed, the program ended";
    }
    ASSERT_TRUE(fs::exists(save)) << "closing the window saved the game";
    auto saved = ReadJSONFile(save.string());
    ASSERT_TRUE(saved);
    // The pass the state was read at, and the one the close arrived in.
    EXPECT_NEAR(Json::GetFloat(saved->Root(), "PlaySeconds"), playedBefore, 0.11f);

    RecordedGame game(12);
    ReachMenu(game);
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_TRUE(game.HasButton("Continue")) << "the saved game is offered";
    EXPECT_LT(game.Button("Continue").y, game.Button("Start").y) << "above Start";
    game.Shot("save_menu_continue");
    game.Click(game.Button("Continue"));
    ASSERT_TRUE(game.RunUntil([](const auto& s) { return Json::GetString(s, "Scene") == "sceneGamenew"; }, 200));
    ASSERT_TRUE(game.RunUntil([](const auto& s) { return Flag(s, "Paused"); }, 50, 1));
    EXPECT_FALSE(Flag(game.Root(), "CinematicRunning")) << "no intro";
    ASSERT_TRUE(game.HasButton("Welcome_Close")) << "the welcome back card";
    game.Shot("save_welcome_back");
    EXPECT_FALSE(game.HasButton("Resume")) << "the card, not the pause menu";
    game.ClickByFingertip(game.Button("Welcome_Close"));
    game.RunTo(game.pass + 5);
    EXPECT_EQ(RoomsAndFrulets(game.Root()), before) << "the rooms built and the Frulets, as they were";
    EXPECT_EQ(Json::GetInt(game.Root(), "PanelRows"), listedBefore) << "each Frulet listed";
    // Back in the pot: playing, or held by a tutorial card of the objective
    // chain, never by the pause menu.
    EXPECT_FALSE(game.HasButton("Welcome_Close"));
    EXPECT_FALSE(game.HasButton("Resume")) << game.Text();
    EXPECT_TRUE(!Flag(game.Root(), "Paused") || Flag(game.Root(), "TutorialCard")) << game.Text();
}
