/*
 * Switches the owner's model to displayed; an entity without one is left alone.
 */
#include "utility/ShowOnInitScript.h"

#include "render/Model.h"
#include "scene/Entity.h"

void ShowOnInitScript::Init()
{
    if (Vantric::Model* model = owner->GetComponent<Vantric::Model>()) {
        model->SetDisplayed(true);
    }
}
