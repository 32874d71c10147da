#include "SampleState.h"

#include "PlayMode.h"
#include "ResourceManager.h"
#include "SceneManager.h"
#include "ScriptRegistry.h"
#include "ScriptsHandler.h"

using namespace Vantric;

void SampleState::Load()
{
    SceneManager* scenes = SceneManager::GetInstance();
    for (const ScriptType& type : GameScriptTypes()) {
        type.registerWith(*scenes, type.name);
    }
    scenes->SortTypeNames();
    PlayMode::GetInstance()->editMode = false;
}

void SampleState::Init()
{
    ScriptsHandler::GetInstance()->pendingScene = ResourceManager::GetFolder(11) + "splashscreen.json";
}
