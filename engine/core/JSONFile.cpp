#include "core/JSONFile.h"

#include <fstream>
#include <iterator>

#include "core/Log.h"

namespace Vantric {

namespace {

std::shared_ptr<JSONFile> Parse(const std::string& text)
{
    auto file = std::make_shared<JSONFile>();
    file->document.Parse(text.c_str(), text.size());
    if (file->document.HasParseError()) {
        file->document.SetNull();
    }
    return file;
}

}  // namespace

std::shared_ptr<JSONFile> ReadJSONFile(const std::string& path)
{
    std::ifstream in(path);
    if (!in) {
        Log::Engine().error("JSON file: \"{}\" opening error.", path);
        return Parse({});
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Parse(text);
}

std::shared_ptr<JSONFile> ParseJSONString(const std::string& text) { return Parse(text); }

namespace Json {

const rapidjson::Value& Member(const rapidjson::Value& object, std::string_view key)
{
    static const rapidjson::Value null;
    if (!object.IsObject()) {
        return null;
    }
    auto it = object.FindMember(rapidjson::Value(rapidjson::StringRef(key.data(), key.size())));
    return it == object.MemberEnd() ? null : it->value;
}

int AsInt(const rapidjson::Value& value)
{
    if (value.IsInt()) {
        return value.GetInt();
    }
    return value.IsNumber() ? static_cast<int>(value.GetDouble()) : 0;
}

double AsDouble(const rapidjson::Value& value) { return value.IsNumber() ? value.GetDouble() : 0.0; }

int GetInt(const rapidjson::Value& object, std::string_view key) { return AsInt(Member(object, key)); }

unsigned GetUint(const rapidjson::Value& object, std::string_view key)
{
    const rapidjson::Value& value = Member(object, key);
    if (value.IsUint()) {
        return value.GetUint();
    }
    return value.IsNumber() ? static_cast<unsigned>(value.GetDouble()) : 0U;
}

double GetDouble(const rapidjson::Value& object, std::string_view key) { return AsDouble(Member(object, key)); }

float GetFloat(const rapidjson::Value& object, std::string_view key)
{
    return static_cast<float>(GetDouble(object, key));
}

bool GetBool(const rapidjson::Value& object, std::string_view key) { return Member(object, key).IsTrue(); }

std::string GetString(const rapidjson::Value& object, std::string_view key)
{
    const rapidjson::Value& value = Member(object, key);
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
            out[i] = static_cast<float>(array[i].GetDouble());
            ++read;
        }
    }
    return read;
}

}  // namespace Json

}  // namespace Vantric
