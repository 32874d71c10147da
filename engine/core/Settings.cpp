/*
 * Merges the player's settings file over the shipped configuration and writes player choices back.
 * Both directions judge values by the same rule table: Read skips a value that breaks its rule,
 * and Save erases it from the file. Complaints pass through a process-wide set of messages behind
 * a mutex, so reading again does not repeat them.
 */
#include "core/Settings.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <set>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "core/JSONWriter.h"
#include "core/Log.h"
#include "platform/Paths.h"

namespace Vantric {

namespace {

std::mutex& ReportGuard()
{
    static std::mutex guard;
    return guard;
}

// Hold ReportGuard while touching the set; ReportOnce and ForgetReports both do.
std::set<std::string>& Reported()
{
    static std::set<std::string> reported;
    return reported;
}

// Tells `message` on the standard error and in the log, once per process.
void ReportOnce(const std::string& message)
{
    {
        // The inner block ends the lock before the output starts, so a slow terminal or log does
        // not hold up another thread that reports.
        const std::lock_guard lock(ReportGuard());
        if (!Reported().insert(message).second) {
            return;
        }
    }
    std::cerr << "Mirewick: " << message << '\n';
    Log::Engine().warn("{}", message);
}

std::string Text(const rapidjson::Value& value)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

// The key is compared as text, not by address, because a key read from a file does not share the
// table's pointers. The result points into the static rule table; null means the key has no rule.
const SettingRule* RuleOf(const char* key)
{
    const std::vector<SettingRule>& rules = Settings::Rules();
    auto it = std::find_if(rules.begin(), rules.end(), [key](const SettingRule& rule) {
        return std::string_view(rule.key) == key;
    });
    return it == rules.end() ? nullptr : &*it;
}

// The document must be an object, and a value that owns memory must have taken it from this
// document's allocator, because RapidJSON assignment moves the value without copying that memory.
// A new key is copied into the allocator.
void Put(rapidjson::Document& document, const char* key, rapidjson::Value value)
{
    if (auto member = document.FindMember(key); member != document.MemberEnd()) {
        member->value = value;
    } else {
        document.AddMember(rapidjson::Value(key, document.GetAllocator()), value, document.GetAllocator());
    }
}

// The player's file as a document; null when it is missing, a JSON object
// when usable; anything else is reported.
std::shared_ptr<JSONFile> ReadPlayerFile(bool report)
{
    const std::string path = Settings::FilePath();
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        return std::make_shared<JSONFile>();
    }
    auto file = ReadJSONFile(path);
    if (!file->document.IsObject()) {
        if (report) {
            ReportOnce(path + " is not a JSON object of settings; the defaults are used.");
        }
        file->document.SetNull();
    }
    return file;
}

}  // namespace

std::string Settings::FilePath() { return Paths::ConfigDir() + "settings.json"; }

const std::vector<SettingRule>& Settings::Rules()
{
    using Kind = SettingRule::Kind;
    // The zero ranges of Boolean and Choice entries are not looked at. A key left out of this
    // table is accepted with any value.
    static const std::vector<SettingRule> rules = {
        {masterVolume, Kind::Number, 0.0, 1.0, {}},
        {musicVolume, Kind::Number, 0.0, 1.0, {}},
        {effectVolume, Kind::Number, 0.0, 1.0, {}},
        {fullscreen, Kind::Boolean, 0.0, 0.0, {}},
        {renderScale, Kind::Number, 0.25, 1.0, {}},
        {width, Kind::Number, 320.0, 16384.0, {}},
        {height, Kind::Number, 180.0, 16384.0, {}},
        {vsync, Kind::Boolean, 0.0, 0.0, {}},
        {frameCap, Kind::Choice, 0.0, 0.0, {0.0, 30.0, 60.0}},
        {textScale, Kind::Choice, 0.0, 0.0, {100.0, 125.0, 150.0}},
    };
    return rules;
}

// The type test comes before GetDouble, which must not be called on a non-number. RenderScale
// takes 0.25 but not 0.2, and FrameCap takes 30 but not 45.
bool Settings::Usable(const char* key, const rapidjson::Value& value)
{
    const SettingRule* rule = RuleOf(key);
    if (rule == nullptr) {
        return true;
    }
    switch (rule->kind) {
    case SettingRule::Kind::Boolean:
        return value.IsBool();
    case SettingRule::Kind::Number:
        return value.IsNumber() && std::isfinite(value.GetDouble()) && value.GetDouble() >= rule->lowest &&
               value.GetDouble() <= rule->highest;
    case SettingRule::Kind::Choice:
        return value.IsNumber() &&
               std::find(rule->choices.begin(), rule->choices.end(), value.GetDouble()) != rule->choices.end();
    }
    return false;
}

std::shared_ptr<JSONFile> Settings::Read()
{
    auto merged = ReadJSONFile(Paths::DataPath("Data/config.json"));
    // Put needs an object to search and extend, so any other document becomes an empty one.
    if (!merged->document.IsObject()) {
        merged->document.SetObject();
    }
    auto player = ReadPlayerFile(true);
    if (!player->document.IsObject()) {
        return merged;
    }
    rapidjson::Document& document = merged->document;
    for (auto& member : player->document.GetObject()) {
        const std::string key = member.name.GetString();
        if (!Usable(key.c_str(), member.value)) {
            const rapidjson::Value& fallback = Json::Member(document, key);
            ReportOnce(FilePath() + ": \"" + key + "\" cannot be " + Text(member.value) + "; the default (" +
                       (fallback.IsNull() ? std::string("the game's own") : Text(fallback)) + ") is used.");
            continue;
        }
        // A deep copy in the merged document's allocator, since the merged document may outlive
        // the player's.
        Put(document, key.c_str(), rapidjson::Value(member.value, document.GetAllocator()));
    }
    return merged;
}

bool Settings::Save(const std::vector<std::pair<const char*, SettingValue>>& values)
{
    auto player = ReadPlayerFile(false);
    rapidjson::Document& document = player->document;
    // Without a usable file the save starts from an empty object.
    if (!document.IsObject()) {
        document.SetObject();
    }
    // A value the game would not use is not written back either.
    for (auto member = document.MemberBegin(); member != document.MemberEnd();) {
        // EraseMember returns the position after the erased member, so the loop must not step on
        // again. Keys without a rule stay.
        member = Usable(member->name.GetString(), member->value) ? member + 1 : document.EraseMember(member);
    }
    for (const auto& [key, value] : values) {
        rapidjson::Value json;
        // The held type picks the JSON type, so an int 1280 is written as 1280 and not as 1280.0.
        std::visit([&json](auto v) {
            using T = decltype(v);
            if constexpr (std::is_same_v<T, bool>) {
                json.SetBool(v);
            } else if constexpr (std::is_same_v<T, int>) {
                json.SetInt(v);
            } else {
                json.SetDouble(v);
            }
        }, value);
        Put(document, key, std::move(json));
    }
    const std::string path = FilePath();
    if (!WriteIndentedJSONFile(path, document)) {
        ReportOnce("the settings could not be written to " + path + ".");
        return false;
    }
    return true;
}

void Settings::ForgetReports()
{
    const std::lock_guard lock(ReportGuard());
    Reported().clear();
}

}  // namespace Vantric
