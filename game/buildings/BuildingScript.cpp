#include "buildings/BuildingScript.h"

#include <algorithm>

#include "buildings/BuildingManager.h"
#include "core/JSONFile.h"
#include "render/Model.h"
#include "render/ParticleSystem.h"
#include "scene/Entity.h"
#include "world/RoomGrid.h"

using namespace Vantric;

void BuildingScript::Deserialize(const rapidjson::Value& value)
{
    key = Json::GetInt(value, "Building Key");
    type = key % 10;
    twoWorkers = RoomGrid::TwoWorkers(type);
}

void BuildingScript::Serialize(JSONWriter::Writer& writer)
{
    writer.Key("Building Key");
    writer.Int(key);
}

int BuildingScript::Key() const { return RoomGrid::KeyFromCode(key); }

Model* BuildingScript::ModelOf() const { return owner ? owner->GetComponent<Model>() : nullptr; }

void BuildingScript::Init()
{
    neighbourCounts = {};
    growth = 0.0f;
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
    buildState = NotBuilt;
}

void BuildingScript::Grow(float dt)
{
    if (buildState != Growing) {
        return;
    }
    growth += std::min(dt, 0.05f) * growthSpeed;
    SetShown(true);
    if (Model* model = ModelOf()) {
        model->SetGrowth(std::min(growth, 1.0f));
    }
    if (growth >= 1.0f) {
        growth = 1.0f;
        buildState = Complete;
        if (BuildingManager* manager = BuildingManager::Peek()) {
            manager->CompleteRoom(*this);
        }
    }
}

void BuildingScript::Reset()
{
    workers = 0;
    output = 0.0f;
    juiced = false;
    growth = 0.0f;
    neighbourCounts = {};
    SetShown(false);
    SetParticles(false);
    buildState = NotBuilt;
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
