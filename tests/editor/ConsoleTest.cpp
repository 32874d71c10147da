/*
 * Checks how the editor console gathers text and shows it. Log lines and script output go into the
 * console's streams, Collect moves them into one buffer, and the tests read that buffer and its
 * line offsets. Logging is a process-wide switch, so the tests that turn it on turn it off again.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Log.h"
#include "editor/Console.h"

using namespace Vantric;

namespace {

std::string LogText(const Console& console) { return std::string(console.buffer.begin(), console.buffer.end()); }

}  // namespace

TEST(Console, EngineLinesArriveTaggedWithTheirLevelWhileLoggingIsOn)
{
    Console console;
    // A line logged while logging is off is dropped, not held back: it must not appear after the
    // switch is turned on.
    Log::Enable(false);
    Log::Engine().info("quiet");
    Log::Enable(true);
    Log::Engine().info("scene loaded");
    Log::App().warn("low on frulets");
    Log::Engine().error("file missing");
    console.out << "a script's line\n";
    console.Collect();
    const std::string text = LogText(console);
    EXPECT_EQ(text.find("quiet"), std::string::npos);
    // The output stream first, then the error stream.
    const std::size_t info = text.find("[info] ENGINE: scene loaded");
    const std::size_t script = text.find("a script's line");
    const std::size_t warning = text.find("[warning] APP: low on frulets");
    const std::size_t error = text.find("[error] ENGINE: file missing");
    ASSERT_NE(info, std::string::npos);
    ASSERT_NE(warning, std::string::npos);
    ASSERT_NE(error, std::string::npos);
    // The warning was logged before the script wrote, yet comes after it: warnings and errors go
    // to the error stream, which is collected second.
    EXPECT_LT(info, script);
    EXPECT_LT(script, warning);
    EXPECT_LT(warning, error);
    // Four lines and the start of the next.
    EXPECT_EQ(console.lineOffsets.Size, 5);
    Log::Enable(false);
}

TEST(Console, ALineTakesTheColourOfItsFirstTag)
{
    struct Case {
        const char* line;
        ImVec4 colour;
    };
    // Position decides, not severity: "[warning] then [error]" is yellow. The trace case shows
    // that a leading time in brackets is not taken for a tag.
    const Case cases[] = {
        {"[12:00:00] [trace] ENGINE: x", ImVec4(0.5f, 0.5f, 0.5f, 1.0f)},
        {"[warning] then [error]", ImVec4(1.0f, 1.0f, 0.0f, 1.0f)},
        {"[error] then [warning]", ImVec4(1.0f, 0.0f, 0.2f, 1.0f)},
        {"[info] fine", ImVec4(1.0f, 1.0f, 1.0f, 1.0f)},
        {"no tag", ImVec4(0.4f, 0.1f, 0.7f, 1.0f)},
    };
    for (const Case& c : cases) {
        const ImVec4 colour = Console::TagColour(c.line);
        EXPECT_FLOAT_EQ(colour.x, c.colour.x) << c.line;
        EXPECT_FLOAT_EQ(colour.y, c.colour.y) << c.line;
        EXPECT_FLOAT_EQ(colour.z, c.colour.z) << c.line;
    }
}

TEST(Console, ASinkLeavesTheLoggersWithItsConsole)
{
    Log::Enable(true);
    {
        // Destroyed at the end of this block, while logging is still on.
        Console console;
    }
    // Logging after the console is gone must not touch its streams.
    Log::Engine().info("after");
    EXPECT_NE(Log::Text().find("after"), std::string::npos);
    Log::Enable(false);
}

TEST(Console, KeepsTheLastFiveThousandLines)
{
    Console console;
    for (int line = 0; line < 6000; ++line) {
        console.out << "line " << line << "\n";
    }
    console.Collect();
    EXPECT_EQ(console.LineCount(), Console::maxLines);
    const std::string text(console.buffer.begin(), console.buffer.end());
    // Searching backwards from position 0 can match only at the very start, so the buffer must
    // begin with a whole line.
    EXPECT_EQ(text.rfind("line 1000\n", 0), 0u) << text.substr(0, 40);
    EXPECT_NE(text.find("line 5999\n"), std::string::npos);
}
