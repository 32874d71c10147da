/*
 * Reads and writes the key under one JSON name, "Detection", which both methods must keep in
 * common.
 */
#include "script/SimpleDetectScript.h"

#include "core/JSONFile.h"

namespace Vantric {

void SimpleDetectScript::Deserialize(const rapidjson::Value& value) { detectionKey = Json::GetInt(value, "Detection"); }

void SimpleDetectScript::Serialize(JSONWriter::Writer& writer)
{
    writer.Key("Detection");
    writer.Int(detectionKey);
}

}  // namespace Vantric
