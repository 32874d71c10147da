/*
 * Builds the table that pairs each script's name with the function that registers it.
 * SampleState::Load walks the table and calls each function with the scene manager and the entry's
 * own name. The rows use the generic RegisterScript template, except DragUIScript and
 * HospitalScript, whose local functions also pass an add operation of their own.
 */
#include "ScriptRegistry.h"

#include "AddToContainerScript.h"
#include "audio/AudioListener.h"
#include "audio/AudioManagerScript.h"
#include "buildings/BuildingManager.h"
#include "buildings/BuildingScript.h"
#include "buildings/HospitalScript.h"
#include "camera/GameCameraScript.h"
#include "cinematics/CinematicScript.h"
#include "demo/Camera1Script.h"
#include "demo/Camera2Script.h"
#include "demo/ImguiDrawScript.h"
#include "demo/Object1Script.h"
#include "demo/PlayerControllerScript.h"
#include "demo/TestAudio2D_NonEvent.h"
#include "demo/TestAudio3D_NonEvent_Enemy.h"
#include "demo/TestAudio3D_NonEvent_Player.h"
#include "frulets/FruletManager.h"
#include "frulets/FruletScript.h"
#include "hover/DragUIScript.h"
#include "hover/GameLogicScript.h"
#include "hover/TrackMouseScript.h"
#include "menus/MainMenuController.h"
#include "menus/PageManager.h"
#include "menus/QuitConfirmationManager.h"
#include "menus/SplashHandler.h"
#include "player/PlayerController.h"
#include "progression/DifficultyManager.h"
#include "progression/ProgressionManager.h"
#include "scene/Entity.h"
#include "turns/TurnManager.h"
#include "utility/HideOnInitScript.h"
#include "utility/PotScript.h"
#include "utility/ShowOnInitScript.h"
#include "utility/Tex3DHandler.h"

namespace {

// Has the same signature as RegisterScript<T>, so its address fits the registerWith pointer in
// ScriptType. The second argument makes DragUIScript::Add the way this component is added to an
// entity.
void RegisterDragUI(Vantric::SceneManager& scenes, const std::string& name)
{
    scenes.RegisterComponentType<DragUIScript>(name, DragUIScript::Add);
}

// The hospital builds its meter in its own constructor.
void RegisterHospital(Vantric::SceneManager& scenes, const std::string& name)
{
    // The lambda needs nothing but the entity, because the constructor does the remaining set-up.
    scenes.RegisterComponentType<HospitalScript>(
        name, [](const Vantric::SceneManager::EntityPtr& entity) { entity->AddComponent<HospitalScript>(); });
}

}  // namespace

// The vector is a function-local static, so it is built once, on the first call, and later calls
// return the same object. Callers may keep the reference. Names are written without a namespace,
// so Vantric::TurnManager is registered as "TurnManager". A new row needs the script's header
// included above, because the template is instantiated here.
const std::vector<ScriptType>& GameScriptTypes()
{
    // The game's registration order.
    static const std::vector<ScriptType> types = {
        {"Object1Script", RegisterScript<Object1Script>},
        {"PlayerControllerScript", RegisterScript<PlayerControllerScript>},
        {"Camera1Script", RegisterScript<Camera1Script>},
        {"Camera2Script", RegisterScript<Camera2Script>},
        {"ImguiDrawScript", RegisterScript<ImguiDrawScript>},
        {"FruletScript", RegisterScript<FruletScript>},
        {"GameCameraScript", RegisterScript<GameCameraScript>},
        {"GameLogicScript", RegisterScript<GameLogicScript>},
        {"BuildingScript", RegisterScript<BuildingScript>},
        {"PotScript", RegisterScript<PotScript>},
        {"BuildingManager", RegisterScript<Vantric::BuildingManager>},
        {"PlayerController", RegisterScript<PlayerController>},
        {"FruletManager", RegisterScript<FruletManager>},
        {"TurnManager", RegisterScript<Vantric::TurnManager>},
        {"DragUIScript", RegisterDragUI},
        {"TestAudio2D_NonEvent", RegisterScript<TestAudio2D_NonEvent>},
        {"TestAudio3D_NonEvent_Player", RegisterScript<TestAudio3D_NonEvent_Player>},
        {"TestAudio3D_NonEvent_Enemy", RegisterScript<TestAudio3D_NonEvent_Enemy>},
        {"AudioListener", RegisterScript<AudioListener>},
        {"AudioManagerScript", RegisterScript<AudioManagerScript>},
        {"MainMenuController", RegisterScript<MainMenuController>},
        {"SplashHandler", RegisterScript<SplashHandler>},
        {"TrackMouseScript", RegisterScript<TrackMouseScript>},
        {"DifficultyManager", RegisterScript<Vantric::DifficultyManager>},
        {"HideOnInitScript", RegisterScript<HideOnInitScript>},
        {"Tex3DHandler", RegisterScript<Tex3DHandler>},
        {"ProgressionManager", RegisterScript<ProgressionManager>},
        {"ShowOnInitScript", RegisterScript<ShowOnInitScript>},
        {"HowToPlayManager", RegisterScript<HowToPlayManager>},
        {"QuitConfirmationManager", RegisterScript<QuitConfirmationManager>},
        {"CreditsManager", RegisterScript<CreditsManager>},
        {"CinematicScript", RegisterScript<Vantric::CinematicScript>},
        {"AddToContainerScript", RegisterScript<AddToContainerScript>},
        {"HospitalScript", RegisterHospital},
    };
    return types;
}
