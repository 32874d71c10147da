#pragma once
// A data-only script: its detection key lets the ray caster exclude the
// entity.

#include "script/Script.h"

namespace Vantric {

class SimpleDetectScript : public Script {
public:
    SimpleDetectScript() : Script(false) {}

    void DrawInspector() override;
    void Deserialize(const rapidjson::Value& value) override;
    void Serialize(JSONWriter::Writer& writer) override;

    int detectionKey = 0;
};

}  // namespace Vantric
