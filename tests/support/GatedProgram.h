#pragma once
// The real program started as a child with "--frame-time 50 --gate <file>":
// the play recorder holds it at the pass written in the gate file and writes
// its state at that pass beside it (<gate>.state). A test lets it run to a
// pass, reads the state there and sends X input to its window (xdotool).

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "XdotoolDriver.h"
#include "core/JSONFile.h"

namespace Vantric::Testing {

class GatedProgram {
public:
    // Starts `binary` with `arguments` and the gate, held at pass 0 with the
    // pointer out of its way, then lets it run to pass 1.
    GatedProgram(const std::string& binary, const std::vector<std::string>& arguments,
                 const std::filesystem::path& gate);

    // Lets the program run up to `target` and reads its state there.
    void RunTo(long target);
    // Runs in steps until the state says yes; false at the limit.
    bool RunUntil(const std::function<bool(const rapidjson::Value&)>& holds, long limit, long step = 5);
    // Runs "xdotool <command>", "%W" standing for the program's window; the
    // events reach the program's queue before it is let go.
    void Execute(std::string command) const;
    // Sends the window the close request a window manager's close button
    // sends.
    void RequestClose() const;
    // Lets the program run freely; whether it ended (with `code`) in time.
    bool Ends(int& code);

    const rapidjson::Value& Root() const { return state->Root(); }
    // The state file's text.
    std::string Text() const;
    // The state's entry of the shown button with that event id ("X", "Y" its
    // centre); null when there is none.
    const rapidjson::Value& ButtonEntry(const std::string& id) const;
    bool HasButton(const std::string& id) const { return !ButtonEntry(id).IsNull(); }

    long pass = 0;
    std::shared_ptr<JSONFile> state;

private:
    void WriteGate(long target) const;

    std::filesystem::path gate;
    std::unique_ptr<ChildProgram> program;
    std::string window;
};

}  // namespace Vantric::Testing
