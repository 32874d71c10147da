#pragma once
#include <vector>

namespace Vantric {

// Polymorphic base of every singleton; the registry holds these.
class SingletonMem {
public:
    // Runs Shutdown, deletes the instance and clears the class's pointer.
    virtual void Destroy() = 0;
    virtual ~SingletonMem() = default;
    // Hook run by Destroy; empty unless a class needs it.
    virtual void Shutdown() {}
};

// Every created singleton in the order its construction finished, which is
// also the order of destruction at exit.
std::vector<SingletonMem*>& SingletonRegistry();

// Destroys every registered singleton in creation order. While it runs no
// singleton is created and nothing is appended to the registry.
void DestroySingletons();

// Removes an entry that is being deleted outside the exit walk.
void ForgetSingleton(SingletonMem* entry);

// True while DestroySingletons walks the registry.
bool SingletonsClosing();

}  // namespace Vantric
