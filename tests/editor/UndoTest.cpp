/*
 * Checks how edits made through inspector widgets become undo and redo steps. The Undo fixture
 * runs ImGui frames without a renderer: a test puts a widget and its record call into `widget`,
 * and Frame draws it under a chosen pointer and remembers its rectangle, from which ItemPoint
 * gives the next pointer position. So one frame has to run before a widget can be aimed at.
 * SharedEdit adds a selection of further entities through SharedFields, to check that one edit
 * reaches each copy and is still undone as one step. The singletons, the history among them, are
 * destroyed after each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "imgui.h"

#include "core/SingletonMem.h"
#include "editor/EditorWidgets.h"
#include "editor/SharedFields.h"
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
        // The pixels are not used. The call is here because it builds the font atlas, which
        // NewFrame requires when no renderer backend has done so.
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
        // An empty std::function throws when called, so a test has to assign `widget` before its
        // first Frame.
        widget();
        // The rectangle is that of the last item submitted, so the callback has to draw the widget
        // to aim at last, and the read comes before End closes the window.
        itemMin = ImGui::GetItemRectMin();
        itemMax = ImGui::GetItemRectMax();
        ImGui::End();
        ImGui::EndFrame();
    }

    // Gives a point at half the item's height, with 0 as its left edge and 1 as its right. A
    // rectangle from x 8 to 208 gives x 108 for 0.5.
    ImVec2 ItemPoint(float fractionX) const
    {
        return ImVec2(itemMin.x + (itemMax.x - itemMin.x) * fractionX, (itemMin.y + itemMax.y) * 0.5f);
    }

    // Records `count` combo choices 1, 2, ... on the probe.
    void Choose(int count)
    {
        // Counting starts at 1 because `choice` starts at 0 and recording the value a field
        // already has adds no command. RecordIntChange also writes the new value, so each command
        // runs from i - 1 to i.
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
        // 3 pixels at 0.05 a pixel add 0.15 a frame, 3.0 over twenty frames, which takes the value
        // from 1.0 to 4.0. The command may appear only once the button is released.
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
    // The item's rectangle covers the label too, so the click is aimed 5 pixels in from its left
    // edge, where the box is.
    const ImVec2 box(itemMin.x + 5.0f, ItemPoint(0.0f).y);
    Frame(box, true);
    // A check box flips on release, not on press. The further idle frame after it has to leave the
    // command count at one.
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
        // The slider writes straight into the field, so the old value has to be copied before it
        // is drawn.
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
        // Starting at 5, undo goes back to 5, not to the 0 of the grab frame. Starting at 0, there
        // is no command, so undo leaves the value where the drag put it.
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
    // The commands are 0 to 1, 1 to 2, up to 50 to 51. The limit of fifty drops the oldest, 0 to
    // 1, so fifty undos stop at 1 and fifty redos return to 51.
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
    // The redo stack holds the step from 1 to 2 at this point. The new edit, 1 to 5, discards it,
    // otherwise RedoLast would put 2 over the 5.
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
    // Both stacks had something before the clear, two commands to undo and one to redo. Clearing
    // leaves the field itself alone, so it stays at 2.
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
             // The new Probe has the same type and sits on the same entity, yet the old commands
             // must not pass over to it.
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

        // After these three edits and one undo, the undo stack holds the probe's 0 to 1 and the
        // doomed 10 to 20, and the redo stack holds the doomed 20 to 30.
        history->RecordIntChange(*probe, probe->choice, 1);
        history->RecordIntChange(*doomed, outside, 20);
        history->RecordIntChange(*doomed, outside, 30);
        history->UndoLast();
        EXPECT_EQ(outside, 20) << c.name;
        c.destroy(other);

        history->RedoLast();
        EXPECT_EQ(outside, 20) << c.name << ": redo";
        // The top command, 10 to 20, belongs to the dead component. This one call has to drop it
        // and go on to the probe's edit below.
        history->UndoLast();
        EXPECT_EQ(outside, 20) << c.name << ": undo";
        EXPECT_EQ(probe->choice, 0) << c.name << ": the live edit below is undone instead";
        EXPECT_TRUE(history->undoStack.empty()) << c.name;
        history->RedoLast();
        EXPECT_EQ(probe->choice, 1) << c.name;
        EXPECT_EQ(outside, 20) << c.name;
    }
}

// --- A multi-selection's shared fields ---------------------------------------

// The inspector draws the probe's entity; two more selected entities have
// a Probe of their own with other values, a third has none.
class SharedEdit : public Undo {
protected:
    void SetUp() override
    {
        Undo::SetUp();
        for (int i = 0; i < 2; ++i) {
            others.push_back(std::make_shared<Entity>("other", false));
            copies.push_back(others.back()->AddComponent<Probe>());
        }
        shared = SharedFields::GetInstance();
        shared->Begin(*entity, others);
        MixValues();
    }

    // Gives the main probe and the two copies value 1, 3, 4, flag false, true, false and choice 0,
    // 0, 1. The copies differ from each other in each field, so an undo that gave both the same
    // value would be noticed.
    void MixValues()
    {
        probe->value = 1.0f;
        probe->flag = false;
        probe->choice = 0;
        for (std::size_t i = 0; i < copies.size(); ++i) {
            copies[i]->value = 3.0f + static_cast<float>(i);
            copies[i]->flag = i == 0;
            copies[i]->choice = static_cast<int>(i);
        }
    }

    void TearDown() override
    {
        // The selection ends while its entities still exist. The raw pointers in `copies` are
        // dropped before the entities that own them, and the base destroys the singletons last.
        shared->End();
        copies.clear();
        others.clear();
        Undo::TearDown();
    }

    std::vector<std::shared_ptr<Entity>> others;
    std::vector<Probe*> copies;
    SharedFields* shared = nullptr;
};

TEST_F(SharedEdit, AWidgetEditsTheFieldOfEverySelectedEntityAsOneStep)
{
    struct Case {
        const char* name;
        std::function<void()> widget;
        std::function<void(ImVec2)> use;  // given the widget's middle
        std::function<std::vector<float>()> values;
    };
    // Reads one field from the main probe, at index 0, and from the copies after it. Converting to
    // float lets the float, bool and int fields share one table.
    const auto all = [this](auto member) {
        std::vector<float> values{static_cast<float>(probe->*member)};
        for (const Probe* copy : copies) {
            values.push_back(static_cast<float>(copy->*member));
        }
        return values;
    };
    const Case cases[] = {
        {"drag",
         [this] {
             ImGui::DragFloat("##value", &probe->value, 0.05f);
             history->RecordFloatEdit(*probe, probe->value);
         },
         [this](ImVec2 at) {
             Frame(at, true);
             // Ten moves of 3 pixels at 0.05 add 1.5, so the main value goes from 1.0 to 2.5, and
             // the copies, which began at 3 and 4, have to end there as well.
             for (int i = 0; i < 10; ++i) {
                 at.x += 3.0f;
                 Frame(at, true);
             }
             Frame(at, false);
         },
         [all] { return all(&Probe::value); }},
        {"slider",
         [this] {
             const float previous = probe->value;
             ImGui::SliderFloat("##slider", &probe->value, 0.0f, 10.0f);
             history->RecordFloatChange(*probe, previous, probe->value);
         },
         [this](ImVec2 at) {
             // Grabbing at 80 percent of the width is itself a recorded change. The move of 30
             // pixels afterwards adds no step, yet the copies have to follow it and redo has to
             // end on the moved value.
             at.x = itemMin.x + (itemMax.x - itemMin.x) * 0.8f;
             Frame(at, true);
             at.x -= 30.0f;
             Frame(at, true);
             Frame(at, false);
         },
         [all] { return all(&Probe::value); }},
        {"check box",
         [this] {
             ImGui::Checkbox("Flag", &probe->flag);
             history->RecordBoolEdit(*probe, probe->flag);
         },
         [this](ImVec2) {
             const ImVec2 box(itemMin.x + 5.0f, ItemPoint(0.0f).y);
             Frame(box, true);
             Frame(box, false);
             Frame(box, false);
         },
         [all] { return all(&Probe::flag); }},
        {"combo choice",
         [] {},
         [this](ImVec2) { history->RecordIntChange(*probe, probe->choice, 2); },
         [all] { return all(&Probe::choice); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        history->ClearHistory();
        MixValues();
        widget = c.widget;
        Frame(ImVec2(-1.0f, -1.0f), false);
        const std::vector<float> before = c.values();
        ASSERT_NE(before[1], before[2]) << "mixed at the start";
        c.use(ItemPoint(0.5f));
        const std::vector<float> after = c.values();
        EXPECT_NE(after[0], before[0]) << "the widget changed the field";
        EXPECT_EQ(after, std::vector<float>(after.size(), after[0])) << "every copy follows";
        ASSERT_EQ(history->undoStack.size(), 1u) << "one step";
        history->UndoLast();
        EXPECT_EQ(c.values(), before) << "undo gives each its own value back";
        history->RedoLast();
        EXPECT_EQ(c.values(), after);
    }
}

TEST_F(SharedEdit, MixedValuesAreMarkedUntilEditedAndUnsharedComponentsEditTheMainOnly)
{
    widget = [this] {
        ImGui::DragFloat("##value", &probe->value, 0.05f);
        history->RecordFloatEdit(*probe, probe->value);
    };
    EXPECT_TRUE(shared->Shared(*probe));
    EXPECT_TRUE(shared->Mixed(*probe, probe->value));
    EXPECT_TRUE(shared->Mixed(*probe, probe->choice));
    copies[0]->value = probe->value;
    copies[1]->value = probe->value;
    EXPECT_FALSE(shared->Mixed(*probe, probe->value));
    int outside = 0;
    EXPECT_FALSE(shared->Mixed(*probe, outside)) << "a field outside the component is not shared";
    EXPECT_FALSE(shared->Shared(*copies[0])) << "only the main entity's components are drawn";

    // An entity without a Probe joins the selection: the Probe's edits stay
    // on the main entity.
    auto bare = std::make_shared<Entity>("bare", false);
    std::vector<std::shared_ptr<Entity>> selection = others;
    selection.push_back(bare);
    shared->Begin(*entity, selection);
    EXPECT_FALSE(shared->Shared(*probe));
    Frame(ImVec2(-1.0f, -1.0f), false);
    ImVec2 at = ItemPoint(0.5f);
    Frame(at, true);
    // 30 pixels at 0.05 take the main value from 1.0 to 2.5, while both copies stay at the 1.0 set
    // above.
    at.x += 30.0f;
    Frame(at, true);
    Frame(at, false);
    EXPECT_NE(probe->value, copies[0]->value);
    EXPECT_EQ(copies[0]->value, copies[1]->value);
    ASSERT_EQ(history->undoStack.size(), 1u);
    history->UndoLast();
    EXPECT_EQ(probe->value, 1.0f);
}

// Render and Display Model: the toggle applies through its setter to every
// selected entity that has the component, even when another selected entity
// has none, and is one step.
TEST_F(SharedEdit, AToggleGoesThroughItsSetterToEverySelectedEntityWithTheComponent)
{
    std::vector<std::shared_ptr<Entity>> selection = others;
    selection.push_back(std::make_shared<Entity>("bare", false));
    shared->Begin(*entity, selection);
    int applied = 0;
    widget = [this, &applied] {
        // The setter takes the component as an argument instead of capturing `probe`, because it
        // is called for each entity's copy in turn.
        Inspector::Toggle(*probe, "Render", probe->flag, [&applied](Component& component, bool value) {
            static_cast<Probe&>(component).flag = value;
            ++applied;
        });
    };
    const auto flags = [this] {
        std::vector<bool> values{probe->flag};
        for (const Probe* copy : copies) {
            values.push_back(copy->flag);
        }
        return values;
    };
    const auto click = [this] {
        Frame(ImVec2(-1.0f, -1.0f), false);
        const ImVec2 box(itemMin.x + 5.0f, ItemPoint(0.0f).y);
        Frame(box, true);
        Frame(box, false);
        Frame(ImVec2(-1.0f, -1.0f), false);
    };

    const std::vector<bool> before = flags();
    ASSERT_EQ(before, (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(shared->ToggleMixed(*probe, probe->flag));
    click();
    // The main flag goes from false to true and the others take that value rather than flipping
    // their own, so the copy that was already true stays true and still gets a setter call.
    EXPECT_EQ(flags(), std::vector<bool>(3, true));
    EXPECT_FALSE(shared->ToggleMixed(*probe, probe->flag));
    EXPECT_EQ(applied, 3) << "each entity's copy through the setter";
    ASSERT_EQ(history->undoStack.size(), 1u) << "one step";
    history->UndoLast();
    EXPECT_EQ(flags(), before) << "each gets its own value back";
    // Undo runs through the setter as well, three more calls, instead of writing the fields
    // directly.
    EXPECT_EQ(applied, 6);
    history->RedoLast();
    EXPECT_EQ(flags(), std::vector<bool>(3, true));

    // One entity selected: the others keep their values.
    shared->End();
    history->ClearHistory();
    click();
    EXPECT_EQ(flags(), (std::vector<bool>{false, true, true}));
    ASSERT_EQ(history->undoStack.size(), 1u);
    history->UndoLast();
    EXPECT_EQ(flags(), std::vector<bool>(3, true));
}

}  // namespace
