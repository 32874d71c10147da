#pragma once
// Marks a pointer-following interface quad. Its add operation gives the
// entity a Transform at the interface depth, a screen-space quad and a
// TrackMouseScript; the script itself has no behaviour. The quad starts
// hidden: the menu and the game make their hand cursor of it with
// ShowAsCursor, which shows it.

#include "scene/SceneManager.h"
#include "script/Script.h"

class DragUIScript : public Vantric::Script {
public:
    DragUIScript() : Script(false) {}

    // The registered add operation.
    static void Add(const Vantric::SceneManager::EntityPtr& entity);

    // The cursor pictures (Gamecursor/*.dds, 64 x 64) have the fingertip at
    // this fraction of their width and height from the top-left corner.
    static constexpr float hotspot = 8.5f / 64.0f;
    static constexpr float cursorWidth = 0.025f;
    static constexpr float cursorHeight = 0.05f;

    // Makes the quad the hand cursor: its size, its fingertip on the pointer,
    // and drawn above every other picture and text of the interface.
    static void ShowAsCursor(const Vantric::SceneManager::EntityPtr& entity);
};
