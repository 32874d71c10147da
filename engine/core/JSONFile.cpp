/*
 * Loads JSON text into a shared document and looks values up in it without failing. ReadJSONFile
 * and ParseJSONString both end in Parse, so callers get a document object even when reading or
 * parsing fails. The Json getters go through Member, which answers with a null value for anything
 * absent, and then convert, so a wrong type ends as 0, false or empty.
 */
#include "core/JSONFile.h"

#include <algorithm>
#include <limits>

#include "core/DiskFile.h"
#include "core/Log.h"

namespace Vantric {

namespace {

std::shared_ptr<JSONFile> Parse(const std::string& text)
{
    auto file = std::make_shared<JSONFile>();
    // Iterative: a deeply nested file cannot exhaust the stack.
    file->document.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (file->document.HasParseError()) {
        file->document.SetNull();
    }
    return file;
}

}  // namespace

std::shared_ptr<JSONFile> ReadJSONFile(const std::string& path)
{
    std::string text;
    if (const std::string refused = DiskFile::ReadAll(path, maxJSONFileBytes, text); !refused.empty()) {
        Log::Engine().error("JSON file: \"{}\" opening error.", path);
        Log::Engine().error("{}.", refused);
        return Parse({});
    }
    return Parse(text);
}

std::shared_ptr<JSONFile> ParseJSONString(const std::string& text) { return Parse(text); }

namespace Json {

const rapidjson::Value& Member(const rapidjson::Value& object, std::string_view key)
{
    // One null value lives for the whole run, so returning a reference to it is valid and lookups
    // can be nested without testing each level.
    static const rapidjson::Value null;
    if (!object.IsObject()) {
        return null;
    }
    // Refers to the key's characters without copying them; the explicit length means the view
    // needs no terminator.
    auto it = object.FindMember(rapidjson::Value(rapidjson::StringRef(key.data(), key.size())));
    return it == object.MemberEnd() ? null : it->value;
}

namespace {

// Numbers beyond the target's range are clamped to it (and reported).
template <typename Integer>
Integer ClampedInteger(double number)
{
    // Both bounds are exact in a double for the 32-bit types used here. A 64-bit maximum would
    // round up past its range and let an overflowing cast through.
    constexpr double lowest = static_cast<double>(std::numeric_limits<Integer>::lowest());
    constexpr double highest = static_cast<double>(std::numeric_limits<Integer>::max());
    if (number >= lowest && number <= highest) {
        // Drops the fraction, so 3.7 gives 3; 3e9 read as an int is clamped to 2147483647 instead.
        return static_cast<Integer>(number);
    }
    Log::Engine().error("JSON number {} is out of range; {} is used.", number, number > highest ? highest : lowest);
    return number > highest ? std::numeric_limits<Integer>::max() : std::numeric_limits<Integer>::lowest();
}

}  // namespace

int AsInt(const rapidjson::Value& value)
{
    if (value.IsInt()) {
        return value.GetInt();
    }
    return value.IsNumber() ? ClampedInteger<int>(value.GetDouble()) : 0;
}

double AsDouble(const rapidjson::Value& value) { return value.IsNumber() ? value.GetDouble() : 0.0; }

float AsFloat(const rapidjson::Value& value)
{
    constexpr double highest = std::numeric_limits<float>::max();
    // Clamps before narrowing, since converting a double outside the float range is undefined.
    // Unlike the integer case, nothing is logged.
    return static_cast<float>(std::clamp(AsDouble(value), -highest, highest));
}

int GetInt(const rapidjson::Value& object, std::string_view key) { return AsInt(Member(object, key)); }

unsigned GetUint(const rapidjson::Value& object, std::string_view key)
{
    const rapidjson::Value& value = Member(object, key);
    if (value.IsUint()) {
        return value.GetUint();
    }
    return value.IsNumber() ? ClampedInteger<unsigned>(value.GetDouble()) : 0U;
}

double GetDouble(const rapidjson::Value& object, std::string_view key) { return AsDouble(Member(object, key)); }

float GetFloat(const rapidjson::Value& object, std::string_view key)
{
    return AsFloat(Member(object, key));
}

bool GetBool(const rapidjson::Value& object, std::string_view key) { return Member(object, key).IsTrue(); }

std::string GetString(const rapidjson::Value& object, std::string_view key)
{
    const rapidjson::Value& value = Member(object, key);
    // Passing the length keeps text after an embedded zero character.
    return value.IsString() ? std::string(value.GetString(), value.GetStringLength()) : std::string();
}

int GetFloats(const rapidjson::Value& object, std::string_view key, float* out, int count)
{
    const rapidjson::Value& array = Member(object, key);
    if (!array.IsArray()) {
        return 0;
    }
    int read = 0;
    for (rapidjson::SizeType i = 0; i < array.Size() && static_cast<int>(i) < count; ++i) {
        if (array[i].IsNumber()) {
            // Values keep their index: [1, "x", 3] fills out[0] and out[2] and returns 2, so the
            // result is a count, not the end of the filled part.
            out[i] = AsFloat(array[i]);
            ++read;
        }
    }
    return read;
}

}  // namespace Json

}  // namespace Vantric
