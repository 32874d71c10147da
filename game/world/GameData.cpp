/*
 * Builds paths into the game data folder, parses files there and copies JSON arrays into vectors.
 * Read gives the parsed file, whose values are then passed to Ints or Strings with the key wanted.
 */
#include "world/GameData.h"

#include "core/ResourceManager.h"

namespace GameData {

std::string InfoPath(const std::string& fileName)
{
    return Vantric::ResourceManager::GetFolder(Vantric::ResourceFolder::Info) + fileName;
}

std::shared_ptr<Vantric::JSONFile> Read(const std::string& fileName)
{
    return Vantric::ReadJSONFile(InfoPath(fileName));
}

std::vector<int> Ints(const rapidjson::Value& object, const std::string& key)
{
    std::vector<int> values;
    const rapidjson::Value& array = Vantric::Json::Member(object, key);
    // A member that is not an array gives an empty vector, the same as a missing one.
    if (array.IsArray()) {
        for (const rapidjson::Value& element : array.GetArray()) {
            values.push_back(Vantric::Json::AsInt(element));
        }
    }
    return values;
}

std::vector<std::string> Strings(const rapidjson::Value& object, const std::string& key)
{
    std::vector<std::string> values;
    const rapidjson::Value& array = Vantric::Json::Member(object, key);
    if (array.IsArray()) {
        for (const rapidjson::Value& element : array.GetArray()) {
            // An element that is not a string becomes an empty one instead of being skipped, so
            // positions still match the array in the file.
            values.push_back(element.IsString() ? element.GetString() : std::string());
        }
    }
    return values;
}

}  // namespace GameData
