#pragma once
// Marks a pointer-following interface quad. Its add operation gives the
// entity a Transform at the interface depth, a screen-space quad and a
// TrackMouseScript; the script itself has no behaviour.

#include "scene/SceneManager.h"
#include "script/Script.h"

class DragUIScript : public Vantric::Script {
public:
    DragUIScript() : Script(false) {}

    // The registered add operation.
    static void Add(const Vantric::SceneManager::EntityPtr& entity);
};
