#pragma once
// Reading of JSON documents. Every JSON file of the program is read through
// ReadJSONFile or ParseJSONString; lookups treat a missing member as null,
// so a missing number reads as 0, a missing boolean as false and a missing
// array or string as empty.

#include <memory>
#include <string>
#include <string_view>

#include <rapidjson/document.h>

namespace Vantric {

class JSONFile {
public:
    rapidjson::Document document;

    rapidjson::Value& Root() { return document; }
};

// Largest JSON file that is read.
constexpr long long maxJSONFileBytes = 64LL << 20;

// Reads and parses a file. A missing, unreadable or oversized file, or
// anything but a regular file, is reported to the engine log ("JSON file:
// \"path\" opening error." and the reason); it and malformed content give a
// document whose root is null.
std::shared_ptr<JSONFile> ReadJSONFile(const std::string& path);

// Parses text the same way.
std::shared_ptr<JSONFile> ParseJSONString(const std::string& text);

namespace Json {

// The member, or a shared null value when absent or when `object` is not an
// object.
const rapidjson::Value& Member(const rapidjson::Value& object, std::string_view key);

int GetInt(const rapidjson::Value& object, std::string_view key);
unsigned GetUint(const rapidjson::Value& object, std::string_view key);
double GetDouble(const rapidjson::Value& object, std::string_view key);
float GetFloat(const rapidjson::Value& object, std::string_view key);
// True only for the literal `true`.
bool GetBool(const rapidjson::Value& object, std::string_view key);
std::string GetString(const rapidjson::Value& object, std::string_view key);

// Numeric value of a JSON value: 0 for anything that is not a number.
int AsInt(const rapidjson::Value& value);
double AsDouble(const rapidjson::Value& value);
// Clamped to the float range.
float AsFloat(const rapidjson::Value& value);

// Copies up to `count` numbers of an array member into `out`; elements that
// are missing or not numbers leave `out` unchanged. Returns how many were read.
int GetFloats(const rapidjson::Value& object, std::string_view key, float* out, int count);

}  // namespace Json

}  // namespace Vantric
