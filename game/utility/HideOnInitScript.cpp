/*
 * Hides the owner's model at Init; an owner without one is left alone.
 */
#include "utility/HideOnInitScript.h"

#include "render/Model.h"
#include "scene/Entity.h"

void HideOnInitScript::Init()
{
    if (Vantric::Model* model = owner->GetComponent<Vantric::Model>()) {
        model->SetDisplayed(false);
    }
}
