#pragma once
// Marks a pointer-following interface quad. Its add operation gives the
// entity a Transform at the interface depth, a screen-space quad and a
// TrackMouseScript; the script itself has no behaviour. The menu and the game
// make their hand cursor of such a quad with ShowAsCursor.

#include "scene/SceneManager.h"
#include "script/Script.h"

class DragUIScript : public Vantric::Script {
public:
    DragUIScript() : Script(false) {}

    // The registered add operation.
    static void Add(const Vantric::SceneManager::EntityPtr& entity);

    static constexpr float cursorWidth = 0.025f;
    static constexpr float cursorHeight = 0.05f;

    // Makes the quad the hand cursor: its size, and drawn above every other
    // picture and text of the interface.
    static void ShowAsCursor(const Vantric::SceneManager::EntityPtr& entity);
};
