#pragma once
// The UI layer's lists: a per-frame update for every button, panel and
// meter, and the events buttons raise when they are clicked.

#include <memory>

#include "core/CallbackMap.h"
#include "core/ISystem.h"

namespace Vantric {

class Entity;

class UIManager : public ISystem<UIManager> {
public:
    UIManager();

    bool Init() override { return true; }
    void Update() override;
    void FixedUpdate(float) override {}
    void Free() override {}

    CallbackMap<void()> UIUpdate;
    // The clicked button's entity. Pop-up sliders listen with priority -2, so
    // they see a press before any script.
    CallbackMap<void(std::shared_ptr<Entity>&)> ButtonPressed;
    CallbackMap<void(std::shared_ptr<Entity>&)> ButtonDoubleClicked;
};

}  // namespace Vantric
