/*
 * Forwards each engine phase to its callback list; only the init phase hands a result back.
 */
#include "core/SystemsHandler.h"

namespace Vantric {

bool SystemsHandler::RunInit() { return initCallbacks.InvokeAll(); }

void SystemsHandler::RunUpdate() { updateCallbacks.Invoke(); }

void SystemsHandler::RunFixedUpdate(float dt) { fixedUpdateCallbacks.Invoke(dt); }

void SystemsHandler::RunFree() { freeCallbacks.Invoke(); }

}  // namespace Vantric
