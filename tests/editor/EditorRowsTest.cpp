/*
 * Draws one component's inspector at a time inside a running engine, operates its widgets with
 * posted input, and checks the component's fields and the undo history. A test builds an entity,
 * points the fixture at the component, and runs frames; the subscribed draw callback then shows
 * that component's rows. Widgets are reached either by a real click at a computed place or by
 * queuing a label for activation. Results can be read only after the frames that process the input
 * have passed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "imgui.h"
#include "imgui_internal.h"

#include "EngineHarness.h"
#include "core/GameEngine.h"
#include "core/ResourceManager.h"
#include "editor/UndoHistory.h"
#include "platform/FileDialog.h"
#include "platform/PlatformWindow.h"
#include "render/Mesh2D.h"
#include "render/SpriteAnim.h"
#include "render/Texture2D.h"
#include "scene/EditorLists.h"
#include "scene/Entity.h"
#include "scene/SceneManager.h"
#include "scene/Transform.h"
#include "ui/Button.h"
#include "ui/Meter.h"

using namespace Vantric;
using namespace Vantric::Testing;
namespace P = Vantric::Platform;

namespace {

// Draws one component's inspector in a fixed window; a label queued with
// Activate is activated as if chosen by keyboard navigation.
class Inspector : public ::testing::Test {
protected:
    // The draw callback runs inside the engine's own editor drawing, so the inspector is laid out
    // in each frame that Pass runs. It captures the fixture, whose harness therefore has to be the
    // one running the frames.
    void SetUp() override
    {
        ASSERT_TRUE(harness.initResult);
        EditorLists::GetInstance()->EditorDraw.Subscribe([this] { Draw(); }, drawId);
    }

    // A test that stops early at an ASSERT can leave a hook holding references to its locals, so
    // the hook is cleared here whatever the outcome.
    void TearDown() override { P::SetFileDialogHook({}); }

    void Draw()
    {
        if (component == nullptr) {
            return;
        }
        // The fixed place and size keep the layout the same from frame to frame, so a click
        // computed from the last frame still lands on the same widget in the next.
        ImGui::SetNextWindowPos(ImVec2(100.0f, 50.0f), ImGuiCond_Always);
        ImGui::SetNextWindowSize(ImVec2(500.0f, 1000.0f), ImGuiCond_Always);
        ImGui::Begin("Inspector probe", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
        // Taken before the first row is drawn: this is the top left corner of that row, from which
        // the tests compute where to click.
        contentStart = ImGui::GetCursorScreenPos();
        itemWidth = ImGui::CalcItemWidth();
        if (pending) {
            // The id is computed inside the window, on the same id stack as the inspector's
            // top-level widgets; outside Begin and End the same label would hash to another id.
            pendingId = ImGui::GetID(pending->c_str());
            ImGui::ActivateItem(pendingId);
            if (forTyping) {
                // Makes a slider or drag field open for text entry instead of being nudged by the
                // keyboard. It has to follow ActivateItem, which resets these flags.
                GImGui->NavNextActivateFlags = ImGuiActivateFlags_PreferInput;
            }
            // Cleared so that one request activates the widget once and not again in each later
            // frame. pendingId stays for Activate to read.
            pending.reset();
        }
        component->DrawInspector();
        ImGui::End();
    }

    // Activates the widget with this label (a pressed button, a ticked box,
    // with `typing` a field taking keyboard entry); true when it was drawn.
    bool Activate(const std::string& label, bool typing = false)
    {
        pending = label;
        forTyping = typing;
        // ImGui carries out a queued activation in the next frame: this pass draws the window and
        // queues the id, and the second lets the widget react to it.
        harness.Pass(16);
        const ImGuiID id = pendingId;
        harness.Pass(16);
        // A field stays active, while a button may be active for one frame only or keep just the
        // navigation focus, so each of the three counts as reached.
        return GImGui->ActiveId == id || GImGui->ActiveIdPreviousFrame == id || GImGui->NavId == id;
    }

    // Needs a field already opened by Activate with typing set. The characters arrive in one frame
    // and Return goes down in a later one, so the text is in the field before it is committed.
    void Type(const std::string& text)
    {
        for (char c : text) {
            harness.Post(P::WM_CHAR, static_cast<unsigned char>(c), 1);
        }
        harness.Pass(16);
        harness.Post(P::WM_KEYDOWN, P::VK_RETURN, 1);
        harness.Pass(16);
        harness.Post(P::WM_KEYUP, P::VK_RETURN, 0xC0000001);
        harness.Pass(16);
    }

    // Moves, presses and releases in separate frames, so the widget is hovered before the press
    // and sees press and release as two events. The cursor is set in screen coordinates, the
    // button messages carry client ones.
    void ClickAt(const ImVec2& at)
    {
        const P::Point screen =
            P::ClientToScreen(harness.Window(), {static_cast<int>(at.x), static_cast<int>(at.y)});
        ASSERT_TRUE(P::SetCursorPos(screen.x, screen.y));
        harness.Pass(16);
        harness.Post(P::WM_LBUTTONDOWN, P::MK_LBUTTON, MousePosition(static_cast<int>(at.x), static_cast<int>(at.y)));
        harness.Pass(16);
        harness.Post(P::WM_LBUTTONUP, 0, MousePosition(static_cast<int>(at.x), static_cast<int>(at.y)));
        harness.Pass(16);
    }

    // Some component types come without a Mesh2D; tests that need one add it themselves.
    std::shared_ptr<Entity> MakeEntity(const char* type)
    {
        SceneManager* scenes = SceneManager::GetInstance();
        auto entity = scenes->CreateEntity("probe", false);
        scenes->AddComponent("Transform", entity);
        scenes->AddComponent(type, entity);
        return entity;
    }

    // Declared first, so the engine is up before the remaining members are initialised and is torn
    // down after them.
    EngineHarness harness;
    int drawId = -1;
    Component* component = nullptr;
    std::optional<std::string> pending;
    bool forTyping = false;
    ImGuiID pendingId = 0;
    ImVec2 contentStart;
    float itemWidth = 0.0f;
    UndoHistory* history = UndoHistory::GetInstance();
};

TEST_F(Inspector, ButtonColourEntryIsOneUndoableEditAndRenderClickIsUndone)
{
    auto entity = MakeEntity("Button");
    entity->AddComponent<Mesh2D>(true, true, true);
    Button* button = entity->GetComponent<Button>();
    component = button;
    harness.Pass(16);

    // The first row is the "Button Render" check box: a real click.
    const float box = ImGui::GetFrameHeight();
    // A check box is a square with sides of one frame height, so half of it in each direction from
    // the content start is its centre.
    ClickAt(ImVec2(contentStart.x + box * 0.5f, contentStart.y + box * 0.5f));
    EXPECT_FALSE(button->render);
    EXPECT_FALSE(entity->GetComponent<Mesh2D>()->subscribed);
    ASSERT_EQ(history->undoStack.size(), 1u);
    history->UndoLast();
    EXPECT_TRUE(button->render);
    EXPECT_TRUE(entity->GetComponent<Mesh2D>()->subscribed) << "undo applies the setting, not only the flag";

    // ImGui hashes a label only from the ### onwards, so this id holds whatever text is shown
    // before it. The entity id is part of it.
    const std::string id = "###buttonColG: " + std::to_string(entity->id) + "Hovered Color";
    ASSERT_TRUE(Activate(id, true));
    Type("0.25");
    EXPECT_FLOAT_EQ(button->hoveredColour[1], 0.25f);
    ASSERT_EQ(history->undoStack.size(), 1u) << "the undone click went to redo; one entry is one command";
    EXPECT_TRUE(history->redoStack.empty());
    history->UndoLast();
    EXPECT_FLOAT_EQ(button->hoveredColour[1], 1.0f);
    history->RedoLast();
    EXPECT_FLOAT_EQ(button->hoveredColour[1], 0.25f);
}

TEST_F(Inspector, ScaleToOriginalAspectUsesTheTextureAndTheClientShape)
{
    const P::Rect client = P::GetClientRect(GameEngine::gameWindow);
    const float heightOverWidth = static_cast<float>(client.Height()) / static_cast<float>(client.Width());
    for (const char* type : {"Button", "Texture2D"}) {
        SCOPED_TRACE(type);
        auto entity = MakeEntity(type);
        if (entity->GetComponent<Mesh2D>() == nullptr) {
            entity->AddComponent<Mesh2D>(true, true, true);
        }
        Mesh2D* mesh = entity->GetComponent<Mesh2D>();
        mesh->texture->aspect = 2.0f;
        Transform* transform = entity->GetComponent<Transform>();
        transform->scale = {0.3f, 0.4f, 1.0f};
        // Both branches need a common pointer type, hence the cast to the base class on one of
        // them.
        component = std::string(type) == "Button" ? static_cast<Component*>(entity->GetComponent<Button>())
                                                  : entity->GetComponent<Texture2D>();
        ASSERT_TRUE(Activate("Scale to original aspect"));
        // Scale is relative to the client area, so the texture's aspect is corrected by the
        // client's shape. On a 16:9 client this gives 2 * 0.4 * 9 / 16 = 0.45.
        EXPECT_FLOAT_EQ(transform->scale.x, 2.0f * 0.4f * heightOverWidth);

        mesh->texture->aspect = -1.0f;  // no image: nothing changes
        transform->scale.x = 0.3f;
        Activate("Scale to original aspect");
        EXPECT_FLOAT_EQ(transform->scale.x, 0.3f);
    }
}

TEST_F(Inspector, MeterImageChoiceFollowsThePath)
{
    auto entity = MakeEntity("Meter");
    Meter* meter = entity->GetComponent<Meter>();
    component = meter;
    struct Case {
        const char* button;
        std::string path;
        int folder;
        std::string file;
    };
    const std::string engineFolder = ResourceManager::GetFolder(1);
    // The first "Game" in the path decides: it and the one character after it are cut off with all
    // before them. So "MyGames/x" leaves "/x", and the later "Game" stays in the name. An engine
    // path gives choice 0 and keeps its leading slash; a path with neither is cut to the bare file
    // name.
    const Case cases[] = {
        {"Load New Texture For BG", "/data/Game/ui/bar.dds", 1, "ui/bar.dds"},
        {"Load New Texture For Meter", "/data/MyGames/x/Game\\b.dds", 1, "/x/Game\\b.dds"},
        {"Load New Texture For Meter", engineFolder + "white.dds", 0, "/white.dds"},
        {"Load New Texture For BG", "/elsewhere/pics/tile.dds", 1, "tile.dds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Answers the dialog with this case's path. The lambda refers to the loop's case, so it is
        // replaced in each round.
        P::SetFileDialogHook([&](P::FileDialogKind, const std::string&) { return std::optional<std::string>(c.path); });
        ASSERT_TRUE(Activate(c.button));
        const bool background = std::string(c.button).ends_with("BG");
        EXPECT_EQ(background ? meter->bgTexPath : meter->meterTexPath, c.folder);
        EXPECT_EQ(background ? meter->backTexFile : meter->frontTexFile, c.file);
    }
    // The engine image was loaded from the whole chosen path onto the bar.
    EXPECT_TRUE(meter->bar->GetComponent<Mesh2D>()->texture->pixels != nullptr);

    // An empty optional stands for a cancelled dialog; the name left by the last case must survive
    // it.
    P::SetFileDialogHook([](P::FileDialogKind, const std::string&) { return std::optional<std::string>(); });
    ASSERT_TRUE(Activate("Load New Texture For BG"));
    EXPECT_EQ(meter->backTexFile, "tile.dds") << "a cancelled dialog changes nothing";
}

TEST_F(Inspector, MeterSliderAndTypedFieldsAreEachOneUndoableEdit)
{
    auto entity = MakeEntity("Meter");
    Meter* meter = entity->GetComponent<Meter>();
    meter->maxValue = 10.0f;
    meter->value = 10.0f;
    component = meter;
    harness.Pass(16);

    // "Percentage of Meter" is the slider under the first text line.
    const float y = contentStart.y + ImGui::GetTextLineHeightWithSpacing() + ImGui::GetFrameHeight() * 0.5f;
    // A quarter along a slider reaching to 10 is about 2.5; the bounds of 1 and 4 leave room for
    // the grab's width and padding.
    ClickAt(ImVec2(contentStart.x + itemWidth * 0.25f, y));
    EXPECT_GT(meter->value, 1.0f);
    EXPECT_LT(meter->value, 4.0f);
    ASSERT_EQ(history->undoStack.size(), 1u);
    const float slid = meter->value;
    history->UndoLast();
    EXPECT_FLOAT_EQ(meter->value, 10.0f);
    history->RedoLast();
    EXPECT_FLOAT_EQ(meter->value, slid);

    // The labelled fields exist and take typed entries, each one command.
    ASSERT_TRUE(Activate("###MaxValueOfMeter", true));
    Type("20");
    EXPECT_FLOAT_EQ(meter->maxValue, 20.0f);
    ASSERT_TRUE(Activate("###posY: ", true));
    Type("0.3");
    EXPECT_FLOAT_EQ(meter->meterPos.y, 0.3f);
    EXPECT_FLOAT_EQ(meter->bar->GetComponent<Transform>()->position.y, 0.3f) << "copied into the bar";
    // The redone slide, the maximum and the position make three commands. The two undos below take
    // back the typed ones, newest first, and leave the slide.
    EXPECT_EQ(history->undoStack.size(), 3u);
    history->UndoLast();
    history->UndoLast();
    EXPECT_FLOAT_EQ(meter->maxValue, 10.0f);
    EXPECT_FLOAT_EQ(meter->meterPos.y, 0.0f);
}

TEST_F(Inspector, UpdateSpriteRunsSetupWithTheFields)
{
    auto entity = MakeEntity("SpriteAnim");
    if (entity->GetComponent<Mesh2D>() == nullptr) {
        entity->AddComponent<Mesh2D>(true, true, true);
    }
    SpriteAnim* sprite = entity->GetComponent<SpriteAnim>();
    sprite->Setup(4, 2, 0.1f, true);
    component = sprite;
    harness.Pass(16);
    ASSERT_TRUE(sprite->inspectorFields);
    EXPECT_EQ(sprite->inspectorFields->frames, 4);
    EXPECT_FLOAT_EQ(sprite->inspectorFields->frameTime, 0.1f);

    ASSERT_TRUE(Activate("###frames: ", true));
    Type("6");
    ASSERT_TRUE(Activate("###animspeed: ", true));
    Type("0.25");
    // Typing 6 changed only the inspector's own copy of the fields.
    EXPECT_EQ(sprite->columns, 4) << "fields apply only through Update Sprite";
    ASSERT_TRUE(Activate("Update Sprite"));
    EXPECT_EQ(sprite->columns, 6);
    EXPECT_EQ(sprite->rows, 2);
    // The two rows give two variants; the column count went from 4 to 6 without changing that.
    ASSERT_EQ(sprite->variants.size(), 2u);
    EXPECT_FLOAT_EQ(sprite->variants.front()->frameTime, 0.25f) << "seconds per frame, as in files";
    EXPECT_TRUE(sprite->variants.front()->loop);
    EXPECT_TRUE(sprite->ready);
}

}  // namespace
