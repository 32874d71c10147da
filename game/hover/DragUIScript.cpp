#include "hover/DragUIScript.h"

#include "hover/TrackMouseScript.h"
#include "render/Mesh2D.h"
#include "scene/Transform.h"

void DragUIScript::Add(const Vantric::SceneManager::EntityPtr& entity)
{
    entity->AddComponent<Vantric::Transform>()->position.z = Vantric::SceneManager::uiDepth;
    entity->AddComponent<Vantric::Mesh2D>(true, true, true);
    entity->AddComponent<TrackMouseScript>()->name = "TrackMouseScript";
    entity->AddComponent<DragUIScript>()->name = "DragUIScript";
}
