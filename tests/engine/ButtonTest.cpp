/*
 * Drives buttons the way a player would: mouse messages are posted to the window, a pass of the
 * engine handles them, and the tests look at the button's flags, the events sent or the pixels
 * drawn. Hover is worked out during a pass and a press is judged against the hover of the pass
 * before, so tests move the pointer, run a pass, and only then press. Each test builds its own
 * harness first, since the singletons used by the helpers depend on it. The last test leaves input
 * aside and checks the JSON form.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "EngineHarness.h"
#include "RenderHelpers.h"
#include "core/GameEngine.h"
#include "core/JSONFile.h"
#include "render/Mesh2D.h"
#include "scene/Entity.h"
#include "scene/SceneManager.h"
#include "scene/ScriptsHandler.h"
#include "scene/Transform.h"
#include "ui/Button.h"
#include "ui/UIManager.h"
#include "platform/Paths.h"

using namespace Vantric;
using namespace Vantric::Platform;
using namespace Vantric::Testing;

namespace {

// A scene button at `position` with `scale`, listening to input as if the
// scripts were running.
std::shared_ptr<Entity> MakeButton(glm::vec2 position, glm::vec2 scale, const std::string& eventId)
{
    SceneManager* scenes = SceneManager::GetInstance();
    auto entity = scenes->CreateEntity("button", false);
    scenes->AddComponent("Transform", entity);
    scenes->AddComponent("Button", entity);
    Transform* transform = entity->GetComponent<Transform>();
    transform->position = {position, 0.0f};
    transform->scale = {scale, 1.0f};
    transform->RecomputeMatrices();
    Button* button = entity->GetComponent<Button>();
    button->eventId = eventId;
    button->SetTexture(0, "white.dds");
    // Invoke reaches only what has subscribed by now, so it comes after the button is complete.
    ScriptsHandler::GetInstance()->startNotifications.Invoke();
    return entity;
}

// Records the event id of each delivered press. The handler captures this and is not unsubscribed
// here, so the object must stay where it is and must outlive the last pass that can deliver a
// press.
struct Presses {
    std::vector<std::string> log;
    int id = -1;
    Presses()
    {
        UIManager::GetInstance()->ButtonPressed.Subscribe(
            [this](std::shared_ptr<Entity>& e) { log.push_back(e->GetComponent<Button>()->eventId); }, id);
    }
};

}  // namespace

TEST(Button, HoverUsesStrictEdgesInCentredWindowUnits)
{
    EngineHarness harness;
    // The size sets the pixel edges tested below. SWP_NOMOVE makes the two zeros for the position
    // irrelevant.
    SetWindowPos(harness.Window(), 0, 0, 800, 600, SWP_NOMOVE | SWP_NOZORDER);
    harness.SettlePointer();
    auto entity = MakeButton({0.0f, 0.0f}, {0.2f, 0.1f}, "Start");
    Button* button = entity->GetComponent<Button>();
    // Scale is a share of the window, centred on (400, 300): 0.2 * 800 = 160 pixels wide puts the
    // right edge at 480, and 0.1 * 600 = 60 high puts the lower edge at 330. A pointer exactly on
    // an edge is outside.
    const struct {
        int x, y;
        bool hovered;
    } cases[] = {{401, 301, true}, {480, 300, false}, {479, 300, true}, {400, 330, false}, {400, 329, true}};
    for (const auto& c : cases) {
        harness.Post(WM_MOUSEMOVE, 0, MousePosition(c.x, c.y));
        harness.Pass(16);
        EXPECT_EQ(button->hovered, c.hovered) << c.x << "," << c.y;
    }
}

TEST(Button, PressActsOnMouseDownAndLeavingCancelsIt)
{
    EngineHarness harness;
    harness.SettlePointer();
    auto entity = MakeButton({0.0f, 0.0f}, {0.2f, 0.2f}, "Start");
    Button* button = entity->GetComponent<Button>();
    Presses presses;

    // Entering and pressing in the same pass is not a press: hover comes
    // from the last UI update.
    harness.Post(WM_MOUSEMOVE, 0, MousePosition(800, 450));
    harness.Post(WM_LBUTTONDOWN, MK_LBUTTON, MousePosition(800, 450));
    harness.Pass(16);
    EXPECT_TRUE(presses.log.empty());
    harness.Post(WM_LBUTTONUP, 0, MousePosition(800, 450));
    harness.Pass(16);

    // The pointer has rested on the button since the earlier pass, so this time the press counts,
    // and it is delivered on button down without waiting for the release.
    harness.Post(WM_LBUTTONDOWN, MK_LBUTTON, MousePosition(800, 450));
    harness.Pass(16);
    EXPECT_EQ(presses.log, std::vector<std::string>{"Start"});
    EXPECT_TRUE(button->pressed);
    // The mouse button is still held here, so it is the movement alone that clears pressed.
    harness.Post(WM_MOUSEMOVE, MK_LBUTTON, MousePosition(100, 100));
    harness.Pass(16);
    EXPECT_FALSE(button->pressed) << "leaving the button cancels the press";
    harness.Post(WM_LBUTTONUP, 0, MousePosition(100, 100));
    harness.Pass(16);
    EXPECT_EQ(presses.log.size(), 1u) << "no second event on release";
}

TEST(Button, SilentNonListeningAndStoppedButtons)
{
    EngineHarness harness;
    harness.SettlePointer();
    auto silent = MakeButton({-0.3f, 0.0f}, {0.2f, 0.2f}, "");
    auto deaf = std::make_shared<Entity>("deaf", false);
    Transform* transform = deaf->AddComponent<Transform>(false);
    transform->position = {0.3f, 0.0f, 0.0f};
    transform->scale = {0.2f, 0.2f, 1.0f};
    // This entity is built by hand, without the scene manager, so it adds its own mesh. The false
    // passed to the button is what keeps it from listening.
    deaf->AddComponent<Mesh2D>(true, true, true);
    Button* deafButton = deaf->AddComponent<Button>(false);
    deafButton->eventId = "Deaf";
    ScriptsHandler::GetInstance()->startNotifications.Invoke();
    Presses presses;

    // The centres of the two buttons: 800 - 0.3 * 1600 = 320 and 800 + 0.3 * 1600 = 1280. Moving
    // and pressing take separate passes, because a press in the same pass as the move would be
    // ignored anyway.
    for (const int x : {320, 1280}) {
        harness.Post(WM_MOUSEMOVE, 0, MousePosition(x, 450));
        harness.Pass(16);
        harness.Post(WM_LBUTTONDOWN, MK_LBUTTON, MousePosition(x, 450));
        harness.Pass(16);
        harness.Post(WM_LBUTTONUP, 0, MousePosition(x, 450));
        harness.Pass(16);
    }
    EXPECT_TRUE(presses.log.empty());
    EXPECT_TRUE(deafButton->hovered) << "a button that does not listen still shows hover";
    EXPECT_FALSE(deafButton->pressed);

    // After the scripts stop, buttons no longer follow the pointer.
    Button* button = silent->GetComponent<Button>();
    // From here the pointer returns to the first button's centre, where it would hover if the
    // button still followed it.
    ScriptsHandler::GetInstance()->stopNotifications.Invoke();
    harness.Post(WM_MOUSEMOVE, 0, MousePosition(320, 450));
    harness.Pass(16);
    EXPECT_FALSE(button->hovered);
}

// The game destroys entities inside button handlers: later handlers of the
// same press still get a living entity, which goes once the press is over.
TEST(Button, AHandlerMayRemoveThePressedEntity)
{
    EngineHarness harness;
    harness.SettlePointer();
    auto entity = MakeButton({0.0f, 0.0f}, {0.2f, 0.2f}, "Close");
    // A weak pointer watches the entity without keeping it alive.
    std::weak_ptr<Entity> watch = entity;
    std::vector<std::string> seen;
    int remover = -1, reader = -1;
    UIManager* ui = UIManager::GetInstance();
    // The remover subscribes before the reader, so the reader runs when the removal has already
    // been requested.
    ui->ButtonPressed.Subscribe([](std::shared_ptr<Entity>& e) { SceneManager::GetInstance()->RemoveEntity(e); },
                                remover);
    ui->ButtonPressed.Subscribe(
        [&](std::shared_ptr<Entity>& e) { seen.push_back(e->name + " " + e->GetComponent<Button>()->eventId); },
        reader);
    // The test's own reference has to go, or the entity could not expire.
    entity.reset();
    harness.Post(WM_MOUSEMOVE, 0, MousePosition(800, 450));
    harness.Pass(16);
    harness.Post(WM_LBUTTONDOWN, MK_LBUTTON, MousePosition(800, 450));
    harness.Pass(16);
    EXPECT_EQ(seen, std::vector<std::string>{"button Close"});
    EXPECT_TRUE(watch.expired()) << "gone once the press is delivered";
    harness.Post(WM_LBUTTONUP, 0, MousePosition(800, 450));
    harness.Pass(16);
}

TEST(Button, TintFollowsHoverAndPressOnScreen)
{
    EngineHarness harness;
    CaptureFrames();
    harness.SettlePointer();
    auto entity = MakeButton({0.0f, 0.0f}, {0.2f, 0.2f}, "Start");
    Button* button = entity->GetComponent<Button>();
    // Each state has its own pure colour channel, so a single pixel at the button's centre tells
    // which tint was drawn.
    button->defaultColour = {1.0f, 0.0f, 0.0f, 1.0f};
    button->hoveredColour = {0.0f, 1.0f, 0.0f, 1.0f};
    button->pressedColour = {0.0f, 0.0f, 1.0f, 1.0f};
    harness.Post(WM_MOUSEMOVE, 0, MousePosition(10, 10));
    harness.Pass(16);
    harness.Pass(16);
    EXPECT_TRUE(Near(ReadPixel(800, 450), {255, 0, 0})) << ToString(ReadPixel(800, 450));
    harness.Post(WM_MOUSEMOVE, 0, MousePosition(800, 450));
    harness.Pass(16);
    EXPECT_TRUE(Near(ReadPixel(800, 450), {0, 255, 0})) << ToString(ReadPixel(800, 450));
    harness.Post(WM_LBUTTONDOWN, MK_LBUTTON, MousePosition(800, 450));
    harness.Pass(16);
    EXPECT_TRUE(Near(ReadPixel(800, 450), {0, 0, 255})) << ToString(ReadPixel(800, 450));
}

TEST(Button, JsonRoundTripInKeyOrder)
{
    EngineHarness harness;
    // The fractions, such as 0.5 and 0.25, are exact in binary, so they come back as the same text
    // and the whole string can be compared.
    const char* json =
        R"({"Default Color":[1.0,0.5,0.25,1.0],"Hovered Color":[0.5,0.5,0.5,1.0],"Pressed Color":[0.0,0.0,0.0,0.5],)"
        R"("Button Event ID":"Start","TexPath":1,"TexFile":"BtnStart.dds"})";
    SceneManager* scenes = SceneManager::GetInstance();
    auto entity = scenes->CreateEntity("b", false);
    scenes->AddComponent("Transform", entity);
    scenes->AddComponent("Button", entity);
    auto file = ParseJSONString(json);
    scenes->deserializeByName["Button"](entity, file->Root());
    Button* button = entity->GetComponent<Button>();
    EXPECT_EQ(button->texturePath, Paths::DataPath("Textures/Mirewick/BtnStart.dds"));
    // A width above zero shows that the picture was really loaded and the path not merely stored.
    EXPECT_GT(entity->GetComponent<Mesh2D>()->texture->width, 0);
    auto writer = CreateJSONWriter();
    writer->writer->StartObject();
    button->Serialize(*writer->writer);
    writer->writer->EndObject();
    // Comparing text, not parsed values, also fixes the order of the keys.
    EXPECT_EQ(writer->Text(), json);
}
