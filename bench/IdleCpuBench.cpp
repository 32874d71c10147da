// How much processor time the game takes in the main menu, paused and in
// play, each with the frame cap off, at 60 and at 30 passes a second, and
// with its window unfocused (another window has the focus): the real
// program under the display, its CPU time read from /proc over a few
// seconds of each.
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/IdleCpuBench [seconds per row (5)]
// The game is brought to the pot with its input gate (which holds it
// between passes while it is being driven), then let go.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "XdotoolDriver.h"
#include "core/JSONFile.h"

namespace fs = std::filesystem;
using namespace Vantric;
using Vantric::Testing::ChildProgram;
using Vantric::Testing::Output;
using Vantric::Testing::Pause;

namespace {

// User and system time of a process, in seconds.
double CpuSeconds(pid_t pid)
{
    // If the process has already gone, the file cannot be read, the text stays empty and the
    // result is 0.
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The program name stands in parentheses and may itself hold spaces or brackets, so counting
    // starts after the last closing one.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) {
        return 0.0;
    }
    // Skipping the bracket and the space makes the first word read field 3, which is why the loop
    // counts from 3.
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double user = 0.0;
    double system = 0.0;
    for (int i = 3; fields >> field; ++i) {
        // Fields 14 and 15 are the user and system time, in clock ticks.
        if (i == 14) {
            user = std::stod(field);
        } else if (i == 15) {
            system = std::stod(field);
            break;
        }
    }
    // At 100 ticks a second, 250 user and 50 system ticks give 3.0 seconds.
    return (user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// Drives one run of the real program in lockstep: RunTo opens the gate up to a pass number and
// waits until the game reports it, and input is sent while the game is held there. Scene and
// Button read the last report, so a RunTo must have succeeded first. After LetGo the game runs
// freely.
class Game {
public:
    // Prepared runs before the program starts, because gate is declared before program. The child
    // thus inherits the environment set there and finds its settings and a closed gate.
    Game(const fs::path& folder, const std::string& settings) : gate(Prepared(folder, settings)), program({MIREWICK_BINARY, "--gate", gate.string()})
    {
        const std::string id = Output("timeout 60 xdotool search --sync --onlyvisible --pid " + std::to_string(Pid()) +
                                      " --name '^Mirewick$' | tail -1");
        // Cuts the line break off, so the id can be placed inside later command lines.
        window = id.substr(0, id.find('\n'));
        Focus();
    }
    pid_t Pid() const { return program.Pid(); }

    // Key commands name no window and go to whichever has the focus, so the game needs it before
    // any are sent.
    void Focus() const { Output("xdotool windowfocus --sync " + window + " 2>/dev/null"); }

    // Polls for about two minutes at least (6000 waits of 20 ms). On a timeout it returns false
    // and leaves state and pass at the last report that matched.
    bool RunTo(long target)
    {
        WriteGate(target);
        for (int i = 0; i < 6000; ++i) {
            auto file = ReadJSONFile(gate.string() + ".state");
            if (Json::GetInt(file->Root(), "Pass") == target) {
                state = file;
                pass = target;
                return true;
            }
            Pause(20);
        }
        return false;
    }

    std::string Scene() const { return Json::GetString(state->Root(), "Scene"); }

    // The position comes from the last report; nullopt means that it lists no such button.
    std::optional<std::pair<int, int>> Button(const std::string& id) const
    {
        const rapidjson::Value& buttons = Json::Member(state->Root(), "Buttons");
        if (buttons.IsArray()) {
            for (const rapidjson::Value& button : buttons.GetArray()) {
                if (Json::GetString(button, "Id") == id) {
                    return std::make_pair(Json::GetInt(button, "X"), Json::GetInt(button, "Y"));
                }
            }
        }
        return std::nullopt;
    }

    // The pause lets the event arrive while the game is held, then two passes let the game act on
    // it: sent at pass 40, it returns at 42.
    void Send(const std::string& command)
    {
        Output("xdotool " + command + " >/dev/null 2>&1");
        Pause(100);
        RunTo(pass + 2);
    }

    // From the logos to the main menu, or on into the pot past its intro.
    bool Reach(bool pot)
    {
        // The number of tries is bounded, so a game stuck on some other screen ends in false and
        // not in an endless loop.
        for (int tries = 0; tries < 400; ++tries) {
            if (!RunTo(pass + 5)) {
                return false;
            }
            if (Scene() == "splashscreen") {
                Send("key Escape");
            } else if (Scene() == "MainMenu" && Button("Start")) {
                if (!pot) {
                    return true;
                }
                // The tutorial's cards would pause the game: off first.
                Click(tutorialOff ? "Start" : "Tutorial");
                // The first visit to the menu clicks Tutorial; a later turn of the loop, still on
                // the menu, finds the flag set and clicks Start.
                tutorialOff = true;
            } else if (pot && Scene() == "sceneGamenew" && !Json::GetBool(state->Root(), "CinematicRunning") &&
                       !Json::GetBool(state->Root(), "Fading")) {
                return true;
            }
        }
        return false;
    }

    // Press and release are separate sends, so the game runs passes between them and can see both.
    // From pass 100, the move ends at 102, the press at 104, the release at 106 and the last wait
    // at 109.
    void Click(const std::string& id)
    {
        const auto at = Button(id);
        if (!at) {
            return;
        }
        Send("mousemove --window " + window + " " + std::to_string(at->first) + " " + std::to_string(at->second));
        Send("mousedown 1");
        Send("mouseup 1");
        RunTo(pass + 3);
    }

    // About 1.1 million million passes, which at 1000 a second would last over 34 years, so the
    // gate does not close again. From here on pass no longer follows the game.
    void LetGo() { WriteGate(1L << 40); }

private:
    // The player's folders with these settings, and the gate closed before
    // the game starts; the gate's path.
    static fs::path Prepared(const fs::path& folder, const std::string& settings)
    {
        fs::create_directories(folder / "config" / "mirewick");
        // The temporary stream closes at the end of the statement, so the settings are on disk
        // before the game is started.
        std::ofstream(folder / "config" / "mirewick" / "settings.json") << settings;
        ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        ::setenv("XDG_STATE_HOME", (folder / "state").c_str(), 1);
        WriteGate(folder / "gate", 0);
        return folder / "gate";
    }

    static void WriteGate(const fs::path& gate, long target)
    {
        // The number is written to a side file and renamed over the gate in one step, so the game
        // cannot read a half-written one.
        const std::string part = gate.string() + ".part";
        std::ofstream(part) << target << "\n";
        fs::rename(part, gate);
    }

    void WriteGate(long target) const { WriteGate(gate, target); }

    fs::path gate;
    ChildProgram program;
    std::string window;
    // Null until the first successful RunTo.
    std::shared_ptr<JSONFile> state;
    // The last pass the game confirmed; new targets are counted from it.
    long pass = 0;
    bool tutorialOff = false;
};

// Play and Paused are reached the same way; Paused then gets one more Escape.
enum class Where { Menu, Play, Paused };

struct Row {
    const char* name;
    std::string settings;
    Where where;
    bool unfocused;
};

}  // namespace

// Starts a fresh game with its own folder for each row, brings it to the wanted state, releases it
// and compares its CPU time with the wall time. A row that cannot be reached is reported and the
// rest still run.
int main(int argc, char** argv)
{
    if (std::getenv("DISPLAY") == nullptr) {
        std::fprintf(stderr, "IdleCpuBench: run under a display (xvfb-run)\n");
        return 1;
    }
    // Text that is not a number counts as 0 and is raised to 1, so the measured span is never
    // empty.
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const fs::path root = fs::temp_directory_path() / ("mirewick_idlebench_" + std::to_string(::getpid()));
    fs::remove_all(root);
    const std::vector<Row> rows = {
        {"main menu, uncapped (v-sync off)", R"({"FrameCap":0,"VSync":false})", Where::Menu, false},
        {"main menu, 60 a second", R"({"FrameCap":60,"VSync":false})", Where::Menu, false},
        {"main menu, 30 a second", R"({"FrameCap":30,"VSync":false})", Where::Menu, false},
        {"paused, uncapped", R"({"FrameCap":0,"VSync":false})", Where::Paused, false},
        {"paused, 60 a second", R"({"FrameCap":60,"VSync":false})", Where::Paused, false},
        {"paused, 30 a second", R"({"FrameCap":30,"VSync":false})", Where::Paused, false},
        {"in play, uncapped", R"({"FrameCap":0,"VSync":false})", Where::Play, false},
        {"in play, 60 a second", R"({"FrameCap":60,"VSync":false})", Where::Play, false},
        {"in play, 30 a second", R"({"FrameCap":30,"VSync":false})", Where::Play, false},
        {"in play, window unfocused", R"({"FrameCap":0,"VSync":false})", Where::Play, true},
    };
    std::printf("%-34s %10s\n", "", "CPU (% of a core)");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        Game game(root / std::to_string(i), row.settings);
        if (!game.Reach(row.where != Where::Menu)) {
            std::printf("%-34s %10s\n", row.name, "not reached");
            continue;
        }
        if (row.where == Where::Paused) {
            game.Send("key Escape");
        }
        // Declared outside the if, so the other window lives until the end of this turn and covers
        // the whole measurement.
        std::optional<ChildProgram> other;
        if (row.unfocused) {
            // Another window takes the focus: the game pauses and idles.
            other.emplace(std::vector<std::string>{"/usr/bin/xlogo"});
            const std::string id = Output("timeout 20 xdotool search --sync --onlyvisible --class xlogo | tail -1");
            Output("xdotool windowfocus --sync " + id.substr(0, id.find('\n')) + " 2>/dev/null");
        }
        // Released only after all input is done; a game still held at the gate would show the cost
        // of waiting, not of running.
        game.LetGo();
        // Leaves time to settle, so the change of state falls before the first reading.
        Pause(1500);
        const double before = CpuSeconds(game.Pid());
        const auto start = std::chrono::steady_clock::now();
        Pause(seconds * 1000);
        const double used = CpuSeconds(game.Pid()) - before;
        // The real elapsed time is used, since the pause may last longer than asked.
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // 1.5 CPU seconds in 5 seconds print as 30.0; with several busy threads the figure can
        // pass 100.
        std::printf("%-34s %10.1f\n", row.name, 100.0 * used / wall);
        std::fflush(stdout);
    }
    fs::remove_all(root);
    return 0;
}
