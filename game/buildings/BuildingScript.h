#pragma once
// One possible building of one room: hidden until a planted Frulet grows it.

#include <array>

#include "script/Script.h"

namespace Vantric {
class Model;
class ParticleSystem;
}  // namespace Vantric

class BuildingScript : public Vantric::Script {
public:
    enum BuildState { NotBuilt = 0, Growing = 1, Complete = 2 };

    BuildingScript() : Script(false) {}

    void Deserialize(const rapidjson::Value& value) override;
    void Serialize(Vantric::JSONWriter::Writer& writer) override;
    void Init() override;
    void Exit() override;

    // One frame of growth; completes the room at 1.
    void Grow(float dt);
    // Back to an empty room: no workers, no output, hidden.
    void Reset();
    // Shows or hides the building's model; hidden buildings are not picked.
    void SetShown(bool shown);
    void SetParticles(bool on);
    // Plays one of the model's types ("SM_PeaceLily.FBX", ...).
    void PlayModel(const char* fileName);

    int Key() const;
    int Floor() const { return key / 100; }
    int Column() const { return key / 10 % 10; }
    Vantric::Model* ModelOf() const;

    bool juiced = false;
    bool twoWorkers = true;
    int workers = 0;
    int key = 0;  // the room code
    float growth = 0.0f;
    float growthSpeed = 0.5f;
    float output = 0.0f;
    int type = 5;
    std::array<int, 3> neighbourCounts{};
    int buildState = NotBuilt;
};
