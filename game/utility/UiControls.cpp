/*
 * Null-tolerant helpers that look up a component on a screen entity and change its visibility,
 * input state or contents. Each one checks the entity first and then the component, and returns
 * without effect when either is absent, so the result of Find can be passed on unchecked. The
 * button helpers build on each other: SetButtonActive combines enabling and showing, and disabling
 * goes through ResetButton.
 */
#include "utility/UiControls.h"

#include "render/FtFont.h"
#include "render/Mesh2D.h"
#include "render/Texture2D.h"
#include "scene/SceneManager.h"
#include "scene/Transform.h"
#include "ui/Button.h"
#include "ui/PopSlider.h"

using Vantric::Button;
using Vantric::FtFont;
using Vantric::Mesh2D;
using Vantric::Texture2D;

namespace UiControls {

namespace {

constexpr int gameTextureChoice = 1;

}  // namespace

EntityPtr Find(const std::string& name)
{
    // Peek may give null while no scene manager exists; that reads the same as a name that is not
    // found.
    Vantric::SceneManager* scenes = Vantric::SceneManager::Peek();
    return scenes != nullptr ? scenes->FindEntity(name) : nullptr;
}

// The entity needs a Button for anything to happen; its quad is optional. Only drawing changes
// here, so a hidden button keeps its interactable flag unless EnableButton is called too.
void ShowButton(const EntityPtr& button, bool shown)
{
    Button* component = button ? button->GetComponent<Button>() : nullptr;
    if (component == nullptr) {
        return;
    }
    component->render = shown;
    if (Mesh2D* quad = button->GetComponent<Mesh2D>()) {
        // A quad that is already subscribed is taken out first, so that subscribing again moves it
        // to the top of its layer.
        if (shown && quad->subscribed) {
            quad->Unsubscribe();
        }
        shown ? quad->Subscribe() : quad->Unsubscribe();
    }
}

void EnableButton(const EntityPtr& button, bool enabled)
{
    Button* component = button ? button->GetComponent<Button>() : nullptr;
    if (component == nullptr) {
        return;
    }
    component->interactable = enabled;
    // Hover and press state would otherwise stay set on a button that no longer reacts, and still
    // be there when it is enabled again.
    if (!enabled) {
        ResetButton(button);
    }
}

void SetButtonActive(const EntityPtr& button, bool active)
{
    EnableButton(button, active);
    ShowButton(button, active);
}

void ResetButton(const EntityPtr& button)
{
    if (Button* component = button ? button->GetComponent<Button>() : nullptr) {
        component->hovered = false;
        component->pressed = false;
    }
}

void ShowPicture(const EntityPtr& picture, bool shown)
{
    Texture2D* texture = picture ? picture->GetComponent<Texture2D>() : nullptr;
    if (texture == nullptr) {
        return;
    }
    // Setting render to true on a picture already drawn would not be a change, so it is switched
    // off first.
    if (shown && texture->render) {
        texture->SetRender(false);  // shown again on top of its layer
    }
    texture->SetRender(shown);
}

void SetPicture(const EntityPtr& picture, const std::string& file)
{
    if (Texture2D* texture = picture ? picture->GetComponent<Texture2D>() : nullptr) {
        texture->SetImage(gameTextureChoice, file);
    }
}

void ShowText(const EntityPtr& text, bool shown)
{
    if (FtFont* font = text ? text->GetComponent<FtFont>() : nullptr) {
        font->SetRender(shown);
    }
}

void SetText(const EntityPtr& text, const std::string& contents)
{
    if (FtFont* font = text ? text->GetComponent<FtFont>() : nullptr) {
        font->text = contents;
    }
}

// Uses the text held at the time of the call, so call it after SetText; a later change of contents
// needs another call.
void CentreText(const EntityPtr& text, float middle)
{
    const FtFont* font = text ? text->GetComponent<FtFont>() : nullptr;
    auto* transform = text ? text->GetComponent<Vantric::Transform>() : nullptr;
    if (font == nullptr || transform == nullptr) {
        return;
    }
    // Half the width puts the middle in place, and the font's own x offset is taken off as well.
    // With middle 400, width 100 and offset 10, x becomes 400 - 50 - 10 = 340.
    transform->position.x = middle - font->TextWidth(font->text) * 0.5f - font->positionOffset[0];
}

void TogglePanel(const EntityPtr& panel)
{
    Vantric::PopSlider* slider = panel ? panel->GetComponent<Vantric::PopSlider>() : nullptr;
    // Toggle takes the button that drives the slider, so a panel without a popButton stays as it
    // is.
    if (slider != nullptr && slider->popButton) {
        slider->Toggle(*slider->popButton->GetComponent<Vantric::Button>());
    }
}

void ClosePanel(const EntityPtr& panel)
{
    const Vantric::PopSlider* slider = panel ? panel->GetComponent<Vantric::PopSlider>() : nullptr;
    // Toggling works both ways, so it is done only while the panel is open; without this check,
    // closing a shut panel would slide it open.
    if (slider != nullptr && slider->openState == 1) {
        TogglePanel(panel);
    }
}

}  // namespace UiControls
