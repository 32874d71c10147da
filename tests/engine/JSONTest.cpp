/*
 * Checks reading JSON from files and strings, the typed getters, and writing documents back to
 * disk. Failures show up as a null root or a false return, with some of them also logged, so the
 * fixture turns the log on and clears it before each test that uses it. That fixture also provides
 * a scratch folder, which is removed afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include "core/JSONFile.h"
#include "core/JSONWriter.h"
#include "core/Log.h"

using namespace Vantric;
namespace fs = std::filesystem;

namespace {

// Reads the file unformatted, white space included, so that texts can be compared exactly. A file
// that cannot be opened gives an empty string.
std::string ReadText(const fs::path& path)
{
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class JSONFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs running side by side out of each other's folder.
        // Removing it first clears what an interrupted run with the same id may have left.
        dir = fs::temp_directory_path() / ("vantric_json_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        Log::Enable(true);
        Log::ClearText();
    }
    void TearDown() override
    {
        Log::Enable(false);
        fs::remove_all(dir);
    }
    fs::path dir;
};

}  // namespace

TEST_F(JSONFiles, MissingAndMalformedFilesGiveANullRoot)
{
    const std::string missing = (dir / "nope.json").string();
    // Even for a missing file the result is an object, not a null pointer. Its null root can go
    // straight to the getters, which answer 0 or false.
    auto file = ReadJSONFile(missing);
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->Root().IsNull());
    EXPECT_NE(Log::Text().find("JSON file: \"" + missing + "\" opening error."), std::string::npos);
    EXPECT_EQ(Json::GetInt(file->Root(), "Width"), 0);
    EXPECT_FALSE(Json::GetBool(file->Root(), "Fullscreen"));

    for (const char* text : {"", "{", "{\"A\":1,}", "nonsense"}) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // it is read back.
        std::ofstream(dir / "bad.json") << text;
        Log::ClearText();
        auto bad = ReadJSONFile((dir / "bad.json").string());
        EXPECT_TRUE(bad->Root().IsNull()) << text;
        EXPECT_EQ(Log::Text(), "") << "malformed content is not reported";
    }
}

TEST(JSONRead, MissingMembersReadAsZeroFalseOrEmpty)
{
    auto file = ParseJSONString(R"({"I":7,"D":2.5,"T":true,"F":1,"S":"x","Arr":[1,"two",3]})");
    const auto& root = file->Root();
    EXPECT_EQ(Json::GetInt(root, "I"), 7);
    EXPECT_DOUBLE_EQ(Json::GetDouble(root, "D"), 2.5);
    // A fractional number read as an integer loses its fraction: 2.5 gives 2.
    EXPECT_EQ(Json::GetInt(root, "D"), 2);
    EXPECT_TRUE(Json::GetBool(root, "T"));
    EXPECT_FALSE(Json::GetBool(root, "F")) << "only the literal true counts";
    EXPECT_EQ(Json::GetString(root, "S"), "x");
    EXPECT_EQ(Json::GetString(root, "I"), "");
    EXPECT_EQ(Json::GetInt(root, "Missing"), 0);
    // The nines mark untouched slots. The call returns 2, the count of numbers stored and not the
    // array's length of 3, and each number keeps its own index: slot 1 is skipped for "two", and
    // slot 3 lies past the end of the array.
    float values[4] = {9, 9, 9, 9};
    EXPECT_EQ(Json::GetFloats(root, "Arr", values, 4), 2);
    EXPECT_EQ(values[0], 1.0f);
    EXPECT_EQ(values[1], 9.0f) << "a non-number keeps its default";
    EXPECT_EQ(values[2], 3.0f);
    EXPECT_EQ(values[3], 9.0f);
}

TEST_F(JSONFiles, WritesCompactTextExactly)
{
    auto writer = CreateJSONWriter();
    writer->writer->StartObject();
    writer->writer->Key("A");
    writer->writer->Int(1);
    writer->writer->EndObject();
    const fs::path path = dir / "a.json";
    ASSERT_TRUE(WriteJSONFile(path.string(), writer, false));
    EXPECT_EQ(ReadText(path), "{\"A\":1}");

    auto floats = CreateJSONWriter();
    floats->writer->StartArray();
    // The float nearest to 0.1 is widened to double before writing, and the text has enough digits
    // to give back that exact double, hence more than "0.1".
    floats->writer->Double(0.1f);
    floats->writer->EndArray();
    EXPECT_EQ(floats->Text(), "[0.10000000149011612]");
}

TEST_F(JSONFiles, CreatesMissingDirectoryLevels)
{
    auto writer = CreateJSONWriter();
    writer->writer->StartObject();
    writer->writer->EndObject();

    fs::create_directories(dir / "a" / "b");
    ASSERT_TRUE(WriteJSONFile((dir / "a/b/c.json").string(), writer, true));
    // Has to come before the next write, which does log a creation; the log is not cleared in
    // between.
    EXPECT_EQ(Log::Text().find("Creating new directory"), std::string::npos) << "nothing reported when it exists";

    // Three levels are missing and one call makes them all. The messages name the deepest folder.
    const std::string deep = (dir / "x/y/z").string();
    ASSERT_TRUE(WriteJSONFile(deep + "/c.json", writer, true));
    EXPECT_TRUE(fs::exists(deep + "/c.json"));
    EXPECT_NE(Log::Text().find("Creating new directory: " + deep), std::string::npos);
    EXPECT_NE(Log::Text().find("Directory " + deep + " created successfully."), std::string::npos);

    // Without createDirectory a missing folder is a failed write, reported as such.
    EXPECT_FALSE(WriteJSONFile((dir / "none/c.json").string(), writer, false));
}

TEST_F(JSONFiles, FailedWriteLeavesTheOldFileIntact)
{
    const fs::path path = dir / "scene.json";
    std::ofstream(path) << "{\"old\":true}";

    auto writer = CreateJSONWriter();
    writer->writer->StartObject();
    writer->writer->Key("new");
    writer->writer->Bool(true);
    writer->writer->EndObject();

    // The temporary file cannot be created: a directory stands in its place.
    fs::create_directories(path.string() + ".tmp");
    // The new text goes to the ".tmp" name first, so a failure there happens before the old file
    // is touched.
    EXPECT_FALSE(WriteJSONFile(path.string(), writer, false));
    EXPECT_EQ(ReadText(path), "{\"old\":true}");

    fs::remove_all(path.string() + ".tmp");
    // The failed attempt did not use up the writer: the same document is written now that the
    // obstacle is gone.
    EXPECT_TRUE(WriteJSONFile(path.string(), writer, false));
    EXPECT_EQ(ReadText(path), "{\"new\":true}");
    EXPECT_FALSE(fs::exists(path.string() + ".tmp"));
}

// Numbers beyond int's range are clamped (the old cast was undefined), and a
// file nested thousands of levels deep parses without exhausting the stack.
TEST_F(JSONFiles, HostileNumbersAndNestingAreSafe)
{
    // "Edge" is one more than the largest int, the nearest value that needs clamping.
    auto file = ParseJSONString(R"({"Big":1e300,"Small":-1e300,"Edge":2147483648.0,"Neg":-5,"Huge":1e40})");
    const auto& root = file->Root();
    EXPECT_EQ(Json::GetInt(root, "Big"), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so its negation would not
    // be an int literal either.
    EXPECT_EQ(Json::GetInt(root, "Small"), -2147483647 - 1);
    EXPECT_EQ(Json::GetInt(root, "Edge"), 2147483647);
    EXPECT_EQ(Json::GetUint(root, "Neg"), 0u);
    EXPECT_EQ(Json::GetFloat(root, "Huge"), std::numeric_limits<float>::max());
    EXPECT_NE(Log::Text().find("out of range"), std::string::npos);

    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    EXPECT_TRUE(ParseJSONString(deep)->Root().IsArray());
    // Unlike the brackets above, this text is malformed: after the first brace a key must follow,
    // not another brace. It must end in a null root like other bad content.
    std::ofstream(dir / "deep.json") << std::string(200000, '{');
    EXPECT_TRUE(ReadJSONFile((dir / "deep.json").string())->Root().IsNull());
}

// A path that names a directory or a device is refused with a message, not
// read (a directory threw, /dev/zero never ended).
TEST_F(JSONFiles, OnlyRegularFilesAreRead)
{
    for (const std::string path : {dir.string(), dir.string() + "/", std::string("/dev/zero"), std::string("/dev/null")}) {
        Log::ClearText();
        auto file = ReadJSONFile(path);
        EXPECT_TRUE(file->Root().IsNull()) << path;
        // The null root alone would prove little for /dev/null, since empty content gives one too.
        // The message tells a refusal from an empty read.
        EXPECT_NE(Log::Text().find("opening error"), std::string::npos) << path;
    }
}
