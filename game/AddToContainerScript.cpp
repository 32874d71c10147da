/*
 * Reads a container number from the scene data and uses it at Init to choose which manager list
 * receives the entity or its component. Numbers 0 to 3 fill lists of the turn manager, and 4 to 7
 * fill lists of the building manager. If the manager or the needed component is absent, nothing is
 * added.
 */
#include "AddToContainerScript.h"

#include "buildings/BuildingManager.h"
#include "core/JSONFile.h"
#include "render/Model.h"
#include "render/ParticleSystem.h"
#include "scene/Entity.h"
#include "turns/TurnManager.h"

using namespace Vantric;

void AddToContainerScript::Deserialize(const rapidjson::Value& value)
{
    containerNumber = Json::GetInt(value, "Container Number");
}

void AddToContainerScript::Serialize(JSONWriter::Writer& writer)
{
    writer.Key("Container Number");
    writer.Int(containerNumber);
}

void AddToContainerScript::Init()
{
    TurnManager* turns = TurnManager::Peek();
    BuildingManager* buildings = BuildingManager::Peek();
    Model* model = owner->GetComponent<Model>();
    switch (containerNumber) {
        case 0:
            if (turns != nullptr && model != nullptr) {
                // The model is hidden as it joins the list, so it stays unseen until something
                // displays it.
                model->SetDisplayed(false);
                turns->infectedRoomModels.push_back(model);
            }
            break;
        case 1:
            if (turns != nullptr && owner->GetComponent<ParticleSystem>() != nullptr) {
                turns->sporeParticles.push_back(owner->GetComponent<ParticleSystem>());
            }
            break;
        case 2:
            if (turns != nullptr) {
                turns->bigMushrooms.push_back(owner);
            }
            break;
        case 3:
            if (turns != nullptr) {
                turns->rateIcons.push_back(owner);
            }
            break;
        case 4:
        case 5:
        case 6:
        case 7:
            if (buildings != nullptr && model != nullptr) {
                // The order here must match numbers 4 to 7: number 6 gives index 2, the vertical
                // links.
                std::vector<Model*>* lists[4] = {&buildings->roomWalls, &buildings->roomMarkers,
                                                 &buildings->verticalLinks, &buildings->horizontalLinks};
                lists[containerNumber - 4]->push_back(model);
            }
            break;
        default:
            break;
    }
}
