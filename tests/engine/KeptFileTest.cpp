// A document kept safe on disk: whole versions only, a backup of the one
// before, a damaged version set aside.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/KeptFile.h"

namespace fs = std::filesystem;
using namespace Vantric;

namespace {

class KeptFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("kept_file_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    KeptFile File() const { return KeptFile(folder.string() + "/", "save"); }

    static std::string Current(const KeptFile& file)
    {
        std::string text;
        return file.ReadCurrent(text).empty() ? text : "(unreadable)";
    }
    static std::string Backup(const KeptFile& file)
    {
        std::string text;
        return file.ReadBackup(text).empty() ? text : "(unreadable)";
    }

    fs::path folder;
};

TEST_F(KeptFileTest, EachWriteKeepsTheVersionBeforeAsBackup)
{
    KeptFile file = File();
    EXPECT_FALSE(file.Exists());
    std::string text;
    EXPECT_NE(file.ReadCurrent(text).find("does not exist"), std::string::npos);

    ASSERT_TRUE(file.Write("first"));
    EXPECT_EQ(Current(file), "first");
    EXPECT_FALSE(file.HasBackup());

    ASSERT_TRUE(file.Write("second"));
    ASSERT_TRUE(file.Write("third"));
    EXPECT_EQ(Current(file), "third");
    EXPECT_EQ(Backup(file), "second");
    EXPECT_EQ(file.Path(), folder.string() + "/save.json");
    EXPECT_EQ(file.BackupPath(), folder.string() + "/save.bak.json");
    // No temporary file is left beside them.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) {
        ++files;
    }
    EXPECT_EQ(files, 2);
}

// A crash after any step of a write leaves the old or the new version in
// place, each whole; the next write then succeeds over what was left.
TEST_F(KeptFileTest, AWriteCutShortAtAnyStepLeavesAWholeVersion)
{
    struct Case {
        int steps;
        const char* current;
        const char* backup;
    };
    const Case cases[] = {
        {KeptFile::TemporaryWritten, "old", "older"},
        {KeptFile::BackupKept, "old", "old"},
        {KeptFile::NewInPlace, "a new and longer version", "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        fs::remove_all(folder);
        fs::create_directories(folder);
        KeptFile file = File();
        ASSERT_TRUE(file.Write("older"));
        ASSERT_TRUE(file.Write("old"));

        EXPECT_EQ(file.Write("a new and longer version", c.steps), c.steps == KeptFile::allSteps);
        EXPECT_EQ(Current(file), c.current);
        EXPECT_EQ(Backup(file), c.backup);

        ASSERT_TRUE(file.Write("after"));
        EXPECT_EQ(Current(file), "after");
        EXPECT_EQ(Backup(file), c.current);
    }
}

TEST_F(KeptFileTest, ADamagedVersionIsSetAsideAndAFinishedOneRemoved)
{
    KeptFile file = File();
    ASSERT_TRUE(file.Write("good"));
    ASSERT_TRUE(file.Write("damaged"));
    ASSERT_TRUE(file.SetAside());
    EXPECT_FALSE(file.Exists());
    EXPECT_EQ(Backup(file), "good");
    std::ifstream setAside(file.SetAsidePath());
    std::string text;
    std::getline(setAside, text);
    EXPECT_EQ(text, "damaged");
    EXPECT_EQ(file.SetAsidePath(), folder.string() + "/save.bad.json");

    // A later write starts afresh beside the backup.
    ASSERT_TRUE(file.Write("new game"));
    EXPECT_EQ(Current(file), "new game");

    file.Remove();
    EXPECT_FALSE(file.Exists());
    EXPECT_FALSE(file.HasBackup());
    EXPECT_FALSE(file.SetAside());
}

// A write that fails (here a folder stands where its temporary file goes)
// reports it and keeps the old version and its backup.
TEST_F(KeptFileTest, AFailedWriteKeepsTheOldVersion)
{
    KeptFile file = File();
    ASSERT_TRUE(file.Write("older"));
    ASSERT_TRUE(file.Write("kept"));
    fs::create_directories(folder / "save.json.tmp");
    EXPECT_FALSE(file.Write("lost"));
    EXPECT_EQ(Current(file), "kept");
    EXPECT_EQ(Backup(file), "older");
}

}  // namespace
