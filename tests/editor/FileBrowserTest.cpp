/*
 * Drives a FileBrowser through harness frames and posted keyboard messages, then reads its fields
 * to see how it reacted. The fixture fills a temporary folder with two subfolders and three files,
 * and an EditorDraw subscriber draws the browser, so posted input needs a pass before its effect
 * can be checked. Open has to come before Type and Press, because there is no browser to draw
 * until then.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "EngineHarness.h"
#include "editor/FileBrowser.h"
#include "platform/FileDialog.h"
#include "platform/PlatformWindow.h"
#include "scene/EditorLists.h"

using namespace Vantric;
using namespace Vantric::Testing;
namespace P = Vantric::Platform;
namespace fs = std::filesystem;

namespace {

class FileBrowserFrames : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(harness.initResult);
        // Files left by an earlier run with the same process id would upset the counts the tests
        // expect.
        fs::remove_all(root);
        fs::create_directories(root / "Levels");
        fs::create_directories(root / "Art");
        std::ofstream(root / "b.json") << "{}";
        std::ofstream(root / "a.json") << "{}";
        std::ofstream(root / "picture.png") << "x";
        EditorLists::GetInstance()->EditorDraw.Subscribe(
            [this] {
                if (browser) {
                    browser->Draw();
                }
            },
            drawId);
    }
    void TearDown() override { fs::remove_all(root); }

    void Open(P::FileDialogKind kind, const std::string& extension)
    {
        // emplace destroys the browser of an earlier Open, so a test can open a second dialog with
        // fresh state.
        browser.emplace(kind, extension, root);
        // The path field takes the keyboard on the dialog's second frame.
        harness.Pass(16);
        harness.Pass(16);
    }

    // A refocused path field takes the keyboard one frame later.
    void Type(const std::string& text)
    {
        harness.Pass(16);
        for (char c : text) {
            // The cast through unsigned char keeps a byte above 127 from being sign-extended into
            // a huge character code.
            harness.Post(P::WM_CHAR, static_cast<unsigned char>(c), 1);
        }
        harness.Pass(16);
    }

    void Press(unsigned key)
    {
        harness.Post(P::WM_KEYDOWN, key, 1);
        harness.Pass(16);
        harness.Post(P::WM_KEYUP, key, 0xC0000001);
        harness.Pass(16);
    }

    EngineHarness harness;
    // One folder per process: ctest runs these cases side by side.
    fs::path root = fs::temp_directory_path() / ("vantric_file_browser_" + std::to_string(::getpid()));
    std::optional<FileBrowser> browser;
    int drawId = -1;
};

}  // namespace

TEST_F(FileBrowserFrames, ListsFoldersFirstAndFiltersByExtension)
{
    Open(P::FileDialogKind::Save, "json");
    ASSERT_EQ(browser->folders.size(), 2u);
    EXPECT_EQ(browser->folders[0].filename(), "Art");
    EXPECT_EQ(browser->folders[1].filename(), "Levels");
    // Only the two json files pass the filter, and a.json comes first although b.json was created
    // before it.
    ASSERT_EQ(browser->files.size(), 2u);
    EXPECT_EQ(browser->files[0].filename(), "a.json");
    browser->showAllFiles = true;
    // The folder is entered again after the switch changes, and the list then also holds
    // picture.png, making three.
    browser->Enter(root);
    EXPECT_EQ(browser->files.size(), 3u);
}

TEST_F(FileBrowserFrames, TypedPathAndEnterChoosesAFile)
{
    Open(P::FileDialogKind::Open, "");
    Type((root / "b.json").string());
    Press(P::VK_RETURN);
    EXPECT_EQ(browser->state, FileBrowser::State::Chosen);
    EXPECT_EQ(browser->chosen, (root / "b.json").string());
}

TEST_F(FileBrowserFrames, TypedFolderIsEnteredAndAMissingFileRefused)
{
    Open(P::FileDialogKind::Open, "");
    // A bare name is resolved against the folder on show, here root, whereas the test above types
    // a full path.
    Type("Levels");
    Press(P::VK_RETURN);
    EXPECT_EQ(browser->folder, root / "Levels");
    EXPECT_EQ(browser->state, FileBrowser::State::Open);
    Type("nothing.json");
    Press(P::VK_RETURN);
    EXPECT_EQ(browser->state, FileBrowser::State::Open);
    EXPECT_NE(browser->message.find("No such file"), std::string::npos);
}

TEST_F(FileBrowserFrames, SavingOverAFileAsksFirstAndAddsTheExtension)
{
    Open(P::FileDialogKind::Save, "json");
    Type("a");
    Press(P::VK_RETURN);
    // "a" becomes a.json, which exists, so Enter only raises the question and the dialog stays
    // open. The Accept call below answers it and completes the choice.
    EXPECT_TRUE(browser->confirmOverwrite);
    EXPECT_EQ(browser->state, FileBrowser::State::Open);
    browser->Accept();
    EXPECT_EQ(browser->state, FileBrowser::State::Chosen);
    EXPECT_EQ(browser->chosen, (root / "a.json").string());

    Open(P::FileDialogKind::Save, "json");
    Type("fresh");
    Press(P::VK_RETURN);
    EXPECT_FALSE(browser->confirmOverwrite);
    EXPECT_EQ(browser->chosen, (root / "fresh.json").string());
}

TEST_F(FileBrowserFrames, EscapeCancels)
{
    Open(P::FileDialogKind::Open, "");
    Press(P::VK_ESCAPE);
    EXPECT_EQ(browser->state, FileBrowser::State::Cancelled);
}
