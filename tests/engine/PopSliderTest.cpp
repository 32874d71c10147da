/*
 * Tests a sliding drawer widget end to end: its JSON is loaded, presses reach it through queued
 * window messages, a direct Toggle call or a hand-raised ButtonPressed event, and engine passes
 * move it. Every test creates its EngineHarness before building a drawer with MakeDrawer, then
 * checks the public state. In these checks slideState is 1 while the drawer moves and 2 while it
 * rests, and openState is 1 when open and 0 when closed. The travel runs from x = -0.4, set by the
 * helper, to -0.15, which adds the 0.25 in TargetDelta.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineHarness.h"
#include "core/GameEngine.h"
#include "core/JSONFile.h"
#include "render/FtFont.h"
#include "render/Mesh2D.h"
#include "scene/Entity.h"
#include "scene/SceneManager.h"
#include "scene/ScriptsHandler.h"
#include "scene/Transform.h"
#include "ui/Button.h"
#include "ui/PopSlider.h"
#include "ui/UIManager.h"

using namespace Vantric;
using namespace Vantric::Platform;
using namespace Vantric::Testing;

namespace {

// The first test compares this text character for character with what Serialize writes, so key
// order, spacing and number formatting all matter. The fractions are sums of powers of two (0.75,
// 0.0625, 0.03125), which a float holds exactly, so they survive the round trip without stray
// digits.
const char* drawerJson = R"({"PopupSpeed":2.0,"Mode":1,"Layout":0,"PanelRatio":0.75,"PanelButtonRatio":1.0,)"
                         R"("ButtonsMargin":0.0625,"ButtonsSpacing":0.03125,"ButtonsSize":0.5,"OffsetX":0.0,)"
                         R"("OffsetY":0.0,"Display":true,"TargetDelta":[0.25,0.0],)"
                         R"("PopPanel":[{"Default Color":[1.0,1.0,1.0,1.0],"Hovered Color":[1.0,1.0,1.0,1.0],)"
                         R"("Pressed Color":[1.0,1.0,1.0,1.0],"Button Event ID":"X","TexPath":0,"TexFile":""},)"
                         R"({"Default Color":[1.0,1.0,1.0,1.0],"Hovered Color":[1.0,1.0,1.0,1.0],)"
                         R"("Pressed Color":[1.0,1.0,1.0,1.0],"Button Event ID":"","TexPath":0,"TexFile":""}],)"
                         R"("PanelButtons":[{"Default Color":[1.0,1.0,1.0,1.0],"Hovered Color":[1.0,1.0,1.0,1.0],)"
                         R"("Pressed Color":[1.0,1.0,1.0,1.0],"Button Event ID":"Farm","TexPath":0,"TexFile":"",)"
                         R"("Text":"Farm","Render":true,"Color":[1.0,1.0,1.0,1.0],"Position Offset":[0.0,0.0],)"
                         R"("Scale Ratio":[1.0,1.0]}]})";

// Builds a drawer from JSON and runs the start notifications, so callers get one whose pop button
// and panel buttons already exist. No pass has run yet when it returns.
std::shared_ptr<Entity> MakeDrawer(const char* json)
{
    SceneManager* scenes = SceneManager::GetInstance();
    auto entity = scenes->CreateEntity("PopSliderLeft", false);
    scenes->AddComponent("Transform", entity);
    scenes->AddComponent("PopSlider", entity);
    Transform* transform = entity->GetComponent<Transform>();
    // The closed position the tests measure from; changing x means changing the -0.4 and -0.15
    // expectations too.
    transform->position = {-0.4f, 0.0f, 0.0f};
    transform->scale = {0.2f, 0.6f, 1.0f};
    auto file = ParseJSONString(json);
    scenes->deserializeByName["PopSlider"](entity, file->Root());
    ScriptsHandler::GetInstance()->startNotifications.Invoke();
    return entity;
}

// Clicks the centre of the drawer's pop button (after a pass that updates hover).
void ClickPopButton(EngineHarness& harness, PopSlider& slider)
{
    // Converts from centred coordinates with y pointing up to pixels from the top left of a 1600
    // by 900 window: (-0.25, 0.25) becomes (400, 225). The position is read on every call because
    // the button moves with the drawer.
    const Transform* t = slider.popButton->GetComponent<Transform>();
    const int x = static_cast<int>((t->position.x + 0.5f) * 1600.0f);
    const int y = static_cast<int>((0.5f - t->position.y) * 900.0f);
    harness.Post(WM_MOUSEMOVE, 0, MousePosition(x, y));
    harness.Pass(16);
    // Press and release are queued together, so one pass handles the whole click.
    harness.Post(WM_LBUTTONDOWN, MK_LBUTTON, MousePosition(x, y));
    harness.Post(WM_LBUTTONUP, 0, MousePosition(x, y));
    harness.Pass(16);
}

}  // namespace

TEST(PopSlider, ReadsItsPartsAndAlwaysCallsItsPopButtonPopPanel)
{
    EngineHarness harness;
    auto entity = MakeDrawer(drawerJson);
    PopSlider* slider = entity->GetComponent<PopSlider>();
    EXPECT_EQ(slider->popButton->GetComponent<Button>()->eventId, "PopPanel") << "a file's \"X\" is replaced";
    // An ASSERT, because the next lines index element 0 and must not run on an empty list.
    ASSERT_EQ(slider->panelButtons.size(), 1u);
    EXPECT_EQ(slider->panelButtons[0]->GetComponent<Button>()->eventId, "Farm");
    EXPECT_EQ(slider->panelButtons[0]->GetComponent<FtFont>()->text, "Farm");

    auto writer = CreateJSONWriter();
    // Serialize writes only the drawer's members, so the caller supplies the enclosing braces.
    writer->writer->StartObject();
    slider->Serialize(*writer->writer);
    writer->writer->EndObject();
    std::string expected = drawerJson;
    // The search includes the quotes, so it skips the X inside "OffsetX" and finds the event id.
    expected.replace(expected.find("\"X\""), 3, "\"PopPanel\"");
    EXPECT_EQ(writer->Text(), expected);
}

TEST(PopSlider, OpensAndClosesIgnoringPressesWhileSliding)
{
    EngineHarness harness;
    harness.SettlePointer();
    auto entity = MakeDrawer(drawerJson);
    PopSlider* slider = entity->GetComponent<PopSlider>();
    Button* pop = slider->popButton->GetComponent<Button>();
    std::vector<std::string> seenByScripts;
    int id = -1;
    UIManager::GetInstance()->ButtonPressed.Subscribe(
        [&](std::shared_ptr<Entity>& e) { seenByScripts.push_back(e->GetComponent<Button>()->eventId); }, id);

    harness.Pass(16);  // lay the parts out
    ClickPopButton(harness, *slider);
    EXPECT_EQ(slider->slideState, 1);
    EXPECT_EQ(seenByScripts, std::vector<std::string>{"PopPanel_Open"}) << "scripts see the renamed id";
    // The first click advanced only one short pass after the press, so the drawer is still on its
    // way. Had this press been accepted, the id would have become PopPanel_Close.
    ClickPopButton(harness, *slider);
    EXPECT_EQ(pop->eventId, "PopPanel_Open") << "a press while sliding changes nothing";

    Transform* transform = entity->GetComponent<Transform>();
    // The limit of 20 passes makes a drawer that never arrives fail the checks below instead of
    // hanging the test.
    for (int i = 0; i < 20 && slider->slideState != 2; ++i) {
        harness.Pass(50);
    }
    EXPECT_EQ(slider->openState, 1);
    EXPECT_FLOAT_EQ(transform->position.x, -0.15f) << "arrives exactly at rest + delta";

    ClickPopButton(harness, *slider);
    EXPECT_EQ(pop->eventId, "PopPanel_Close");
    for (int i = 0; i < 20 && slider->slideState != 2; ++i) {
        harness.Pass(50);
    }
    EXPECT_EQ(slider->openState, 0);
    EXPECT_FLOAT_EQ(transform->position.x, -0.4f);
}

// Scripts bound before the drawer existed still see its press after the
// drawer has renamed its pop button.
TEST(PopSlider, SeesPressesBeforeScriptsBoundEarlier)
{
    EngineHarness harness;
    harness.SettlePointer();
    std::vector<std::string> seen;
    int first = -1, second = -1;
    UIManager* ui = UIManager::GetInstance();
    // Both subscriptions are made before the drawer exists, so plain subscription order would show
    // them the old id. The numeric prefixes also check that the two keep their own order.
    ui->ButtonPressed.Subscribe(
        [&](std::shared_ptr<Entity>& e) { seen.push_back("1 " + e->GetComponent<Button>()->eventId); }, first);
    ui->ButtonPressed.Subscribe(
        [&](std::shared_ptr<Entity>& e) { seen.push_back("2 " + e->GetComponent<Button>()->eventId); }, second);
    auto entity = MakeDrawer(drawerJson);
    PopSlider* slider = entity->GetComponent<PopSlider>();
    harness.Pass(16);
    ClickPopButton(harness, *slider);
    EXPECT_EQ(slider->slideState, 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"1 PopPanel_Open", "2 PopPanel_Open"}));
}

TEST(PopSlider, AFastDrawerNeverOvershoots)
{
    EngineHarness harness;
    auto entity = MakeDrawer(drawerJson);
    PopSlider* slider = entity->GetComponent<PopSlider>();
    // Fifty times the speed in the file, so that a step can exceed the remaining distance and has
    // to be cut short at the target.
    slider->popupSpeed = 100.0f;
    slider->Toggle(*slider->popButton->GetComponent<Button>());
    Transform* transform = entity->GetComponent<Transform>();
    float previous = transform->position.x;
    for (int i = 0; i < 5; ++i) {
        harness.Pass(50);
        // The small margin allows for float rounding; together with the next check it demands
        // movement that neither passes the target nor turns back.
        EXPECT_LE(transform->position.x, -0.15f + 1e-6f);
        EXPECT_GE(transform->position.x, previous);
        previous = transform->position.x;
    }
    EXPECT_EQ(slider->openState, 1);
}

TEST(PopSlider, AnotherSlidersPressDoesNotToggleThisOne)
{
    EngineHarness harness;
    auto first = MakeDrawer(drawerJson);
    // Both drawers come from the same JSON, so their pop buttons share the id PopPanel and only
    // the entity tells them apart.
    auto second = MakeDrawer(drawerJson);
    PopSlider* a = first->GetComponent<PopSlider>();
    PopSlider* b = second->GetComponent<PopSlider>();
    Button* bPop = b->popButton->GetComponent<Button>();
    // The event is raised by hand here, without pointer input, so the button's pressed flag is set
    // by hand as well.
    bPop->pressed = true;
    std::shared_ptr<Entity> pressed = b->popButton;
    UIManager::GetInstance()->ButtonPressed.Invoke(pressed);
    EXPECT_EQ(a->slideState, 2);
    EXPECT_EQ(b->slideState, 1);
}

TEST(PopSlider, DisplayFalseHidesQuadsAndTexts)
{
    EngineHarness harness;
    std::string hidden = drawerJson;
    // 14 is the length of "Display":true with its quotes.
    hidden.replace(hidden.find("\"Display\":true"), 14, "\"Display\":false");
    auto entity = MakeDrawer(hidden.c_str());
    PopSlider* slider = entity->GetComponent<PopSlider>();
    EXPECT_FALSE(slider->display);
    EXPECT_FALSE(slider->panel->GetComponent<Mesh2D>()->subscribed);
    EXPECT_FALSE(slider->popButton->GetComponent<Mesh2D>()->subscribed);
    EXPECT_FALSE(slider->panelButtons[0]->GetComponent<Mesh2D>()->subscribed);
    // The button's own JSON says "Render":true, yet its text is hidden: the drawer's Display
    // setting wins, and already does so before the first pass.
    EXPECT_FALSE(slider->panelButtons[0]->GetComponent<FtFont>()->render);
    slider->SetDisplay(true);
    EXPECT_TRUE(slider->panelButtons[0]->GetComponent<FtFont>()->render);
    EXPECT_TRUE(slider->panel->GetComponent<Mesh2D>()->subscribed);
}
