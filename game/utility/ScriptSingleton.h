#pragma once
// A game manager script that is also the class's singleton: while a scene
// holds one, Peek() returns it; destroying it clears the instance.

#include "core/Singleton.h"

template <typename T>
class ScriptSingleton : public Vantric::Singleton<T> {
protected:
    ScriptSingleton() { Vantric::Singleton<T>::SetInstance(static_cast<T*>(this)); }
};
