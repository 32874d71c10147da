/*
 * Checks the ImGui layer of the editor: reading its settings, the frame time it passes on, drawing
 * over the game picture and forwarding input. The EditorHost fixture starts the engine and
 * subscribes DrawWindow to the editor draw list, so a test fills in contents, runs passes and then
 * reads pixels or ImGui state. Posted messages take effect in a later Pass, which is why passes
 * stand between an input and its check. The settings test works without the engine and therefore
 * creates and destroys its own ImGui context.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "imgui.h"
#include "imgui_internal.h"

#include "EngineHarness.h"
#include "RenderHelpers.h"
#include "core/GameEngine.h"
#include "core/SingletonMem.h"
#include "editor/ImguiManager.h"
#include "input/InputSystem.h"
#include "scene/EditorLists.h"

using namespace Vantric;
using namespace Vantric::Testing;
namespace P = Vantric::Platform;
namespace fs = std::filesystem;

namespace {

// 0.2 * 255 is 51, and 0.3 * 255 is 76.5, which rounds up to 77.
const Rgb background{51, 77, 77};  // the scene clear colour (0.2, 0.3, 0.3)

// A harness whose editor draw list shows one test window at a fixed place.
class EditorHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        CaptureFrames();
        ASSERT_TRUE(harness.initResult);
        manager = ImguiManager::GetInstance();
        EditorLists::GetInstance()->EditorDraw.Subscribe([this] { DrawWindow(); }, drawId);
    }

    void DrawWindow()
    {
        // With no contents set, no window is submitted and the frame shows the game alone.
        if (!contents) {
            return;
        }
        // Position and size are forced on each frame, so by default the window covers x 200 to 500
        // and y 150 to 350, and pixel (350, 250) is its centre.
        ImGui::SetNextWindowPos(windowPos, ImGuiCond_Always);
        ImGui::SetNextWindowSize(ImVec2(300.0f, 200.0f), ImGuiCond_Always);
        // At full alpha the game picture cannot blend into the colour that the pixel checks read.
        ImGui::SetNextWindowBgAlpha(1.0f);
        // NoDecoration hides the scrollbar but still lets the wheel scroll, and NoSavedSettings
        // keeps this window out of the layout file.
        ImGui::Begin("Probe", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
        contents();
        ImGui::End();
    }

    // Puts the pointer at client position (x, y).
    void PointAt(const ImVec2& at)
    {
        const P::Point screen = P::ClientToScreen(harness.Window(), {static_cast<int>(at.x), static_cast<int>(at.y)});
        ASSERT_TRUE(P::SetCursorPos(screen.x, screen.y));
    }

    // Press and release go into separate passes, so ImGui sees one frame with the button down and
    // one with it up. The messages carry position 0, so the pointer has to be placed with PointAt
    // first.
    void Click(unsigned down, unsigned up, P::WPARAM flags)
    {
        harness.Post(down, flags, 0);
        harness.Pass(16);
        harness.Post(up, 0, 0);
        harness.Pass(16);
    }

    EngineHarness harness;
    ImguiManager* manager = nullptr;
    int drawId = -1;
    ImVec2 windowPos{200.0f, 150.0f};
    std::function<void()> contents;
};

TEST(EditorSettings, FlagArraysAreOredAndMissingKeysReadAsZero)
{
    struct Case {
        const char* json;
        int ioFlags;
        int dockspaceFlags;
        float hierarchyRatio;
    };
    // The first row gives 1 | 64 = 65 and 8 | 64 = 72. An empty array, a plain number where an
    // array belongs and a missing key all give 0.
    const Case cases[] = {
        {R"({"IOConfigFlags": [1, 64], "DockspaceFlags": [8, 64], "HierarchyRatio": 0.2})", 65, 72, 0.2f},
        {R"({"IOConfigFlags": [], "DockspaceFlags": []})", 0, 0, 0.0f},
        {R"({"IOConfigFlags": 3})", 0, 0, 0.0f},
        {R"({})", 0, 0, 0.0f},
    };
    const fs::path file = fs::temp_directory_path() / "vantric_config_editor.json";
    // The loop reads and writes ImGui::GetIO(), which needs a current context.
    ImGui::CreateContext();
    ImguiManager* manager = ImguiManager::GetInstance();
    for (const Case& c : cases) {
        // The temporary stream closes at the end of this statement, so the text is on file before
        // it is read back.
        std::ofstream(file) << c.json;
        // Without the reset, the 65 from the first row could still be there when later rows expect
        // 0.
        ImGui::GetIO().ConfigFlags = 0;
        manager->ApplySettings(ReadEditorSettings(file.string()));
        EXPECT_EQ(ImGui::GetIO().ConfigFlags, c.ioFlags) << c.json;
        EXPECT_EQ(manager->settings.dockspaceFlags, c.dockspaceFlags) << c.json;
        EXPECT_FLOAT_EQ(manager->settings.hierarchyRatio, c.hierarchyRatio) << c.json;
    }
    fs::remove(file);
    ImGui::DestroyContext();
    DestroySingletons();
}

TEST_F(EditorHost, InitAppliesTheShippedSettingsFile)
{
    const EditorSettings shipped = ReadEditorSettings(ImguiManager::SettingsPath());
    // Missing keys read as zero, so without this check an empty settings file would let the
    // comparison below pass as 0 == 0.
    EXPECT_NE(shipped.dockspaceFlags, 0);
    EXPECT_EQ(manager->settings.dockspaceFlags, shipped.dockspaceFlags);
    EXPECT_EQ(ImGui::GetIO().ConfigFlags & shipped.ioConfigFlags, shipped.ioConfigFlags);
    EXPECT_STREQ(ImGui::GetIO().IniFilename, ImguiManager::LayoutPath().c_str());
    EXPECT_TRUE(std::string(ImGui::GetIO().IniFilename).starts_with(Paths::ConfigDir())) << "beside the settings";
}

TEST_F(EditorHost, DeltaTimeIsTheLastFrameCappedOrTheFixedStep)
{
    const float fixedStep = GameEngine::GetInstance()->fixedDeltaTimeF;
    // 200 ms is capped to 0.05 s, 20 ms passes through as 0.02 s, 0 ms is replaced by the fixed
    // step, and 50 ms lies exactly on the cap.
    const std::pair<std::uint32_t, float> cases[] = {{200, 0.05f}, {20, 0.02f}, {0, fixedStep}, {50, 0.05f}};
    for (const auto& [frameMs, expected] : cases) {
        harness.Pass(frameMs);
        harness.Pass(16);  // ImGui gets the time of the pass before
        EXPECT_FLOAT_EQ(ImGui::GetIO().DeltaTime, expected) << frameMs << " ms";
    }
}

TEST_F(EditorHost, OverlayDrawsOverTheGameFrameAndTheDemoWindowFollowsItsSwitch)
{
    harness.Pass(16);
    EXPECT_TRUE(Near(ReadPixel(350, 250), background)) << ToString(ReadPixel(350, 250));

    contents = [] { ImGui::Text("overlay"); };
    harness.Pass(16);
    // The window background: light grey 0.86 at full alpha.
    EXPECT_TRUE(Near(ReadPixel(350, 250), {219, 219, 219})) << ToString(ReadPixel(350, 250));
    // This point lies outside the test window, so the overlay must leave the game picture there
    // untouched.
    EXPECT_TRUE(Near(ReadPixel(1000, 700), background)) << ToString(ReadPixel(1000, 700));

    manager->showDemoWindow = true;
    harness.Pass(16);
    harness.Pass(16);
    const ImGuiWindow* demo = ImGui::FindWindowByName("Dear ImGui Demo");
    ASSERT_NE(demo, nullptr);
    ASSERT_TRUE(demo->Active);
    // The middle of the title bar is worked out once, so the same pixel can be read again after
    // the window is gone.
    const int titleX = static_cast<int>(demo->Pos.x + demo->Size.x * 0.5f);
    const int titleY = static_cast<int>(demo->Pos.y + demo->TitleBarHeight() * 0.5f);
    const Rgb title = ReadPixel(titleX, titleY);
    EXPECT_FALSE(Near(title, background, 10)) << ToString(title);
    EXPECT_GT(title[1], title[0]) << "green-tinted title bar " << ToString(title);

    manager->showDemoWindow = false;
    harness.Pass(16);
    // ImGui keeps a window's object after it stops being submitted, so the pointer is still valid
    // and only Active changes.
    EXPECT_FALSE(demo->Active);
    EXPECT_TRUE(Near(ReadPixel(titleX, titleY), background)) << ToString(ReadPixel(titleX, titleY));
}

TEST_F(EditorHost, ImguiReceivesClicksKeysCharactersAndTheWheel)
{
    // InputText edits this buffer in place as a zero-terminated string. Its size stays 32, so the
    // checks compare c_str().
    std::string text(32, '\0');
    ImVec2 buttonCentre;
    int presses = 0;
    int rightClicks = 0;
    bool focusText = true;
    float scrollY = 0.0f;
    contents = [&] {
        // Focus is requested once only, since asking on each frame would keep pulling it back from
        // the button.
        if (focusText) {
            ImGui::SetKeyboardFocusHere();
            focusText = false;
        }
        ImGui::InputText("##text", text.data(), text.size());
        presses += ImGui::Button("Press", ImVec2(120.0f, 40.0f)) ? 1 : 0;
        // The button is 120 by 40, so its centre is 60 and 20 from its corner. The layout is known
        // only once a frame has drawn it.
        buttonCentre = ImVec2(ImGui::GetItemRectMin().x + 60.0f, ImGui::GetItemRectMin().y + 20.0f);
        rightClicks += ImGui::IsMouseClicked(ImGuiMouseButton_Right) ? 1 : 0;
        // Contents far taller than the 200-pixel window give the wheel something to scroll.
        ImGui::Dummy(ImVec2(10.0f, 2000.0f));
        scrollY = ImGui::GetScrollY();
    };
    harness.Pass(16);
    harness.Pass(16);

    for (const unsigned character : {unsigned{'a'}, 0u, 0x1F600u, unsigned{'b'}}) {
        harness.Post(P::WM_CHAR, character, 1);
    }
    harness.Pass(16);
    // EF BF BD is U+FFFD in UTF-8. The literal is split before "b" because the hex escape would
    // otherwise take that letter as another digit.
    EXPECT_STREQ(text.c_str(), "a\xEF\xBF\xBD" "b") << "0 ignored, U+1F600 arrives as U+FFFD";
    harness.Post(P::WM_KEYDOWN, P::VK_BACK, 1);
    harness.Pass(16);
    harness.Post(P::WM_KEYUP, P::VK_BACK, 0xC0000001);
    harness.Pass(16);
    EXPECT_STREQ(text.c_str(), "a\xEF\xBF\xBD") << "Backspace through the key map";

    // Ctrl held: Ctrl+A selects the whole text, which the next character replaces.
    harness.Post(P::WM_KEYDOWN, P::VK_CONTROL, 1);
    harness.Post(P::WM_KEYDOWN, 'A', 1);
    harness.Pass(16);
    harness.Post(P::WM_KEYUP, 'A', 0xC0000001);
    harness.Post(P::WM_KEYUP, P::VK_CONTROL, 0xC0000001);
    harness.Pass(16);
    EXPECT_FALSE(ImGui::GetIO().KeyCtrl) << "released with the key";
    harness.Post(P::WM_CHAR, 'z', 1);
    harness.Pass(16);
    EXPECT_STREQ(text.c_str(), "z") << "Ctrl+A reached the text field";

    PointAt(buttonCentre);
    harness.Pass(16);
    Click(P::WM_LBUTTONDOWN, P::WM_LBUTTONUP, P::MK_LBUTTON);
    EXPECT_EQ(presses, 1);
    Click(P::WM_RBUTTONDOWN, P::WM_RBUTTONUP, P::MK_RBUTTON);
    EXPECT_EQ(rightClicks, 1);

    EXPECT_EQ(scrollY, 0.0f);
    // The high word of the message holds the signed wheel step. Going through 16 bits turns -120
    // into 0xFF88, so the shifted value is 0xFF880000 with no sign bits above it.
    const auto wheelDown = static_cast<P::WPARAM>(static_cast<std::uint16_t>(-P::WHEEL_DELTA)) << 16;
    harness.Post(P::WM_MOUSEWHEEL, wheelDown, 0);
    harness.Pass(16);
    harness.Pass(16);
    EXPECT_GT(scrollY, 0.0f);
}

TEST_F(EditorHost, OneDoubleClickEventPerFrameInWhichImguiReportsOne)
{
    std::vector<int> raised;
    std::vector<int> reported;
    int frame = 0;
    int id = -1;
    InputSystem::GetInstance()->LMouseDoubleClick.Subscribe([&](unsigned, int, int) { raised.push_back(frame); },
                                                            id);
    contents = [&] {
        // Inserts the frame number once when ImGui reports a double-click and zero times
        // otherwise.
        reported.insert(reported.end(), ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left) ? 1 : 0, frame);
    };
    // The pointer stays on empty space outside the test window.
    windowPos = ImVec2(900.0f, 500.0f);
    PointAt(ImVec2(100.0f, 100.0f));
    auto pass = [&](std::uint32_t ms) {
        // The count goes up before the pass, so both recorders store the number of the frame in
        // progress.
        ++frame;
        harness.Pass(ms);
    };
    auto click = [&] {
        harness.Post(P::WM_LBUTTONDOWN, P::MK_LBUTTON, MousePosition(100, 100));
        pass(16);
        harness.Post(P::WM_LBUTTONUP, 0, MousePosition(100, 100));
        pass(16);
    };
    // ImGui's clock advances by the capped frame time: seven passes of 50 ms
    // outlast its double-click time.
    auto pause = [&] {
        // This makes 0.35 s against ImGui's default limit of 0.30 s. Longer passes would not help,
        // as each counts for at most 50 ms.
        for (int i = 0; i < 7; ++i) {
            pass(50);
        }
    };
    pass(16);
    click();
    click();  // a double-click on this click's first pass
    // A click takes two passes, so the press was one frame ago. The first pass is frame 1 and the
    // clicks take frames 2 to 5, which puts this double-click at 4 and the second one at 17.
    const int firstDouble = frame - 1;
    click();  // a triple click is no double-click
    pause();
    click();
    click();
    const int secondDouble = frame - 1;
    pass(16);

    EXPECT_EQ(raised, (std::vector<int>{firstDouble, secondDouble}));
    EXPECT_EQ(raised, reported);
    // The handler refers to local variables of this test, so it must be gone before they are.
    InputSystem::GetInstance()->LMouseDoubleClick.Unsubscribe(id);
}

}  // namespace
