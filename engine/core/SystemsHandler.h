#pragma once
#include "core/CallbackMap.h"
#include "core/Singleton.h"

namespace Vantric {

// The four phase lists every engine system subscribes to. The engine root
// runs them; priorities decide the order of the systems within a phase.
class SystemsHandler : public Singleton<SystemsHandler> {
public:
    CallbackMap<bool()> initCallbacks;
    CallbackMap<void()> updateCallbacks;
    CallbackMap<void(float)> fixedUpdateCallbacks;
    CallbackMap<void()> freeCallbacks;

    // Runs every Init callback, also after one failed; true when all succeeded.
    bool RunInit();
    void RunUpdate();
    void RunFixedUpdate(float dt);
    void RunFree();
};

}  // namespace Vantric
