#pragma once
// Reading of the game's data files in "Info/". Each read parses the file
// again. A missing file, array or string reads as empty; a missing number
// reads as 0.

#include <memory>
#include <string>
#include <vector>

#include "core/JSONFile.h"

namespace GameData {

// Full path of a file in the game data folder.
std::string InfoPath(const std::string& fileName);
// The parsed file; its root is null when the file is missing or malformed.
std::shared_ptr<Vantric::JSONFile> Read(const std::string& fileName);

std::vector<int> Ints(const rapidjson::Value& object, const std::string& key);
std::vector<std::string> Strings(const rapidjson::Value& object, const std::string& key);

}  // namespace GameData
