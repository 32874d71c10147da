#pragma once
// The editor's console: the engine's log lines and whatever is written to
// its two streams, gathered once per frame into one log that is shown with
// tag colours, a tag tab bar and a text filter.

#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include <spdlog/sinks/sink.h>

#include "imgui.h"

namespace Vantric {

class Console {
public:
    // Joins the engine's loggers; lines of level warning and above go to
    // the error stream.
    Console();
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Moves the text written since the last call, the output stream's and
    // then the error stream's, into the log.
    void Collect();
    // Lines beyond this drop off the top.
    static constexpr int maxLines = 5000;
    int LineCount() const;
    void Clear();
    // Collects, then draws the tab bar, "Clear", "Filter" and the lines.
    void Draw();

    // The colour of a line by the first tag it contains.
    static ImVec4 TagColour(std::string_view line);

    std::ostringstream out;
    std::ostringstream err;
    ImGuiTextBuffer buffer;
    ImVector<int> lineOffsets;
    ImGuiTextFilter filter;

private:
    void Append(const std::string& text);
    void KeepLastLines();
    void DrawLines();

    std::shared_ptr<spdlog::sinks::sink> outSink;
    std::shared_ptr<spdlog::sinks::sink> errSink;
};

}  // namespace Vantric
