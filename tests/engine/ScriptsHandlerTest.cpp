/*
 * Drives ScriptsHandler by hand, one Update at a time, and compares the exact calls that recording
 * scripts receive. Pause, resume, stop and scene changes are requested by setting members on the
 * handler; later passes carry them out, so the expected lists show which calls come, in what order
 * and in which pass. The recorders append to one shared list, which has to be emptied before a
 * step is measured. Handler, scene manager and input are shared instances, and scripts receive
 * updates and input while they are bound.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ResourceSandbox.h"
#include "core/GameStateManager.h"
#include "core/JSONFile.h"
#include "core/ResourceManager.h"
#include "input/InputSystem.h"
#include "scene/EditorLists.h"
#include "scene/PlayMode.h"
#include "scene/SceneManager.h"
#include "scene/ScriptsHandler.h"
#include "script/Script.h"
#include "ui/UIManager.h"

using namespace Vantric;
using Vantric::Testing::ResourceSandbox;

namespace {

// One list for all recorders preserves the order between scripts as well as within one. It
// outlives a single test, so SetUp empties it.
std::vector<std::string> events;

// Records every call it receives as "<Tag> <operation>".
struct Recorder : Script {
    Recorder() : Script(false) {}
    // The tag comes from the script's object file; a recorder added in code stays untagged until
    // the test sets it.
    void Deserialize(const rapidjson::Value& value) override { tag = Json::GetString(value, "Tag"); }
    void Init() override { Note("Init"); }
    void Exit() override { Note("Exit"); }
    void Update() override { Note("Update"); }
    // std::to_string prints a float with six decimals, so a step of 0.25 is recorded as "Fixed
    // 0.250000".
    void FixedUpdate(float dt) override { Note("Fixed " + std::to_string(dt)); }
    void OnPause() override { Note("Pause"); }
    void OnResume() override { Note("Resume"); }
    void OnKeyDown(unsigned, unsigned key, bool firstPress) override
    {
        Note("Key " + std::to_string(key) + (firstPress ? " first" : " repeat"));
    }
    void DrawImgui() override { Note("Imgui"); }
    void OnKeyUp(unsigned, unsigned key) override { Note("KeyUp " + std::to_string(key)); }
    void OnKeyPoll(const std::function<bool(unsigned)>& isKeyHeld) override
    {
        // Calls the function it was handed, so the test also shows that the query passed to
        // scripts works and is not empty.
        Note(std::string("Poll ") + (isKeyHeld(VK_SHIFT_KEY) ? "held" : "free"));
    }
    void OnLeftMouseDown(unsigned, int x, int y) override { Note(Where("LDown", x, y)); }
    void OnLeftMouseUp(unsigned, int x, int y) override { Note(Where("LUp", x, y)); }
    void OnRightMouseDown(unsigned, int x, int y) override { Note(Where("RDown", x, y)); }
    void OnRightMouseUp(unsigned, int x, int y) override { Note(Where("RUp", x, y)); }
    // Records the second pair of coordinates, so a move raised with 13,23,14,24 is noted as "Move
    // 14,24".
    void OnMouseMove(unsigned, int, int, int x, int y) override { Note(Where("Move", x, y)); }
    void OnMouseWheel(unsigned, float delta, int, int) override { Note("Wheel " + std::to_string(delta)); }
    void OnButton(std::shared_ptr<Entity> button) override { Note("Button " + button->name); }
    void OnButtonDoubleClick(std::shared_ptr<Entity> button) override { Note("Double " + button->name); }
    static std::string Where(const char* what, int x, int y)
    {
        return std::string(what) + " " + std::to_string(x) + "," + std::to_string(y);
    }
    // A constant of its own with the value of the Windows shift key code. VK_SHIFT itself is a
    // macro in the Windows headers, so a member of that name would be replaced before compilation.
    static constexpr unsigned VK_SHIFT_KEY = 0x10;
    void Note(const std::string& what) { events.push_back(tag + " " + what); }
    std::string tag;
};

struct EditorRecorder : Recorder {
    EditorRecorder() { editorScript = true; }
};

class Scripts : public ::testing::Test {
protected:
    void SetUp() override
    {
        events.clear();
        ResourceManager::GetInstance();
        scenes = SceneManager::GetInstance();
        scenes->Init();
        // The type has to be registered before a scene is loaded, because the object files refer
        // to it by the name "Recorder".
        scenes->RegisterComponentType<Recorder>("Recorder");
        handler = ScriptsHandler::GetInstance();
        WriteScene("First", {"A1", "A2"});
        WriteScene("Second", {"B"});
    }

    // A scene whose entities each carry a Recorder tagged with their name.
    void WriteScene(const std::string& scene, const std::vector<std::string>& names)
    {
        std::string objects;
        for (const std::string& name : names) {
            // The name is spliced between two raw strings, so "A1" gives
            // {"File":"A1.json","Prefab":false}. The object file below must use the same name, in
            // a folder called after the scene.
            objects += std::string(objects.empty() ? "" : ",") + R"({"File":")" + name + R"(.json","Prefab":false})";
            ResourceSandbox::Write(sandbox.Resources("Objects/Mirewick/" + scene + "/" + name + ".json"),
                                   R"({"Components":[{"Name":"Recorder","Tag":")" + name + R"("}]})");
        }
        ResourceSandbox::Write(sandbox.Resources("Levels/Mirewick/" + scene + ".json"), R"({"Objects":[)" + objects + "]}");
    }

    // Runs exactly one pass and returns a copy of what it recorded, so a later pass cannot change
    // the result.
    std::vector<std::string> Pass()
    {
        events.clear();
        handler->Update();
        return events;
    }

    void Switch(const std::string& scene)
    {
        handler->pendingScene = ResourceManager::GetFolder(11) + scene + ".json";
        // A requested scene needs three passes: one to arm the load, one to stop the old scripts,
        // one to load and initialise the new ones. Clearing the events afterwards lets a test
        // begin with running scripts and an empty list.
        for (int pass = 0; pass < 3; ++pass) {
            handler->Update();
        }
        events.clear();
    }

    ResourceSandbox sandbox;
    SceneManager* scenes = nullptr;
    ScriptsHandler* handler = nullptr;
};

using Events = std::vector<std::string>;

}  // namespace

TEST_F(Scripts, SceneSwitchTakesThreePasses)
{
    Switch("First");
    EXPECT_EQ(Pass(), (Events{"A1 Update", "A2 Update"}));

    handler->pendingScene = ResourceManager::GetFolder(11) + "Second.json";
    // The old scripts keep running in the pass that notices the request; it just arms the load and
    // asks for a stop. Their Exit follows in the second pass, after one more Update.
    EXPECT_EQ(Pass(), (Events{"A1 Update", "A2 Update"}));
    EXPECT_TRUE(handler->stopRequested);
    EXPECT_TRUE(ScriptsHandler::loadArmed);
    EXPECT_EQ(Pass(), (Events{"A1 Update", "A2 Update", "A1 Exit", "A2 Exit"}));
    // The loading pass calls Init and no Update, so a new script gets its first Update one pass
    // later.
    EXPECT_EQ(Pass(), (Events{"B Init"}));
    EXPECT_TRUE(handler->pendingScene.empty());
    EXPECT_FALSE(ScriptsHandler::loadArmed);
    EXPECT_EQ(scenes->sceneName, "Second");
    EXPECT_EQ(Pass(), (Events{"B Update"}));

    handler->FixedUpdate(0.25f);
    EXPECT_EQ(events.back(), "B Fixed 0.250000");
}

TEST_F(Scripts, PauseUnbindsAndResumeBindsAgain)
{
    Switch("First");
    handler->paused = true;
    // The two flags differ in meaning: paused is the lasting state, while pauseRequested asks the
    // next pass to notify the scripts, which happens after that pass's updates.
    handler->pauseRequested = true;
    EXPECT_EQ(Pass(), (Events{"A1 Update", "A2 Update", "A1 Pause", "A2 Pause"}));
    EXPECT_EQ(Pass(), Events{});
    handler->FixedUpdate(0.1f);
    InputSystem::GetInstance()->RaiseKeyDown(1, 'P');
    EXPECT_TRUE(events.empty()) << "no fixed updates or input while paused";

    handler->resumeRequested = true;
    // The pass that resumes does not update, and the handler clears paused itself; the updates
    // return with the following pass.
    EXPECT_EQ(Pass(), (Events{"A1 Resume", "A2 Resume"}));
    EXPECT_FALSE(handler->paused);
    EXPECT_EQ(Pass(), (Events{"A1 Update", "A2 Update"}));
}

TEST_F(Scripts, PauseWaitsForAPendingSwitch)
{
    Switch("First");
    handler->pendingScene = ResourceManager::GetFolder(11) + "Second.json";
    // This first pass arms the load, so the pause below arrives between arming and stopping.
    handler->Update();
    handler->paused = true;  // the game asks for a pause in the middle of the switch
    handler->pauseRequested = true;
    // The pending switch comes first: it resumes (the scripts are still
    // bound, and binding again must not double them), stops and loads.
    EXPECT_EQ(Pass(), (Events{"A1 Update", "A2 Update", "A1 Resume", "A2 Resume"}));
    EXPECT_EQ(Pass(), (Events{"A1 Update", "A2 Update", "A1 Exit", "A2 Exit"}));
    EXPECT_EQ(Pass(), (Events{"B Init"}));
    // The pause request has outlived the switch and now reaches the new scene's script, after its
    // first Update. The old scripts never received a Pause.
    EXPECT_EQ(Pass(), (Events{"B Update", "B Pause"}));
    EXPECT_EQ(Pass(), Events{});
}

TEST_F(Scripts, SwitchRequestedWhilePausedResumesFirst)
{
    Switch("First");
    handler->paused = true;
    handler->pauseRequested = true;
    handler->Update();
    handler->pendingScene = ResourceManager::GetFolder(11) + "Second.json";
    // Paused scripts cannot go straight to Exit: this pass resumes them, and then the usual three
    // passes of a switch follow from the beginning.
    EXPECT_EQ(Pass(), (Events{"A1 Resume", "A2 Resume"}));
    EXPECT_EQ(Pass(), (Events{"A1 Update", "A2 Update"}));
    EXPECT_EQ(Pass(), (Events{"A1 Update", "A2 Update", "A1 Exit", "A2 Exit"}));
    EXPECT_EQ(Pass(), (Events{"B Init"}));
    EXPECT_FALSE(handler->pauseRequested) << "the pause request was carried out before";
}

TEST_F(Scripts, StopWhilePausedWaitsForTheResume)
{
    Switch("First");
    handler->paused = true;
    handler->pauseRequested = true;
    handler->Update();
    handler->stopRequested = true;
    // A stop does not break a pause by itself. The request stays set through idle passes and is
    // carried out after the resume, in the first pass that updates again.
    EXPECT_EQ(Pass(), Events{});
    EXPECT_TRUE(handler->stopRequested);
    handler->resumeRequested = true;
    EXPECT_EQ(Pass(), (Events{"A1 Resume", "A2 Resume"}));
    EXPECT_EQ(Pass(), (Events{"A1 Update", "A2 Update", "A1 Exit", "A2 Exit"}));
    EXPECT_FALSE(handler->stopRequested);
    EXPECT_EQ(Pass(), Events{});
}

TEST_F(Scripts, StopPlayWhilePausedChangesNothing)
{
    Switch("First");
    PlayMode* play = PlayMode::GetInstance();
    int stops = 0;
    int id = -1;
    play->playStopped.Subscribe([&](bool) { ++stops; }, id);
    handler->paused = true;
    play->StopPlay(true);
    EXPECT_FALSE(handler->stopRequested);
    EXPECT_FALSE(play->editMode);
    EXPECT_EQ(stops, 0);
    handler->paused = false;
    play->StopPlay(true);
    // No Update runs in this test after the scene is started: StopPlay sets the request, the edit
    // mode and the notification within the call itself, and does none of it while paused.
    EXPECT_TRUE(handler->stopRequested);
    EXPECT_TRUE(play->editMode);
    EXPECT_EQ(stops, 1);
    play->StartPlay();
    EXPECT_FALSE(play->editMode);
}

TEST_F(Scripts, NewScriptsWaitForTheNextStart)
{
    Switch("First");
    auto late = scenes->CreateEntity("Late", false);
    late->AddComponent<Recorder>()->tag = "Late";
    // The script was added after the scene's scripts were bound, so it is not subscribed to
    // updates yet.
    EXPECT_EQ(Pass(), (Events{"A1 Update", "A2 Update"}));

    handler->paused = true;
    handler->pauseRequested = true;
    handler->Update();
    handler->resumeRequested = true;
    handler->Update();
    // Resuming binds the scripts present at that moment, not just those that were paused, so the
    // late one is picked up, after the older two.
    EXPECT_EQ(Pass(), (Events{"A1 Update", "A2 Update", "Late Update"}));
}

TEST_F(Scripts, BindingTwiceDoesNotDoubleTheCalls)
{
    Switch("First");
    handler->startNotifications.Invoke();  // e.g. a resume without a pause
    EXPECT_EQ(Pass(), (Events{"A1 Update", "A2 Update"}));
    // Compared as a difference and not with zero, since the list may have other subscribers. Two
    // scripts bound twice must give up exactly two entries; four would mean the second binding had
    // added its own.
    const std::size_t subscribed = handler->updateList.Size();
    scenes->ClearScene();
    EXPECT_EQ(handler->updateList.Size(), subscribed - 2);
    EXPECT_EQ(Pass(), Events{}) << "destroyed scripts leave no subscriptions behind";
}

TEST_F(Scripts, EventsReachBoundScriptsOnly)
{
    Switch("First");
    auto editor = scenes->CreateEntity("Editor", false);
    editor->AddComponent<EditorRecorder>()->tag = "E";
    // Binds the editor script added after the start; the two scripts bound already must not be
    // doubled by it.
    handler->startNotifications.Invoke();
    events.clear();

    EditorLists::GetInstance()->EditorDraw.Invoke();
    EXPECT_EQ(events, Events{"E Imgui"}) << "only editor scripts draw their own window";

    events.clear();
    InputSystem* input = InputSystem::GetInstance();
    input->RaiseKeyDown(1, 'W');
    // The first argument differs from the call above just in bit 30, and that alone turns "first"
    // into "repeat".
    input->RaiseKeyDown(0x40000001u, 'W');  // auto-repeat
    // Each press goes to all three scripts in the order they were bound before the next one is
    // delivered; 87 is the code of 'W'.
    EXPECT_EQ(events, (Events{"A1 Key 87 first", "A2 Key 87 first", "E Key 87 first", "A1 Key 87 repeat",
                              "A2 Key 87 repeat", "E Key 87 repeat"}));

    handler->stopNotifications.Invoke();
    events.clear();
    input->RaiseKeyDown(1, 'W');
    EditorLists::GetInstance()->EditorDraw.Invoke();
    EXPECT_TRUE(events.empty());
}

// Every kind of event a script can handle arrives through Bind while the
// script is bound, and none after it is unbound.
TEST_F(Scripts, EveryEventKindReachesBoundScripts)
{
    Switch("Second");
    InputSystem* input = InputSystem::GetInstance();
    UIManager* ui = UIManager::GetInstance();
    auto button = scenes->CreateEntity("Go", false);
    // Raises one event of each kind and returns what was heard. Having it as a function lets the
    // same sequence be replayed after the scripts are unbound. The call to input->Update() is
    // there for the key poll.
    const auto raiseAll = [&] {
        events.clear();
        input->RaiseKeyUp(0xC0000001u, 'Q');
        input->Update();
        input->RaiseLMouseDown(1, 10, 20);
        input->RaiseLMouseUp(0, 11, 21);
        input->RaiseRMouseDown(2, 12, 22);
        input->RaiseRMouseUp(0, 13, 23);
        input->RaiseMouseMove(0, 13, 23, 14, 24);
        input->RaiseMouseWheel(0, -120, 14, 24);
        std::shared_ptr<Entity> pressed = button;
        ui->ButtonPressed.Invoke(pressed);
        ui->ButtonDoubleClicked.Invoke(pressed);
        return events;
    };
    const Events all = raiseAll();
    ASSERT_EQ(all.size(), 10u) << ::testing::PrintToString(all);
    EXPECT_EQ(all[0], "B KeyUp 81");
    // The answer depends on whether shift is down while the test runs, so either one is accepted;
    // what matters is that the poll arrived.
    EXPECT_TRUE(all[1] == "B Poll free" || all[1] == "B Poll held") << all[1];
    EXPECT_EQ(Events(all.begin() + 2, all.end()),
              (Events{"B LDown 10,20", "B LUp 11,21", "B RDown 12,22", "B RUp 13,23", "B Move 14,24",
                      "B Wheel " + std::to_string(-120.0f), "B Button Go", "B Double Go"}));

    handler->stopNotifications.Invoke();
    // The list is emptied at the start of raiseAll, so an empty result means that none of the ten
    // events got through.
    EXPECT_EQ(raiseAll(), Events{}) << "unbound scripts hear nothing";
}
