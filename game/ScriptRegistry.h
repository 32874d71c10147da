#pragma once
// The game's script types, in the order they are registered with the scene
// manager. Each game script class adds its entry to GameScriptTypes() when
// it is written; a type with set-up of its own passes its own function.

#include <string>
#include <vector>

#include "scene/SceneManager.h"

struct ScriptType {
    std::string name;
    void (*registerWith)(Vantric::SceneManager& scenes, const std::string& name);
};

// Registration with the scene manager's generic add operation.
template <typename T>
void RegisterScript(Vantric::SceneManager& scenes, const std::string& name)
{
    scenes.RegisterComponentType<T>(name);
}

const std::vector<ScriptType>& GameScriptTypes();
