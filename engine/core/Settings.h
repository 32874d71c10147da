#pragma once
// The player's settings. The shipped configuration (Data/config.json of the
// data folder) holds every default and is never written; the player's own
// choices live in $XDG_CONFIG_HOME/mirewick/settings.json (~/.config/... by
// default), written atomically: a temporary file, flushed to the disk, then
// renamed over the old one.

#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/JSONFile.h"

namespace Vantric {

// What one setting may hold.
struct SettingRule {
    enum class Kind { Boolean, Number, Choice };
    const char* key;
    Kind kind;
    // Number: the inclusive range; Choice: the values allowed.
    double lowest = 0.0;
    double highest = 0.0;
    std::vector<double> choices;
};

using SettingValue = std::variant<bool, int, double>;

class Settings {
public:
    // The keys the player may change.
    static constexpr const char* masterVolume = "MasterVolume";
    static constexpr const char* musicVolume = "MusicVolume";
    static constexpr const char* effectVolume = "EffectVolume";
    static constexpr const char* fullscreen = "Fullscreen";
    static constexpr const char* renderScale = "RenderScale";
    static constexpr const char* width = "Width";
    static constexpr const char* height = "Height";
    static constexpr const char* vsync = "VSync";
    static constexpr const char* frameCap = "FrameCap";
    static constexpr const char* textScale = "TextScale";

    // $XDG_CONFIG_HOME/mirewick/settings.json.
    static std::string FilePath();
    // The rule of every key the player may change.
    static const std::vector<SettingRule>& Rules();
    // Whether `value` keeps the rule of `key` (any value for a key without a
    // rule).
    static bool Usable(const char* key, const rapidjson::Value& value);

    // The shipped configuration with every usable player setting laid over
    // it. A player value that breaks its rule, or a settings file that is no
    // JSON object, leaves the default in place and is reported once per
    // process on the standard error and in the log.
    static std::shared_ptr<JSONFile> Read();

    // Sets the player's values and writes the settings file (values that
    // break their rule are dropped from it). Returns whether the file was
    // written; a failure is told once on the standard error.
    static bool Save(const std::vector<std::pair<const char*, SettingValue>>& values);

    // Forgets what was reported (tests).
    static void ForgetReports();
};

}  // namespace Vantric
