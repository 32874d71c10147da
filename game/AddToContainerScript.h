#pragma once
// Hands its entity, or one of its components, to a list of the turn manager
// or the building manager at Init. Lists fill in scene order.

#include "script/Script.h"

class AddToContainerScript : public Vantric::Script {
public:
    static constexpr const char* containerNames[8] = {
        "Infected Room Model", "Spore Particle System", "Big Mushroom",   "Meter UI",
        "Room Model",          "Room Sensor",           "Vertical Links", "Horizontal Links"};

    AddToContainerScript() : Script(false) {}

    void Init() override;
    void Deserialize(const rapidjson::Value& value) override;
    void Serialize(Vantric::JSONWriter::Writer& writer) override;

    int containerNumber = 0;
};
