// Start-up cost: wall time from process start to the first presented frame
// of the splash screen (the first thing a player sees), and the time to load
// and draw the main menu once the splash hands over (its timed logo sequence
// is skipped, so only loading and drawing count). Needs a display (run under
// xvfb-run) and the game's resources; run from the build folder.

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include <GL/glew.h>
#include <unistd.h>

#include "EngineHarness.h"
#include "SampleState.h"
#include "core/GameEngine.h"
#include "core/GameStateManager.h"
#include "core/ResourceManager.h"
#include "scene/SceneManager.h"
#include "scene/ScriptsHandler.h"

using namespace Vantric;

namespace {

// Seconds since the kernel started this process (/proc/self/stat field 22
// against /proc/uptime).
double SecondsSinceProcessStart()
{
    std::ifstream statFile("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
    // Fields after the command name, which ends with the last ')'.
    std::size_t at = stat.rfind(')');
    for (int field = 2; field < 22 && at != std::string::npos; ++field) {
        at = stat.find(' ', at + 1);
    }
    const double startTicks = at != std::string::npos ? std::stod(stat.substr(at + 1)) : 0.0;
    double uptime = 0.0;
    std::ifstream("/proc/uptime") >> uptime;
    return uptime - startTicks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

bool Shows(const char* entityName) { return SceneManager::GetInstance()->FindEntity(entityName) != nullptr; }

}  // namespace

int main()
{
    GameStateManager::initialState = SampleState::GetInstance();
    Testing::EngineHarness harness(false);
    GameEngine::renderScale = 0.0f;
    if (!harness.Init()) {
        std::fprintf(stderr, "The engine did not start (is there a display?).\n");
        return 1;
    }
    const double initialised = SecondsSinceProcessStart();
    int passes = 0;
    while (!Shows("Splash Manager") && passes++ < 100) {
        harness.Pass(16);
    }
    glFinish();
    const double splash = SecondsSinceProcessStart();
    const auto menuStart = std::chrono::steady_clock::now();
    ScriptsHandler::GetInstance()->pendingScene = ResourceManager::GetFolder(ResourceFolder::Levels) + "MainMenu.json";
    while (!Shows("Main Menu Manager") && passes++ < 200) {
        harness.Pass(16);
    }
    harness.Pass(16);  // the menu's first frame with every script started
    glFinish();
    const double menu = std::chrono::duration<double>(std::chrono::steady_clock::now() - menuStart).count();
    std::printf("start-up, seconds (process start read in ticks of 1/%ld s)\n", sysconf(_SC_CLK_TCK));
    std::printf("  process start to engine initialised   %6.2f\n", initialised);
    std::printf("  process start to first splash frame   %6.2f\n", splash);
    std::printf("  main menu loaded and drawn            %6.2f%s\n", menu,
                Shows("Main Menu Manager") ? "" : "  (never reached)");
    std::printf("  process start to first menu frame     %6.2f  (splash sequence skipped)\n", splash + menu);
    return 0;
}
