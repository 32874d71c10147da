#include "menus/OptionsPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "audio/AudioEngine.h"
#include "core/GameEngine.h"
#include "core/JSONWriter.h"
#include "core/Log.h"
#include "menus/UiControls.h"
#include "render/GraphicsEngine.h"

using namespace UiControls;

void OptionsPanel::Init()
{
    background = Find("OptionBKG");
    closeButton = Find("OptionCloseButton");
    boxButton = Find("OptionBox");
    checkmark = Find("OptionCheckmark");
    fullscreenText = Find("OptionFSText");
    brakeTimePicture = Find("BrakeTime");
    masterText = Find("OptionMSValue");
    masterLeft = Find("OptionMSLeft");
    masterRight = Find("OptionMSRight");
    musicText = Find("OptionBGMValue");
    musicLeft = Find("OptionBGMLeft");
    musicRight = Find("OptionBGMRight");
    effectsText = Find("OptionSFXValue");
    effectsLeft = Find("OptionSFXLeft");
    effectsRight = Find("OptionSFXRight");
    detailLabel = Find("OptionRSLabel");
    detailText = Find("OptionRSValue");
    detailLeft = Find("OptionRSLeft");
    detailRight = Find("OptionRSRight");

    fullscreen = Vantric::Json::GetBool(Vantric::Settings::Read()->Root(), Vantric::Settings::fullscreen);
    SetText(fullscreenText, saved ? restartNote : saveFailedNote);
    Close();
}

void OptionsPanel::Open(bool brakeTime)
{
    FillVolumeTexts();
    FillRenderScaleText();
    ShowPicture(background, true);
    if (brakeTime) {
        ShowPicture(brakeTimePicture, true);
    }
    for (const EntityPtr& button : {closeButton, masterLeft, masterRight, musicLeft, musicRight, effectsLeft,
                                    effectsRight, boxButton, detailLeft, detailRight}) {
        SetButtonActive(button, true);
    }
    for (const EntityPtr& text : {masterText, musicText, effectsText, fullscreenText, detailLabel, detailText}) {
        ShowText(text, true);
    }
    ShowPicture(checkmark, fullscreen);
    open = true;
}

void OptionsPanel::Close()
{
    ShowPicture(background, false);
    ShowPicture(brakeTimePicture, false);
    for (const EntityPtr& button : {closeButton, masterLeft, masterRight, musicLeft, musicRight, effectsLeft,
                                    effectsRight, boxButton, detailLeft, detailRight}) {
        SetButtonActive(button, false);
    }
    for (const EntityPtr& text : {masterText, musicText, effectsText, fullscreenText, detailLabel, detailText}) {
        ShowText(text, false);
    }
    ShowPicture(checkmark, false);
    open = false;
}

void OptionsPanel::Update()
{
    if (open && checkmark) {
        ShowPicture(checkmark, fullscreen);
    }
}

bool OptionsPanel::OnButton(const std::string& eventId)
{
    Vantric::AudioEngine* audio = Vantric::AudioEngine::GetInstance();
    const float masterStep = audio->masterMax / 10.0f;
    const float musicStep = audio->musicMax / 10.0f;
    const float effectsStep = audio->sfxMax / 10.0f;
    if (eventId == "Option_MSLeft" || eventId == "Option_MSRight") {
        const float step = eventId == "Option_MSLeft" ? -masterStep : masterStep;
        audio->SetMasterVolume(std::clamp(audio->masterVolume + step, 0.0f, audio->masterMax));
    } else if (eventId == "Option_BGMLeft" || eventId == "Option_BGMRight") {
        audio->ChangeMusicVolume(eventId == "Option_BGMLeft" ? -musicStep : musicStep);
    } else if (eventId == "Option_SFXLeft" || eventId == "Option_SFXRight") {
        audio->ChangeSfxVolume(eventId == "Option_SFXLeft" ? -effectsStep : effectsStep);
    } else if (eventId == "FullscreenBox") {
        ToggleFullscreen();
        return true;
    } else if (eventId == "Option_RSLeft" || eventId == "Option_RSRight") {
        ChangeRenderScale(eventId == "Option_RSLeft" ? -1 : 1);
        return true;
    } else {
        return false;
    }
    FillVolumeTexts();
    SaveVolumes();
    return true;
}

