#pragma once
// A game manager script that is also the class's singleton: while a scene
// holds one, Peek() returns it; destroying it clears the instance.

#include "core/Singleton.h"

template <typename T>
class ScriptSingleton : public Vantric::Singleton<T> {
protected:
    // The derived class passes its own `this`: casting the base's `this`
    // down while T is still being built is undefined.
    explicit ScriptSingleton(T* self) { Vantric::Singleton<T>::SetInstance(self); }
};
