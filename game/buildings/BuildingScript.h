#pragma once
// One possible building of one room: hidden until a planted Frulet grows it.

#include "script/Script.h"
#include "world/RoomRecord.h"

namespace Vantric {
class Model;
class ParticleSystem;
}  // namespace Vantric

// The script shows one building type of a room; the room's state is the
// played world's record of it.
class BuildingScript : public Vantric::Script {
public:
    BuildingScript() : Script(false) {}

    void Deserialize(const rapidjson::Value& value) override;
    void Serialize(Vantric::JSONWriter::Writer& writer) override;
    void Init() override;
    void Exit() override;

    // The played world's record of this building's room.
    RoomRecord& Record() const;
    // Plants this building: the room grows it from now on.
    void Plant();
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

    int key = 0;  // the room code
    // This building's type (RoomGrid::RoomType).
    int type = 0;
};
