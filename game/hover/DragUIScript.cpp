#include "hover/DragUIScript.h"

#include "hover/TrackMouseScript.h"
#include "render/Mesh2D.h"
#include "scene/Transform.h"

void DragUIScript::Add(const Vantric::SceneManager::EntityPtr& entity)
{
    entity->AddComponent<Vantric::Transform>()->position.z = Vantric::SceneManager::uiDepth;
    entity->AddComponent<Vantric::Mesh2D>(true, true, true);
    // Without a picture the quad is a black square: it stays hidden until a
    // script makes it a cursor (never in the editor's view).
    entity->hidden = true;
    entity->AddComponent<TrackMouseScript>()->name = "TrackMouseScript";
    entity->AddComponent<DragUIScript>()->name = "DragUIScript";
}

void DragUIScript::ShowAsCursor(const Vantric::SceneManager::EntityPtr& entity)
{
    if (!entity) {
        return;
    }
    entity->hidden = false;
    if (auto* transform = entity->GetComponent<Vantric::Transform>()) {
        transform->scale = {cursorWidth, cursorHeight, 1.0f};
    }
    // The quad's centre sits right of and below the pointer by the distance
    // from the fingertip to the picture's centre (interface y points up).
    if (auto* follower = entity->GetComponent<TrackMouseScript>()) {
        follower->offsetX = (0.5f - hotspot) * cursorWidth;
        follower->offsetY = -(0.5f - hotspot) * cursorHeight;
    }
    // The top picture layer draws after every other picture and every text;
    // a hidden cursor stays hidden and comes back on that layer.
    if (auto* quad = entity->GetComponent<Vantric::Mesh2D>()) {
        const bool shown = quad->subscribed;
        quad->Unsubscribe();
        quad->topLayer = true;
        if (shown) {
            quad->Subscribe();
        }
    }
}
