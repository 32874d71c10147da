#pragma once
// Inspector rows shared by several components. Every edit made through them
// is recorded in the undo history against the component passed as `owner`.

#include <functional>
#include <optional>
#include <string>

namespace Vantric {

class Component;
class Entity;
class Mesh2D;

namespace Inspector {

enum class FloatWidget { Input, Slider };

// Applies a check box's value to the component it is given.
using Setter = std::function<void(Component&, bool)>;

// The setter that calls `apply` on the component as a C.
template <typename C>
Setter Applying(void (C::*apply)(bool))
{
    return [apply](Component& component, bool value) { (static_cast<C&>(component).*apply)(value); };
}

// "title", then one row per channel ("R: ", "G: ", "B: ", "A: "): the label
// and on the same line a float field with the id
// idPrefix + channel label + entity id + title; sliders run from 0 to 1.
void ColourRows(const Component& owner, const char* title, float* channels, int count, const char* idPrefix,
                FloatWidget widget);

// A slider, recorded as a float change.
bool Slider(const Component& owner, const char* id, float& field, float min, float max, const char* format);
// A drag field without limits, recorded as one edit per drag.
bool Drag(const Component& owner, const char* id, float& field, float speed, const char* format);
// "X: ", "Y: ", "Z: " drag rows for `count` consecutive floats.
bool DragRows(const Component& owner, float* values, int count, const char* const* ids, float speed,
              const char* format);
// A combo over `names`; a different choice is recorded and assigned.
bool Combo(const Component& owner, const char* id, int& field, const char* const* names, int count,
           const char* widest);
// A check box over the owner's `field`, whose value is applied through
// `set`. In a multi-selection each other selected entity with a component of
// the owner's type gets the same value; one undo step gives each its own
// value back, applied the same way. Values that differ among them show the
// mixed marker.
bool Toggle(Component& owner, const char* label, const bool& field, Setter set);

// A text field of at most 19 characters.
void TextField(const std::string& id, std::string& text);
// A button that opens the file dialog; the chosen path when one was chosen.
std::optional<std::string> ChooseFile(const char* buttonLabel);
// 0 (engine textures) for a path inside "_Engine", else 1 (game textures).
int FolderChoice(const std::string& path);
// Sets the transform's scale x so that the quad shows its texture
// undistorted in the window; false when the texture has no positive aspect.
bool ScaleToAspect(Entity& entity, const Mesh2D& quad);

}  // namespace Inspector
}  // namespace Vantric
