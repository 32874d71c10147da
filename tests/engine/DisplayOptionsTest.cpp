// The display options' reading and the main loop's pacing.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "core/DisplayOptions.h"
#include "core/JSONFile.h"

using namespace Vantric;

TEST(DisplayOptions, AreReadFromTheSettingsOrKeepTheirDefaults)
{
    struct Case {
        const char* text;
        bool vsync;
        int frameCap;
        int textScale;
        const char* missing;
    };
    // An absent key is not reported, while a value of the wrong type or outside the accepted
    // choices keeps the default and adds its key to `missing`, separated by spaces. So a cap of 45
    // and a scale of 110 are refused although they are whole numbers.
    const Case cases[] = {
        {R"({})", true, 60, 100, ""},
        {R"({"VSync":false,"FrameCap":0,"TextScale":150})", false, 0, 150, ""},
        {R"({"VSync":false,"FrameCap":30,"TextScale":125})", false, 30, 125, ""},
        {R"({"VSync":"no","FrameCap":45,"TextScale":110})", true, 60, 100, "VSync FrameCap TextScale"},
        {R"({"FrameCap":30.5,"TextScale":"big"})", true, 60, 100, "FrameCap TextScale"},
    };
    for (const Case& c : cases) {
        // The options are static and a refused value leaves them untouched, so without this reset
        // one row's values would show up in the next.
        DisplayOptions::vsync = true;
        DisplayOptions::frameCap = 60;
        DisplayOptions::textScale = 100;
        std::string missing;
        DisplayOptions::Read(ParseJSONString(c.text)->Root(), missing);
        EXPECT_EQ(DisplayOptions::vsync, c.vsync) << c.text;
        EXPECT_EQ(DisplayOptions::frameCap, c.frameCap) << c.text;
        EXPECT_EQ(DisplayOptions::textScale, c.textScale) << c.text;
        EXPECT_EQ(missing, c.missing) << c.text;
    }
    DisplayOptions::vsync = true;
    DisplayOptions::frameCap = 60;
    DisplayOptions::textScale = 100;
    EXPECT_FLOAT_EQ(DisplayOptions::TextScaleFactor(), 1.0f);
}

TEST(DisplayOptions, MenusPauseAndAnUnseenWindowIdle)
{
    struct Case {
        int cap;
        bool lightLoad, background;
        double period;
    };
    // Periods are in seconds and 0 means no wait. The background's 0.25 wins over everything else,
    // and a light load gives 1/30 even without a cap.
    for (const Case& c : {Case{0, false, false, 0.0}, Case{60, false, false, 1.0 / 60}, Case{30, false, false, 1.0 / 30},
                          Case{0, true, false, 1.0 / 30}, Case{60, true, false, 1.0 / 30},
                          Case{30, true, false, 1.0 / 30}, Case{0, false, true, 0.25}, Case{60, true, true, 0.25}}) {
        EXPECT_DOUBLE_EQ(DisplayOptions::PassPeriod(c.cap, c.lightLoad, c.background), c.period)
            << c.cap << " " << c.lightLoad << " " << c.background;
    }
}

TEST(FramePacer, SleepsTheRestOfEachPeriod)
{
    FramePacer pacer;
    const auto start = std::chrono::steady_clock::now();
    for (int pass = 0; pass < 10; ++pass) {
        pacer.Wait(0.01);
    }
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Only a lower bound, because a sleep may overrun on a busy machine; 0.09 leaves one period of
    // slack.
    EXPECT_GE(took, 0.09) << "ten passes of 10 ms each at the least";

    // No cap: no wait at all.
    const auto free = std::chrono::steady_clock::now();
    // Even a 1 ms sleep per pass would add up to a full second and miss the limit of 0.5.
    for (int pass = 0; pass < 1000; ++pass) {
        pacer.Wait(0.0);
    }
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - free).count(), 0.5);
}
