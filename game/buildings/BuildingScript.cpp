/*
 * Grows, shows and hides one candidate building of a room, while the state itself lives in the
 * played world's room record, which the room's other candidates share. Deserialize must run before
 * Init, since Init registers the script under the code it read. Plant claims the record for this
 * type, Grow then advances it and hands the finished room to BuildingManager, and Reset gives it
 * up again.
 */
#include "buildings/BuildingScript.h"

#include <algorithm>

#include "buildings/BuildingManager.h"
#include "core/JSONFile.h"
#include "render/Model.h"
#include "render/ParticleSystem.h"
#include "scene/Entity.h"
#include "world/GameWorld.h"
#include "world/RoomGrid.h"

using namespace Vantric;

void BuildingScript::Deserialize(const rapidjson::Value& value)
{
    key = Json::GetInt(value, "Building Key");
    // The code's digits are floor, column and type: 234 is type 4 in column 3 of floor 2.
    // Serialize can therefore write the code alone.
    type = key % 10;
}

void BuildingScript::Serialize(JSONWriter::Writer& writer)
{
    writer.Key("Building Key");
    writer.Int(key);
}

int BuildingScript::Key() const { return RoomGrid::KeyFromCode(key); }

RoomRecord& BuildingScript::Record() const { return GameWorld::Played()->rooms.Record(RoomId::Of(key)); }

Model* BuildingScript::ModelOf() const { return owner ? owner->GetComponent<Model>() : nullptr; }

void BuildingScript::Init()
{
    if (BuildingManager* manager = BuildingManager::Peek()) {
        manager->buildingsByCode[key] = this;
    }
    SetShown(false);
    if (Model* model = ModelOf()) {
        model->SetGrowth(0.0f);
    }
    SetParticles(false);
}

void BuildingScript::Exit()
{
    if (Model* model = ModelOf()) {
        model->SetGrowth(1.0f);
    }
}

void BuildingScript::Plant()
{
    RoomRecord& room = Record();
    // Clearing comes first, because it would wipe the fields set below.
    room.Clear();
    room.type = type;
    room.twoWorkers = RoomGrid::TwoWorkers(type);
    room.buildState = RoomRecord::Growing;
}

void BuildingScript::Grow(float dt)
{
    RoomRecord& room = Record();
    if (room.buildState != RoomRecord::Growing || room.type != type) {
        return;
    }
    // The cap keeps a long frame from jumping the growth: at speed 1, a dt of 0.4 adds 0.05.
    room.growth += std::min(dt, 0.05f) * room.growthSpeed;
    SetShown(true);
    if (Model* model = ModelOf()) {
        model->SetGrowth(std::min(room.growth, 1.0f));
    }
    if (room.growth >= 1.0f) {
        room.growth = 1.0f;
        // Set before CompleteRoom, so the manager meets a finished record and the next Grow
        // returns early.
        room.buildState = RoomRecord::Complete;
        if (BuildingManager* manager = BuildingManager::Peek()) {
            manager->CompleteRoom(*this);
        }
    }
}

void BuildingScript::Reset()
{
    // Another building may hold the room; its record must survive this reset.
    if (Record().type == type) {
        Record().Clear();
    }
    SetShown(false);
    SetParticles(false);
}

void BuildingScript::SetShown(bool shown)
{
    if (Model* model = ModelOf()) {
        model->SetDisplayed(shown);
    }
    if (owner) {
        owner->hidden = !shown;
    }
}

void BuildingScript::SetParticles(bool on)
{
    if (ParticleSystem* particles = owner ? owner->GetComponent<ParticleSystem>() : nullptr) {
        particles->SetDisplayed(particles->particleKind, on);
    }
}

void BuildingScript::PlayModel(const char* fileName)
{
    if (Model* model = ModelOf()) {
        model->SelectModelType(fileName);
    }
}