std::string OptionsPanel::VolumeText(float current, float maximum)
{
    int percent = maximum > 0.0f ? static_cast<int>(std::floor(current / maximum * 100.0f)) : 0;
    if (percent % 10 != 0) {
        percent += 10 - percent % 10;
    }
    return std::to_string(percent) + "%";
}

void OptionsPanel::FillVolumeTexts()
{
    const Vantric::AudioEngine* audio = Vantric::AudioEngine::GetInstance();
    SetText(masterText, VolumeText(audio->masterVolume, audio->masterMax));
    SetText(musicText, VolumeText(audio->musicVolume, audio->musicMax));
    SetText(effectsText, VolumeText(audio->sfxVolume, audio->sfxMax));
}

void OptionsPanel::ApplySavedVolumes(const rapidjson::Value& config)
{
    Vantric::AudioEngine* audio = Vantric::AudioEngine::GetInstance();
    auto saved = [&config](const char* key, float& volume) {
        const rapidjson::Value& value = Vantric::Json::Member(config, key);
        if (value.IsNumber() && std::isfinite(value.GetDouble())) {
            volume = static_cast<float>(value.GetDouble());
            return true;
        }
        return false;
    };
    float volume = 0.0f;
    if (saved(masterKey, volume)) {
        audio->SetMasterVolume(volume);
    }
    if (saved(musicKey, volume)) {
        audio->SetMusicVolume(volume);
    }
    if (saved(effectsKey, volume)) {
        audio->SetSfxVolume(volume);
    }
}

float OptionsPanel::StepRenderScale(float current, int direction)
{
    // From a value between tenths the first press lands on the next tenth.
    const float tenths = current * 10.0f;
    const float next = direction > 0 ? std::floor(tenths + 1e-3f) + 1.0f : std::ceil(tenths - 1e-3f) - 1.0f;
    return std::clamp(next / 10.0f, lowestRenderScale, 1.0f);
}

void OptionsPanel::FillRenderScaleText()
{
    const Vantric::GraphicsEngine* graphics = Vantric::GraphicsEngine::Peek();
    const float scale = graphics != nullptr ? graphics->RenderScale() : 1.0f;
    SetText(detailText, std::to_string(static_cast<int>(std::lround(scale * 100.0f))) + "%");
}

void OptionsPanel::ChangeRenderScale(int direction)
{
    Vantric::GraphicsEngine* graphics = Vantric::GraphicsEngine::GetInstance();
    const float scale = StepRenderScale(graphics->RenderScale(), direction);
    graphics->SetRenderScale(scale);
    Vantric::GameEngine::renderScale = scale;
    FillRenderScaleText();
    // Saved as the tenth it is, not the float's nearest double.
    if (!SaveSettings({{Vantric::Settings::renderScale, std::round(static_cast<double>(scale) * 10.0) / 10.0}})) {
        Vantric::Log::App().error("The 3D detail setting could not be written to {}.", Vantric::Settings::FilePath());
    }
}

bool OptionsPanel::SaveSettings(const std::vector<std::pair<const char*, Vantric::SettingValue>>& values)
{
    // Settings::Save tells a failure on the standard error once.
    saved = Vantric::Settings::Save(values);
    SetText(fullscreenText, saved ? restartNote : saveFailedNote);
    return saved;
}

void OptionsPanel::SaveVolumes()
{
    // Hundredths keep the file readable: 0.9, not 0.8999999761581421.
    auto rounded = [](float volume) { return Vantric::SettingValue(std::round(static_cast<double>(volume) * 100.0) / 100.0); };
    const Vantric::AudioEngine* audio = Vantric::AudioEngine::GetInstance();
    if (!SaveSettings({{masterKey, rounded(audio->masterVolume)},
                       {musicKey, rounded(audio->musicVolume)},
                       {effectsKey, rounded(audio->sfxVolume)}})) {
        Vantric::Log::App().error("The volumes could not be written to {}.", Vantric::Settings::FilePath());
    }
}

void OptionsPanel::ToggleFullscreen()
{
    fullscreen = !fullscreen;
    ShowPicture(checkmark, fullscreen);
    if (!SaveSettings({{Vantric::Settings::fullscreen, fullscreen}})) {
        Vantric::Log::App().error("The fullscreen setting could not be written to {}.", Vantric::Settings::FilePath());
    }
}
