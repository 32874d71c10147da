#pragma once
#include "core/SingletonMem.h"

namespace Vantric {

// A process-wide instance of T, created by its first user and destroyed by
// DestroySingletons at exit.
template <typename T>
class Singleton : public SingletonMem {
public:
    // Creates the instance on first use. Once the exit walk has begun no
    // instance is created again: it returns null for a destroyed class.
    static T* GetInstance()
    {
        if (instance == nullptr && !SingletonsClosing()) {
            T* created = new T();
            instance = created;
            SingletonRegistry().push_back(static_cast<Singleton<T>*>(created));
        }
        return instance;
    }

    // The instance if it exists; never creates one. For destructors and
    // other code that may run during the exit walk.
    static T* Peek() { return instance; }

    void Destroy() override
    {
        Shutdown();
        delete static_cast<T*>(this);
    }

protected:
    Singleton() = default;
    // A class whose instance is also a scene object (a game manager script)
    // points the class pointer at it.
    static void SetInstance(T* value) { instance = value; }
    // An instance going away forgets itself and leaves the registry, so the
    // exit walk never reaches a deleted object.
    ~Singleton() override
    {
        if (instance != nullptr && static_cast<Singleton<T>*>(instance) == this) {
            instance = nullptr;
        }
        ForgetSingleton(this);
    }

private:
    static inline T* instance = nullptr;
};

}  // namespace Vantric
