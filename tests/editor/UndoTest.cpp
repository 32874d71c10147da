#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "imgui.h"

#include "core/SingletonMem.h"
#include "editor/UndoHistory.h"
#include "scene/Component.h"
#include "scene/Entity.h"

using namespace Vantric;

namespace {

// A component with the kinds of fields inspectors edit.
class Probe : public Component {
public:
    Probe() : Component(true) {}
    float value = 1.0f;
    int choice = 0;
    bool flag = false;
};

// Undo history with ImGui frames of its own: the pointer is set directly, and
// one inspector window holds the widget under test.
class Undo : public ::testing::Test {
protected:
    void SetUp() override
    {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(800.0f, 600.0f);
        io.DeltaTime = 1.0f / 60.0f;
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        entity = std::make_shared<Entity>("probe", false);
        probe = entity->AddComponent<Probe>();
        history = UndoHistory::GetInstance();
    }

    void TearDown() override
    {
        entity.reset();
        ImGui::DestroyContext();
        DestroySingletons();
    }

    // One frame with the pointer at `mouse`, the left button `down`.
    void Frame(ImVec2 mouse, bool down)
    {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = mouse;
        io.MouseDown[0] = down;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
        ImGui::SetNextWindowSize(ImVec2(400.0f, 200.0f));
        ImGui::Begin("Inspector", nullptr, ImGuiWindowFlags_NoDecoration);
        widget();
        itemMin = ImGui::GetItemRectMin();
        itemMax = ImGui::GetItemRectMax();
        ImGui::End();
        ImGui::EndFrame();
    }

    ImVec2 ItemPoint(float fractionX) const
    {
        return ImVec2(itemMin.x + (itemMax.x - itemMin.x) * fractionX, (itemMin.y + itemMax.y) * 0.5f);
    }

    // Records `count` combo choices 1, 2, ... on the probe.
    void Choose(int count)
    {
        for (int i = 1; i <= count; ++i) {
            history->RecordIntChange(*probe, probe->choice, i);
        }
    }

