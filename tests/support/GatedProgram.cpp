/*
 * Drives the child through two files: the gate, which holds the pass it may run to, and `.state`
 * beside it, which is polled until its Pass equals that target. The constructor, RunUntil and
 * callers all advance through RunTo, which alone updates `state` and `pass`. Root and ButtonEntry
 * read that parsed snapshot, while Text reads the file afresh.
 */
#include "GatedProgram.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

namespace Vantric::Testing {

GatedProgram::GatedProgram(const std::string& binary, const std::vector<std::string>& arguments,
                           const std::filesystem::path& gateFile)
    : gate(gateFile)
{
    // A state left by an earlier run could already hold the wanted pass and end RunTo's wait too
    // soon.
    std::filesystem::remove(gate.string() + ".state");
    WriteGate(0);
    Output("xdotool mousemove 0 0");
    std::vector<std::string> commandLine{binary};
    commandLine.insert(commandLine.end(), arguments.begin(), arguments.end());
    commandLine.insert(commandLine.end(), {"--frame-time", "50", "--gate", gate.string()});
    program = std::make_unique<ChildProgram>(commandLine);
    const std::string id = Output("timeout 60 xdotool search --sync --onlyvisible --pid " +
                                  std::to_string(program->Pid()) + " --name '^Mirewick$' | tail -1");
    window = id.substr(0, id.find('\n'));
    Output("xdotool windowfocus --sync " + window);
    RunTo(1);
}

void GatedProgram::RunTo(long target)
{
    WriteGate(target);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    while (std::chrono::steady_clock::now() < deadline) {
        auto file = ReadJSONFile(gate.string() + ".state");
        // Only an exact match counts, so the state of the previous target is skipped while the
        // program catches up.
        if (file && Json::GetInt(file->Root(), "Pass") == target) {
            state = file;
            pass = target;
            return;
        }
        Pause(20);
    }
    FAIL() << "the program never reached pass " << target;
}

bool GatedProgram::RunUntil(const std::function<bool(const rapidjson::Value&)>& holds, long limit, long step)
{
    // The current state isn't tested before the first step, and the last step may overshoot: from
    // pass 1 with limit 12 and step 5 it stops at 6, 11 and 16.
    for (long end = pass + limit; pass < end;) {
        RunTo(pass + step);
        if (holds(Root())) {
            return true;
        }
    }
    return false;
}

void GatedProgram::Execute(std::string command) const
{
    for (std::size_t at = command.find("%W"); at != std::string::npos; at = command.find("%W")) {
        command.replace(at, 2, window);
    }
    Xdotool(command);
    Pause(150);
}

void GatedProgram::RequestClose() const
{
    Output("python3 " + (std::filesystem::path(VANTRIC_SOURCE_DIR) / "tests/realinput/close_window.py").string() + " " +
           window);
}

bool GatedProgram::Ends(int& code)
{
    WriteGate(1L << 40);
    if (!program->Exited(60000)) {
        return false;
    }
    code = program->ExitCode();
    return true;
}

std::string GatedProgram::Text() const { return Output("cat " + gate.string() + ".state"); }

const rapidjson::Value& GatedProgram::ButtonEntry(const std::string& id) const
{
    // Static, so the returned reference outlives the call. A found entry instead belongs to
    // `state`, which the next successful RunTo replaces.
    static const rapidjson::Value none;
    const rapidjson::Value& buttons = Json::Member(Root(), "Buttons");
    if (buttons.IsArray()) {
        for (const rapidjson::Value& button : buttons.GetArray()) {
            if (Json::GetString(button, "Id") == id) {
                return button;
            }
        }
    }
    return none;
}

void GatedProgram::WriteGate(long target) const
{
    const std::string part = gate.string() + ".part";
    std::ofstream(part) << target << "\n";
    // The stream is closed by the end of its statement, so the rename puts a complete number in
    // place and a reader never meets a half-written gate.
    std::filesystem::rename(part, gate);
}

}  // namespace Vantric::Testing
