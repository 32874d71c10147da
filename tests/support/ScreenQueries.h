#pragma once
// What the screen tests ask of the loaded scene's interface, by entity name:
// the entity itself, whether it shows, its text and picture; and the two
// steps they take: a scene loaded, a button pressed as a click presses it.

#include <memory>
#include <string>

#include "EngineHarness.h"
#include "scene/Entity.h"

namespace Vantric::Testing {

// The entity of that name; a test failure (and null) when there is none.
std::shared_ptr<Entity> Find(const std::string& name);
// A button shows when it is drawn and can be pressed; a picture or a text
// when it is drawn. A missing entity does not show.
bool Shown(const std::string& name);
std::string TextOf(const std::string& name);
// The file of the entity's 2D picture.
std::string Picture(const std::string& name);
bool Paused();

// Loads a scene of the levels folder over four 50 ms passes.
void LoadScene(EngineHarness& harness, const std::string& scene);
// What a click on the button raises, then one 50 ms pass.
void Press(EngineHarness& harness, const std::string& name);

}  // namespace Vantric::Testing
