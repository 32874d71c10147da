#include "SampleState.h"

#include "ScriptRegistry.h"
#include "core/ResourceManager.h"
#include "scene/PlayMode.h"
#include "scene/SceneManager.h"
#include "scene/ScriptsHandler.h"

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
    ScriptsHandler::GetInstance()->pendingScene = ResourceManager::GetFolder(ResourceFolder::Levels) + "splashscreen.json";
}