    std::shared_ptr<Entity> entity;
    Probe* probe = nullptr;
    UndoHistory* history = nullptr;
    std::function<void()> widget;
    ImVec2 itemMin, itemMax;
};

TEST_F(Undo, TwentyFrameDragIsOneCommand)
{
    widget = [&] {
        ImGui::DragFloat("##value", &probe->value, 0.05f);
        history->RecordFloatEdit(*probe, probe->value);
    };
    Frame(ImVec2(-1.0f, -1.0f), false);
    ImVec2 at = ItemPoint(0.5f);
    Frame(at, true);
    for (int i = 0; i < 20; ++i) {
        at.x += 3.0f;
        Frame(at, true);
        EXPECT_TRUE(history->undoStack.empty()) << "frame " << i;
    }
    Frame(at, false);
    EXPECT_NEAR(probe->value, 4.0f, 1e-4f);
    ASSERT_EQ(history->undoStack.size(), 1u);

    const float dragged = probe->value;
    history->UndoLast();
    EXPECT_EQ(probe->value, 1.0f);
    history->UndoLast();
    EXPECT_EQ(probe->value, 1.0f) << "one command for the whole drag";
    history->RedoLast();
    EXPECT_EQ(probe->value, dragged);
}

TEST_F(Undo, CheckBoxClickIsOneCommand)
{
    widget = [&] {
        ImGui::Checkbox("Show Plane: ", &probe->flag);
        history->RecordBoolEdit(*probe, probe->flag);
    };
    Frame(ImVec2(-1.0f, -1.0f), false);
    const ImVec2 box(itemMin.x + 5.0f, ItemPoint(0.0f).y);
    Frame(box, true);
    Frame(box, false);
    Frame(box, false);
    EXPECT_TRUE(probe->flag);
    ASSERT_EQ(history->undoStack.size(), 1u);
    history->UndoLast();
    EXPECT_FALSE(probe->flag);
    history->RedoLast();
    EXPECT_TRUE(probe->flag);
}

TEST_F(Undo, SliderRecordsOnlyAChangeOnTheGrabFrame)
{
    widget = [&] {
        const float previous = probe->value;
        ImGui::SliderFloat("##slider", &probe->value, 0.0f, 10.0f);
        history->RecordFloatChange(*probe, previous, probe->value);
    };
    struct Case {
        float before;
        bool recorded;
    };
    // Grabbed at the left end: 5 jumps to 0 on the grab frame; 0 stays 0
    // there and only changes while moved, which records nothing.
    for (const Case c : {Case{5.0f, true}, Case{0.0f, false}}) {
        history->ClearHistory();
        probe->value = c.before;
        Frame(ImVec2(-1.0f, -1.0f), false);
        ImVec2 at(itemMin.x + 1.0f, ItemPoint(0.0f).y);
        Frame(at, true);
        for (int i = 0; i < 5; ++i) {
            at.x += 20.0f;
            Frame(at, true);
        }
        Frame(at, false);
        const float moved = probe->value;
        EXPECT_GT(moved, 0.0f);
        ASSERT_EQ(history->undoStack.size(), c.recorded ? 1u : 0u) << c.before;
        history->UndoLast();
        EXPECT_EQ(probe->value, c.recorded ? c.before : moved) << c.before;
    }
}

TEST_F(Undo, RepeatedComboChoiceRecordsNothing)
{
    history->RecordIntChange(*probe, probe->choice, 2);
    history->RecordIntChange(*probe, probe->choice, 2);
    EXPECT_EQ(probe->choice, 2);
    ASSERT_EQ(history->undoStack.size(), 1u);
    history->UndoLast();
    EXPECT_EQ(probe->choice, 0);
}

TEST_F(Undo, KeepsTheLastFiftyEdits)
{
    Choose(51);
    EXPECT_EQ(history->undoStack.size(), UndoHistory::undoLimit);
    for (int i = 0; i < 50; ++i) {
        history->UndoLast();
    }
    EXPECT_EQ(probe->choice, 1) << "the first edit was dropped";
    history->UndoLast();
    EXPECT_EQ(probe->choice, 1);
    EXPECT_EQ(history->redoStack.size(), 50u);
    for (int i = 0; i < 50; ++i) {
        history->RedoLast();
    }
    EXPECT_EQ(probe->choice, 51);
}

TEST_F(Undo, NewEditAfterUndoLeavesNothingToRedo)
{
    Choose(2);
    history->UndoLast();
    EXPECT_EQ(probe->choice, 1);
    history->RecordIntChange(*probe, probe->choice, 5);
    history->RedoLast();
    EXPECT_EQ(probe->choice, 5);
    history->UndoLast();
    EXPECT_EQ(probe->choice, 1);
}

TEST_F(Undo, ClearHistoryLeavesNothingToUndoOrRedo)
{
    Choose(3);
    history->UndoLast();
    history->ClearHistory();
    history->UndoLast();
    history->RedoLast();
    EXPECT_EQ(probe->choice, 2);
    EXPECT_TRUE(history->undoStack.empty());
    EXPECT_TRUE(history->redoStack.empty());
}

// The doomed component edits a value outside itself, so the test can see
// that its command never runs once the component is gone.
TEST_F(Undo, CommandOfADestroyedComponentIsNeverApplied)
{
    struct Case {
        const char* name;
        std::function<void(std::shared_ptr<Entity>&)> destroy;
    };
    const Case cases[] = {
        {"component removed", [](std::shared_ptr<Entity>& e) { e->RemoveComponent<Probe>(); }},
        {"entity destroyed", [](std::shared_ptr<Entity>& e) { e.reset(); }},
        {"component replaced",
         [](std::shared_ptr<Entity>& e) {
             e->RemoveComponent<Probe>();
             e->AddComponent<Probe>();
         }},
    };
    for (const Case& c : cases) {
        history->ClearHistory();
        probe->choice = 0;
        auto other = std::make_shared<Entity>("doomed", false);
        Probe* doomed = other->AddComponent<Probe>();
        int outside = 10;

        history->RecordIntChange(*probe, probe->choice, 1);
        history->RecordIntChange(*doomed, outside, 20);
        history->RecordIntChange(*doomed, outside, 30);
        history->UndoLast();
        EXPECT_EQ(outside, 20) << c.name;
        c.destroy(other);

        history->RedoLast();
        EXPECT_EQ(outside, 20) << c.name << ": redo";
        history->UndoLast();
        EXPECT_EQ(outside, 20) << c.name << ": undo";
        EXPECT_EQ(probe->choice, 0) << c.name << ": the live edit below is undone instead";
        EXPECT_TRUE(history->undoStack.empty()) << c.name;
        history->RedoLast();
        EXPECT_EQ(probe->choice, 1) << c.name;
        EXPECT_EQ(outside, 20) << c.name;
    }
}

}  // namespace
