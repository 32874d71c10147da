/*
 * Load registers the script types, switches edit mode off and applies the saved volumes. Init
 * loads nothing itself: it only leaves the splash scene's path in pendingScene.
 */
#include "SampleState.h"

#include "ScriptRegistry.h"
#include "core/JSONFile.h"
#include "core/ResourceManager.h"
#include "core/Settings.h"
#include "menus/OptionsPanel.h"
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
    // Sorting follows the loop so that it covers the names just registered.
    scenes->SortTypeNames();
    PlayMode::GetInstance()->editMode = false;
    // The volumes the player chose last time.
    OptionsPanel::ApplySavedVolumes(Settings::Read()->Root());
}

void SampleState::Init()
{
    ScriptsHandler::GetInstance()->pendingScene =
        ResourceManager::GetFolder(ResourceFolder::Levels) + "splashscreen.json";
}
