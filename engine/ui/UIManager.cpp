/*
 * Passes each system update on to the UIUpdate subscribers.
 */
#include "ui/UIManager.h"

namespace Vantric {

UIManager::UIManager() : ISystem({.init = 2, .update = 2, .free = 2}) {}

void UIManager::Update() { UIUpdate.Invoke(); }

}  // namespace Vantric
