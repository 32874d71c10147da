#include "world/WorldSave.h"

#include <cmath>

#include "core/JSONFile.h"
#include "core/JSONWriter.h"
#include "world/GameWorld.h"

namespace WorldSave {

namespace {

// A week of play; anything beyond is not a clock this game wrote.
constexpr double longestPlay = 7.0 * 24.0 * 3600.0;

std::string ReadDocument(const std::string& text, std::shared_ptr<Vantric::JSONFile>& file)
{
    file = Vantric::ParseJSONString(text);
    if (file == nullptr || !file->Root().IsObject()) {
        return "not a JSON object";
    }
    const rapidjson::Value& version = Vantric::Json::Member(file->Root(), "Version");
    if (!version.IsInt()) {
        return "no format version";
    }
    if (version.GetInt() != formatVersion) {
        return "format version " + std::to_string(version.GetInt()) + ", this game reads " +
               std::to_string(formatVersion);
    }
    return {};
}

std::string ReadBool(const rapidjson::Value& root, const char* key, bool& out)
{
    const rapidjson::Value& value = Vantric::Json::Member(root, key);
    if (!value.IsBool()) {
        return std::string("\"") + key + "\" is not true or false";
    }
    out = value.GetBool();
    return {};
}

std::string ReadSummaryOf(const rapidjson::Value& root, Summary& summary)
{
    Summary read;
    if (std::string why = ReadBool(root, "HardMode", read.hardMode); !why.empty()) {
        return why;
    }
    const rapidjson::Value& seconds = Vantric::Json::Member(root, "PlaySeconds");
    if (!seconds.IsNumber() || !std::isfinite(seconds.GetDouble()) || seconds.GetDouble() < 0.0 ||
        seconds.GetDouble() > longestPlay) {
        return "\"PlaySeconds\" is not a play time";
    }
    read.playSeconds = seconds.GetDouble();
    summary = read;
    return {};
}

}  // namespace

std::string Write(const GameWorld& world)
{
    Vantric::JSONWriter json;
    json->StartObject();
    json->Key("Version");
    json->Int(formatVersion);
    json->Key("HardMode");
    json->Bool(world.settings.hardMode);
    json->Key("Tutorial");
    json->Bool(world.phase.tutorial);
    json->Key("PlaySeconds");
    json->Double(world.playSeconds);
    json->Key("Random");
    const std::string random = world.random.StateText();
    json->String(random.c_str(), static_cast<rapidjson::SizeType>(random.size()));
    json->EndObject();
    return json.Text();
}

std::string Read(const std::string& text, GameWorld& world)
{
    std::shared_ptr<Vantric::JSONFile> file;
    if (std::string why = ReadDocument(text, file); !why.empty()) {
        return why;
    }
    const rapidjson::Value& root = file->Root();
    Summary summary;
    if (std::string why = ReadSummaryOf(root, summary); !why.empty()) {
        return why;
    }
    bool tutorial = true;
    if (std::string why = ReadBool(root, "Tutorial", tutorial); !why.empty()) {
        return why;
    }
    const rapidjson::Value& randomText = Vantric::Json::Member(root, "Random");
    GameRandom random;
    if (!randomText.IsString() || !random.SetStateText(randomText.GetString())) {
        return "\"Random\" is not a random source's state";
    }
    world.settings.hardMode = summary.hardMode;
    world.phase.hardMode = summary.hardMode;
    world.settings.tutorial = tutorial;
    world.phase.tutorial = tutorial;
    world.playSeconds = static_cast<float>(summary.playSeconds);
    world.random = random;
    return {};
}

std::string ReadSummary(const std::string& text, Summary& summary)
{
    std::shared_ptr<Vantric::JSONFile> file;
    if (std::string why = ReadDocument(text, file); !why.empty()) {
        return why;
    }
    return ReadSummaryOf(file->Root(), summary);
}

}  // namespace WorldSave
