/*
 * Keeps the list of live singletons and tears them down in one walk, guarded by a flag.
 */
#include "core/SingletonMem.h"

namespace Vantric {

namespace {
bool closing = false;
}

std::vector<SingletonMem*>& SingletonRegistry()
{
    static std::vector<SingletonMem*> registry;
    return registry;
}

bool SingletonsClosing() { return closing; }

void ForgetSingleton(SingletonMem* entry)
{
    // Erasing during the walk would shift the entries and make the index skip one.
    if (!closing) {
        std::erase(SingletonRegistry(), entry);
    }
}

void DestroySingletons()
{
    closing = true;
    auto& registry = SingletonRegistry();
    // Index loop: the registry never grows while closing.
    for (std::size_t i = 0; i < registry.size(); ++i) {
        registry[i]->Destroy();
    }
    registry.clear();
    closing = false;
}

}  // namespace Vantric
