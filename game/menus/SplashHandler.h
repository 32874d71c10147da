#pragma once
// The start-up logos: each fades in, stays and fades out in turn (the last
// one stays), then the menu fades in. Escape or a click skips to the menu.

#include <array>
#include <memory>

#include "scene/Entity.h"
#include "script/Script.h"

class SplashHandler : public Vantric::Script {
public:
    static constexpr std::array<const char*, 4> logoNames{"Brackmoor Logo", "FMOD Logo", "Tallowen", "Vantric"};
    static constexpr float fadeRate = 0.75f;

    SplashHandler() : Script(false) {}

    void Init() override;
    void Update() override;
    void Exit() override { delay = 1.0f; }
    void OnKeyDown(unsigned keyInfo, unsigned virtualKey, bool firstPress) override;
    void OnLeftMouseDown(unsigned, int, int) override { Skip(); }
    void OnRightMouseDown(unsigned, int, int) override { Skip(); }

    float holdTime = 1.5f;
    float delay = 1.0f;
    float hold = 1.5f;
    bool done = false;
    int logoIndex = 0;
    bool fadingOut = false;
    float musicVolume = 0.18f;
    std::array<std::shared_ptr<Vantric::Entity>, 4> logos;
    std::array<float, 4> opacity{};

private:
    void Skip() { logoIndex = static_cast<int>(logos.size()); }
    void SetOpacity(int index, float alpha);
    void StepLogo(float dt);
};
