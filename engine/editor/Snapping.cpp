/*
 * Loads and stores the editor's snapping steps as members of a JSON file and rounds vectors to a
 * step. Read starts from the defaults and replaces only the values that pass their checks, while
 * Write changes its own four members and leaves the others in the file as they were.
 */
#include "editor/Snapping.h"

#include <cmath>
#include <filesystem>
#include <memory>

#include <glm/common.hpp>

#include "core/JSONFile.h"
#include "core/JSONWriter.h"
#include "platform/Paths.h"

namespace Vantric {

namespace {

constexpr const char* enabledKey = "Snap";
constexpr const char* moveKey = "SnapMoveStep";
constexpr const char* turnKey = "SnapTurnDegrees";
constexpr const char* scaleKey = "SnapScaleStep";

float Step(const rapidjson::Value& root, const char* key, const float (&range)[2], float fallback)
{
    const rapidjson::Value& value = Json::Member(root, key);
    if (!value.IsNumber()) {
        return fallback;
    }
    const double step = value.GetDouble();
    // Both ends of the range are allowed. A value outside it gives the fallback rather than the
    // nearest limit.
    return std::isfinite(step) && step >= range[0] && step <= range[1] ? static_cast<float>(step) : fallback;
}

void Put(rapidjson::Document& document, const char* key, rapidjson::Value value)
{
    if (document.HasMember(key)) {
        document[key] = value;
    } else {
        // StringRef stores the pointer without copying the text, so `key` must outlive the
        // document; the constants above do.
        document.AddMember(rapidjson::StringRef(key), value, document.GetAllocator());
    }
}

}  // namespace

std::string Snapping::FilePath() { return Paths::ConfigDir() + "editor.json"; }

Snapping Snapping::Read(const std::string& path)
{
    std::error_code error;
    // The error_code form reports failure as false instead of throwing, so a path that can't be
    // examined gives the defaults.
    if (!std::filesystem::is_regular_file(path, error)) {
        return {};
    }
    auto file = ReadJSONFile(path);
    const rapidjson::Value& root = file->Root();
    Snapping values;
    if (!root.IsObject()) {
        return values;
    }
    if (const rapidjson::Value& enabled = Json::Member(root, enabledKey); enabled.IsBool()) {
        values.enabled = enabled.GetBool();
    }
    values.move = Step(root, moveKey, moveRange, values.move);
    values.turnDegrees = Step(root, turnKey, turnRange, values.turnDegrees);
    values.scale = Step(root, scaleKey, scaleRange, values.scale);
    return values;
}

bool Snapping::Write(const std::string& path) const
{
    std::error_code error;
    auto file = std::filesystem::is_regular_file(path, error) ? ReadJSONFile(path) : std::make_shared<JSONFile>();
    rapidjson::Document& document = file->document;
    // Members can only be set on an object, so any other root is replaced by an empty one.
    if (!document.IsObject()) {
        document.SetObject();
    }
    Put(document, enabledKey, rapidjson::Value(enabled));
    Put(document, moveKey, rapidjson::Value(move));
    Put(document, turnKey, rapidjson::Value(turnDegrees));
    Put(document, scaleKey, rapidjson::Value(scale));
    return WriteIndentedJSONFile(path, document);
}

glm::vec3 Snapping::Snapped(const glm::vec3& value, float step, bool snapping)
{
    // Each axis is rounded on its own to the nearest multiple: with a step of 0.5, 1.3 becomes
    // round(2.6) * 0.5 = 1.5. A step of zero or less returns the value unchanged and avoids the
    // division.
    return snapping && step > 0.0f ? glm::round(value / step) * step : value;
}

}  // namespace Vantric
