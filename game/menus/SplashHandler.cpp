/*
 * Steps the start-up logos from Update: `delay` runs out first, then StepLogo takes the logo at
 * `logoIndex` through fade in, hold and fade out. An index equal to the number of logos means
 * finished, whether the last logo or Skip set it, and Update then starts the fade to the menu.
 */
#include "menus/SplashHandler.h"

#include "audio/AudioSource.h"
#include "core/GameEngine.h"
#include "utility/UiControls.h"
#include "platform/PlatformWindow.h"
#include "render/Mesh2D.h"
#include "script/ScreenFader.h"

void SplashHandler::Init()
{
    logoIndex = 0;
    done = false;
    for (std::size_t i = 0; i < logos.size(); ++i) {
        logos[i] = UiControls::Find(logoNames[i]);
        SetOpacity(static_cast<int>(i), 0.0f);
    }
    if (auto* source = owner->GetComponent<Vantric::AudioSource>()) {
        source->PlayLoop("bgm_splash.ogg", false, glm::vec3(0.0f), musicVolume, 1.0f);
    }
}

void SplashHandler::Update()
{
    const float dt = Vantric::GameEngine::GetInstance()->CappedDeltaTime();
    delay -= dt;
    if (delay > 0.0f) {
        return;
    }
    if (logoIndex >= static_cast<int>(logos.size())) {
        // `done` keeps later passes from starting the fade again while this scene is still
        // running.
        if (!done) {
            Vantric::GameEngine::GetInstance()->fader->StartFade("MainMenu.json", 0, 1.0f);
            done = true;
        }
        return;
    }
    StepLogo(dt);
}

// At a rate of 0.75 a fade takes 1 / 0.75, about 1.33 seconds, and the hold comes on top of that.
void SplashHandler::StepLogo(float dt)
{
    float alpha = opacity[logoIndex];
    if (fadingOut) {
        alpha -= fadeRate * dt;
        if (alpha <= 0.0f) {
            SetOpacity(logoIndex, 0.0f);
            fadingOut = false;
            hold = holdTime;
            ++logoIndex;
            return;
        }
        SetOpacity(logoIndex, alpha);
        return;
    }
    if (alpha < 1.0f) {
        SetOpacity(logoIndex, alpha + fadeRate * dt);
        return;
    }
    SetOpacity(logoIndex, 1.0f);
    hold -= dt;
    if (hold > 0.0f) {
        return;
    }
    if (logoIndex == static_cast<int>(logos.size()) - 1) {
        logoIndex = static_cast<int>(logos.size());  // the last logo stays while the menu fades in
    } else {
        fadingOut = true;
    }
}

void SplashHandler::OnKeyDown(unsigned, unsigned virtualKey, bool firstPress)
{
    if (virtualKey == Vantric::Platform::VK_ESCAPE && firstPress) {
        Skip();
    }
}

void SplashHandler::SetOpacity(int index, float alpha)
{
    // Stored even when the entity or its quad is missing, so the sequence keeps its timing without
    // a picture.
    opacity[index] = alpha;
    const auto& logo = logos[index];
    if (auto* quad = logo ? logo->GetComponent<Vantric::Mesh2D>() : nullptr) {
        quad->SetAlpha(alpha);
    }
}
