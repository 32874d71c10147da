/*
 * Collects log output and shows it as coloured lines that can be filtered. Two spdlog sinks write
 * into the two string streams, Collect drains these into one text buffer, and Append records where
 * each line begins. Counting, trimming and drawing depend on lineOffsets matching the buffer, so
 * the two must change together. The sinks refer to the streams, which must therefore outlive their
 * place in the log.
 */
#include "editor/Console.h"

#include <array>
#include <cstring>
#include <utility>

#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/ostream_sink.h>

#include "core/Log.h"

namespace Vantric {

namespace {

// The level name is part of the line, so the console can colour it.
constexpr const char* consolePattern = "[%T] [%l] %n: %v";

std::shared_ptr<spdlog::sinks::sink> MakeSink(std::ostringstream& stream, spdlog::level::level_enum from)
{
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_st>(stream);
    sink->set_formatter(std::make_unique<spdlog::pattern_formatter>(consolePattern));
    sink->set_level(from);
    return sink;
}

// Passes only levels below `ceiling` on to the wrapped sink.
class BelowLevelSink : public spdlog::sinks::sink {
public:
    BelowLevelSink(std::shared_ptr<spdlog::sinks::sink> inner, spdlog::level::level_enum ceiling)
        : inner(std::move(inner)), ceiling(ceiling)
    {
    }
    void log(const spdlog::details::log_msg& msg) override
    {
        // The ceiling itself is excluded: with warn as the ceiling, info passes and a warning does
        // not.
        if (msg.level < ceiling) {
            inner->log(msg);
        }
    }
    void flush() override { inner->flush(); }
    void set_pattern(const std::string& pattern) override { inner->set_pattern(pattern); }
    void set_formatter(std::unique_ptr<spdlog::formatter> formatter) override
    {
        inner->set_formatter(std::move(formatter));
    }

private:
    std::shared_ptr<spdlog::sinks::sink> inner;
    spdlog::level::level_enum ceiling;
};

struct Tag {
    const char* text;
    ImVec4 colour;
};

// The texts match what [%l] in the pattern prints, hence "[warning]" and not "[warn]". Debug and
// critical lines have no entry and take the untagged colour.
const std::array<Tag, 4> tags{{
    {"[trace]", ImVec4(0.5f, 0.5f, 0.5f, 1.0f)},
    {"[warning]", ImVec4(1.0f, 1.0f, 0.0f, 1.0f)},
    {"[error]", ImVec4(1.0f, 0.0f, 0.2f, 1.0f)},
    {"[info]", ImVec4(1.0f, 1.0f, 1.0f, 1.0f)},
}};
const ImVec4 untagged(0.4f, 0.1f, 0.7f, 1.0f);

// The captions double as filter texts. ImGui's filter ignores case, so "[Trace]" finds "[trace]".
constexpr std::array<const char*, 5> tabs{"[All]", "[Trace]", "[Info]", "[Warning]", "[Error]"};

}  // namespace

Console::Console()
{
    // Sets the first line offset, which must exist before text is appended. The two sinks then
    // split the levels without overlap: trace to info go to out, warning and above to err.
    Clear();
    outSink = std::make_shared<BelowLevelSink>(MakeSink(out, spdlog::level::trace),
                                               spdlog::level::warn);
    errSink = MakeSink(err, spdlog::level::warn);
    Log::AddSink(outSink);
    Log::AddSink(errSink);
}

Console::~Console()
{
    // Runs before the members are destroyed, so the sinks leave the log while their streams still
    // exist.
    Log::RemoveSink(outSink);
    Log::RemoveSink(errSink);
}

ImVec4 Console::TagColour(std::string_view line)
{
    std::size_t first = std::string_view::npos;
    ImVec4 colour = untagged;
    for (const Tag& tag : tags) {
        const std::size_t at = line.find(tag.text);
        // A tag that is not found gives npos, the largest value, which is never below first. A
        // line with "[info]" followed by "[error]" in its message thus stays white.
        if (at < first) {
            first = at;
            colour = tag.colour;
        }
    }
    return colour;
}

// Records the position after each newline as the start of the next line. Appending "ab\ncd\n" to
// an empty buffer turns the offsets 0 into 0, 3, 6.
void Console::Append(const std::string& text)
{
    int offset = buffer.size();
    buffer.append(text.data(), text.data() + text.size());
    for (const char c : text) {
        ++offset;
        if (c == '\n') {
            lineOffsets.push_back(offset);
        }
    }
}

void Console::Collect()
{
    // All of out goes in before err, so a warning can stand below info lines that were logged
    // after it.
    for (std::ostringstream* stream : {&out, &err}) {
        if (stream->tellp() > 0) {
            Append(stream->str());
            stream->str({});
        }
    }
    KeepLastLines();
}

void Console::KeepLastLines()
{
    // lineOffsets holds one more entry than there are finished lines.
    const int excess = lineOffsets.Size - 1 - maxLines;
    if (excess <= 0) {
        return;
    }
    // With 5003 finished lines there are 5004 offsets and the excess is 3, so the cut falls where
    // the fourth line starts.
    const int cut = lineOffsets[excess];
    const std::string kept(buffer.begin() + cut, buffer.end());
    buffer.clear();
    buffer.append(kept.data(), kept.data() + kept.size());
    ImVector<int> offsets;
    for (int line = excess; line < lineOffsets.Size; ++line) {
        // Shifted by the cut, the first kept offset becomes 0 again.
        offsets.push_back(lineOffsets[line] - cut);
    }
    lineOffsets.swap(offsets);
}

// A last line still without its newline is not counted.
int Console::LineCount() const { return lineOffsets.Size - 1; }

// Text still waiting in the streams is kept and appears with the next Collect.
void Console::Clear()
{
    buffer.clear();
    lineOffsets.clear();
    lineOffsets.push_back(0);
}

void Console::Draw()
{
    Collect();
    if (ImGui::BeginTabBar("MyTabBar")) {
        for (const char* tab : tabs) {
            if (ImGui::BeginTabItem(tab)) {
                if (std::strcmp(tab, "[All]") == 0) {
                    filter.Clear();
                } else if (std::strcmp(filter.InputBuf, tab) != 0) {
                    std::strncpy(filter.InputBuf, tab, sizeof(filter.InputBuf) - 1);
                    // Writing to InputBuf does not change what the filter matches until Build
                    // parses it.
                    filter.Build();
                }
                ImGui::EndTabItem();
            }
        }
        ImGui::EndTabBar();
    }
    if (ImGui::Button("Clear", ImVec2(80.0f, 15.0f))) {
        Clear();
    }
    ImGui::SameLine();
    filter.Draw("Filter", 300.0f);
    ImGui::Separator();
    ImGui::BeginChild("Scrolling", ImVec2(0.0f, 0.0f), false, ImGuiWindowFlags_HorizontalScrollbar);
    // At the bottom (as of the last frame) it stays there as lines come in;
    // scrolled up, it stays where the reader is.
    const bool following = ImGui::GetScrollY() >= ImGui::GetScrollMaxY() - 1.0f;
    DrawLines();
    if (following) {
        // The cursor stands below the last line here, and 1.0 aligns that spot with the lower
        // edge.
        ImGui::SetScrollHereY(1.0f);
    }
    ImGui::EndChild();
}

void Console::DrawLines()
{
    const char* start = buffer.begin();
    for (int line = 0; line < lineOffsets.Size; ++line) {
        const char* lineStart = start + lineOffsets[line];
        // The minus one leaves out the newline. Offsets 0, 3, 6 give the ranges 0 to 2 and 3 to 5,
        // and an empty tail that is skipped below.
        const char* lineEnd = line + 1 < lineOffsets.Size ? start + lineOffsets[line + 1] - 1 : buffer.end();
        if (lineStart >= lineEnd || (filter.IsActive() && !filter.PassFilter(lineStart, lineEnd))) {
            continue;
        }
        ImGui::PushStyleColor(ImGuiCol_Text, TagColour(std::string_view(lineStart, lineEnd - lineStart)));
        ImGui::TextUnformatted(lineStart, lineEnd);
        ImGui::PopStyleColor();
    }
}

}  // namespace Vantric
