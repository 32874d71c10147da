#pragma once
// Showing, hiding, enabling and labelling the screen entities that the menu
// and pause scripts drive, by entity. A null entity is ignored, so a scene
// without one of the optional pictures still runs.

#include <memory>
#include <string>

#include "scene/Entity.h"

namespace UiControls {

using EntityPtr = std::shared_ptr<Vantric::Entity>;

// The current scene's entity of that name, or null.
EntityPtr Find(const std::string& name);

// A button's quad drawn (on top of its layer when shown again) or not.
void ShowButton(const EntityPtr& button, bool shown);
// Whether a button reacts to the pointer; a disabled button also drops its
// hover and press state.
void EnableButton(const EntityPtr& button, bool enabled);
// Enabled and shown, or disabled and hidden.
void SetButtonActive(const EntityPtr& button, bool active);
// Back to neither hovered nor pressed.
void ResetButton(const EntityPtr& button);

// A sliding panel (PopSlider) toggled by its button, or slid shut when open.
void TogglePanel(const EntityPtr& panel);
void ClosePanel(const EntityPtr& panel);

// A Texture2D picture drawn or not.
void ShowPicture(const EntityPtr& picture, bool shown);
// Replaces a picture's image from the game texture folder.
void SetPicture(const EntityPtr& picture, const std::string& file);

// A Font text drawn or not, and its contents.
void ShowText(const EntityPtr& text, bool shown);
void SetText(const EntityPtr& text, const std::string& contents);
// Puts a text's middle at interface x `middle`, as it is drawn now.
void CentreText(const EntityPtr& text, float middle);

}  // namespace UiControls
