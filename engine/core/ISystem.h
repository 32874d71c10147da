#pragma once
#include <optional>

#include "core/Singleton.h"
#include "core/SystemsHandler.h"

namespace Vantric {

// Priorities of a system in the four phases; an empty one means the system
// does not take part in that phase.
struct SystemPhases {
    std::optional<int> init;
    std::optional<int> update;
    std::optional<int> fixedUpdate;
    std::optional<int> free;
};

// An engine system: a singleton whose constructor subscribes its phase
// operations to the SystemsHandler. Systems never unsubscribe.
template <typename T>
class ISystem : public Singleton<T> {
public:
    virtual bool Init() = 0;
    virtual void Update() = 0;
    virtual void FixedUpdate(float dt) = 0;
    virtual void Free() = 0;

protected:
    explicit ISystem(const SystemPhases& phases)
    {
        SystemsHandler* handler = SystemsHandler::GetInstance();
        if (phases.init) {
            handler->initCallbacks.Subscribe([this] { return Init(); }, subscriptionId, *phases.init);
        }
        if (phases.update) {
            handler->updateCallbacks.Subscribe([this] { Update(); }, subscriptionId, *phases.update);
        }
        if (phases.fixedUpdate) {
            handler->fixedUpdateCallbacks.Subscribe([this](float dt) { FixedUpdate(dt); }, subscriptionId,
                                                    *phases.fixedUpdate);
        }
        if (phases.free) {
            handler->freeCallbacks.Subscribe([this] { Free(); }, subscriptionId, *phases.free);
        }
    }

    int subscriptionId = -1;
};

}  // namespace Vantric
