/*
 * Runs the options panel: volumes, fullscreen, 3D detail and a display part with window size,
 * v-sync, frame cap and text size. Init finds the entities by name, reads the stored settings,
 * builds the display part if the scene lacks it and leaves everything closed. A press comes in
 * through OnButton, which changes the value, refreshes its text and saves it; ids it does not know
 * return false so that the caller can handle them. Every save passes through SaveSettings, which
 * also words the note beside the fullscreen box.
 */
#include "menus/OptionsPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "audio/AudioEngine.h"
#include "core/DisplayOptions.h"
#include "core/GameEngine.h"
#include "core/JSONWriter.h"
#include "core/Log.h"
#include "utility/UiControls.h"
#include "platform/PlatformWindow.h"
#include "render/GraphicsEngine.h"
#include "scene/SceneManager.h"
#include "scene/Transform.h"
#include "ui/Button.h"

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

    // Only fullscreen and the window size are kept as members; the other values are read from the
    // audio engine, the graphics engine and DisplayOptions when needed.
    const auto settings = Vantric::Settings::Read();
    fullscreen = Vantric::Json::GetBool(settings->Root(), Vantric::Settings::fullscreen);
    windowWidth = Vantric::Json::GetInt(settings->Root(), Vantric::Settings::width);
    windowHeight = Vantric::Json::GetInt(settings->Root(), Vantric::Settings::height);
    // The note follows the last save result, so a failed save still shows after a new Init.
    SetText(fullscreenText, saved ? restartNote : saveFailedNote);
    // Built before Close, so that the display entities are hidden along with the rest.
    MakeDisplayPanel();
    Close();
}

namespace {

constexpr const char* darkText = "[0.3,0.18,0.1,1]";

// Adds the quotes without escaping, so text passed in must hold no quotes or backslashes; the
// callers here pass fixed labels, ids and file names.
std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// A screen entity of the current scene made from component descriptions,
// at the interface depth.
UiControls::EntityPtr MakeUI(const std::string& name, const std::string& components, float x, float y, float width,
                             float height)
{
    // The components arrive as comma-separated JSON objects without the brackets, which are added
    // here.
    auto entity =
        Vantric::SceneManager::GetInstance()->CreateEntityFromJSON("{\"Components\":[" + components + "]}", name);
    Vantric::Transform* transform = entity->GetComponent<Vantric::Transform>();
    transform->position = {x, y, Vantric::SceneManager::uiDepth};
    transform->scale = {width, height, 1.0f};
    // Buttons made after play started listen to the pointer from now on.
    if (Vantric::Button* button = entity->GetComponent<Vantric::Button>()) {
        button->SubscribeInput();
    }
    return entity;
}

// Text starts with Render off; Open is what shows it.
std::string TextOf(const std::string& text, float size)
{
    const std::string scale = std::to_string(size);
    return "{\"Name\":\"Font\",\"Text\":" + Quoted(text) + ",\"Render\":false,\"Color\":" + darkText +
           ",\"Position Offset\":[0,0],\"Scale Ratio\":[" + scale + "," + scale + "]}";
}

std::string ArrowOf(const std::string& eventId, const std::string& file)
{
    return "{\"Name\":\"Button\",\"Default Color\":[1,1,1,1],\"Hovered Color\":[0.85,0.85,0.85,1],"
           "\"Pressed Color\":[0.85,0.85,0.85,1],\"Button Event ID\":" +
           Quoted(eventId) + ",\"TexPath\":1,\"TexFile\":" + Quoted(file) + "}";
}

}  // namespace

void OptionsPanel::MakeDisplayPanel()
{
    displayBackground = Find("DisplayBKG");
    // Built only when no display panel is found, so a second Init in the same scene reuses the
    // first one. A scene without the options background gets none.
    if (displayBackground == nullptr && Vantric::SceneManager::Peek() != nullptr && background != nullptr) {
        // Beside the options panel (0.35 wide at the centre), on the same
        // paper as the quit confirmation (448 x 280 pixels).
        const float width = 0.3f;
        // x is a share of the window's width and y of its height, so a 16:9 window needs the
        // factor 16 / 9 to keep the paper's shape: 0.3 * 280 / 448 = 0.1875, times 16 / 9 is about
        // 0.333.
        const float height = width * 280.0f / 448.0f * 16.0f / 9.0f;
        // The panel spans 0.19 to 0.49, between the options panel's edge at 0.175 and the screen's
        // edge at 0.5.
        const float centre = 0.34f;
        displayBackground = MakeUI("DisplayBKG",
                                   "{\"Name\":\"Texture2D\",\"Render\":false,\"TexPath\":1,"
                                   "\"TexFile\":\"QuitBackground.dds\"}",
                                   centre, 0.0f, width, height);
        MakeUI("DisplayTitle", TextOf("Display", 0.7f), 0.285f, height * 0.5f - 0.06f, 1.0f, 1.0f);
        const float arrow = 0.022f;
        // The same factor keeps the arrows square: 0.022 wide becomes about 0.039 high.
        const float arrowHeight = arrow * 16.0f / 9.0f;
        // Each prefix goes into both entity names and event ids: "Win" makes "DisplayWinLeft",
        // which sends "Option_WinLeft". The rowOf calls below and OnDisplayButton use the same
        // prefixes, so they must change together.
        const struct {
            const char* prefix;
            const char* label;
            float y;
        } rows[] = {{"Win", "Window", 0.065f},
                    {"VS", "V-sync", 0.005f},
                    {"FC", "Frame cap", -0.055f},
                    {"TS", "Text size", -0.115f}};
        for (const auto& row : rows) {
            const std::string prefix = std::string("Display") + row.prefix;
            MakeUI(prefix + "Label", TextOf(row.label, 0.5f), 0.205f, row.y - 0.014f, 1.0f, 1.0f);
            // Starts empty; FillDisplayTexts writes the value and centres it between the arrows.
            MakeUI(prefix + "Value", TextOf("", 0.45f), 0.35f, row.y - 0.014f, 1.0f, 1.0f);
            MakeUI(prefix + "Left", ArrowOf(std::string("Option_") + row.prefix + "Left", "BtnVolLeft.dds"),
                   displayValueMiddle - 0.068f, row.y, arrow, arrowHeight);
            MakeUI(prefix + "Right", ArrowOf(std::string("Option_") + row.prefix + "Right", "BtnVolRight.dds"),
                   displayValueMiddle + 0.068f, row.y, arrow, arrowHeight);
        }
    }
    // Looked up by name in either case, so entities supplied by the scene and those just made are
    // treated alike.
    displayTitle = Find("DisplayTitle");
    auto rowOf = [](const char* prefix) {
        const std::string name = std::string("Display") + prefix;
        return DisplayRow{Find(name + "Label"), Find(name + "Value"), Find(name + "Left"), Find(name + "Right")};
    };
    windowRow = rowOf("Win");
    vsyncRow = rowOf("VS");
    capRow = rowOf("FC");
    textRow = rowOf("TS");
}

// Gives the title and four entities for each of four rows, 17 in all. The background is left out
// because it is shown as a picture. Text and arrows are mixed, so Open and Close call both the
// button and the text function on each.
std::vector<OptionsPanel::EntityPtr> OptionsPanel::DisplayEntities() const
{
    std::vector<EntityPtr> list{displayTitle};
    for (const DisplayRow* row : {&windowRow, &vsyncRow, &capRow, &textRow}) {
        list.insert(list.end(), {row->label, row->value, row->left, row->right});
    }
    return list;
}

std::string OptionsPanel::WindowSizeText(int width, int height)
{
    return std::to_string(width) + " x " + std::to_string(height);
}

// A cap of 0 or less means no limit; 60 reads "60 / s".
std::string OptionsPanel::FrameCapText(int cap) { return cap > 0 ? std::to_string(cap) + " / s" : "Unlimited"; }

std::string OptionsPanel::TextScaleText(int percent) { return std::to_string(percent) + "%"; }

void OptionsPanel::FillDisplayTexts()
{
    SetText(windowRow.value, WindowSizeText(windowWidth, windowHeight));
    SetText(vsyncRow.value, Vantric::DisplayOptions::vsync ? "On" : "Off");
    SetText(capRow.value, FrameCapText(Vantric::DisplayOptions::frameCap));
    SetText(textRow.value, TextScaleText(Vantric::DisplayOptions::textScale));
    // Centred after the texts are set, since a new value can be wider or narrower than the last.
    for (const DisplayRow* row : {&windowRow, &vsyncRow, &capRow, &textRow}) {
        CentreText(row->value, displayValueMiddle);
    }
}

bool OptionsPanel::OnDisplayButton(const std::string& eventId)
{
    using Vantric::DisplayOptions;
    using Vantric::Settings;
    // Matches a row's two arrows and sets the direction: "Option_FCLeft" gives -1 for "FC" and
    // "Option_FCRight" gives 1. On no match direction is left untouched.
    const auto ends = [&eventId](const char* row, int& direction) {
        const std::string prefix = std::string("Option_") + row;
        if (eventId == prefix + "Left" || eventId == prefix + "Right") {
            direction = eventId == prefix + "Left" ? -1 : 1;
            return true;
        }
        return false;
    };
    int direction = 0;
    if (ends("Win", direction)) {
        // The new size is stored and saved, but the window itself is not resized here.
        const auto next = Step(DisplayOptions::windowSizes, std::make_pair(windowWidth, windowHeight), direction);
        windowWidth = next.first;
        windowHeight = next.second;
        SaveSettings({{Settings::width, windowWidth}, {Settings::height, windowHeight}});
    } else if (ends("VS", direction)) {
        // With two states both arrows do the same, so direction is ignored.
        DisplayOptions::vsync = !DisplayOptions::vsync;
        // Takes effect at once, unlike the window size: 1 waits for the screen's refresh, 0 does
        // not.
        Vantric::Platform::SetSwapInterval(DisplayOptions::vsync ? 1 : 0);
        SaveSettings({{Settings::vsync, DisplayOptions::vsync}});
    } else if (ends("FC", direction)) {
        DisplayOptions::frameCap = Step(DisplayOptions::frameCaps, DisplayOptions::frameCap, direction);
        SaveSettings({{Settings::frameCap, DisplayOptions::frameCap}});
    } else if (ends("TS", direction)) {
        DisplayOptions::textScale = Step(DisplayOptions::textScales, DisplayOptions::textScale, direction);
        SaveSettings({{Settings::textScale, DisplayOptions::textScale}});
    } else {
        // Not a display id either, so OnButton passes this false on to its own caller.
        return false;
    }
    FillDisplayTexts();
    return true;
}

void OptionsPanel::Open(bool brakeTime)
{
    // The texts are filled before anything is shown, so the panel opens with current values.
    FillVolumeTexts();
    FillRenderScaleText();
    FillDisplayTexts();
    ShowPicture(background, true);
    ShowPicture(displayBackground, true);
    // Shown only on request, yet Close hides it every time, so Close needs no argument.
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
    for (const EntityPtr& entity : DisplayEntities()) {
        // SetButtonActive serves the arrows and ShowText the labels and values in the mixed list.
        SetButtonActive(entity, true);
        ShowText(entity, true);
    }
    ShowPicture(checkmark, fullscreen);
    open = true;
}

// Hides what Open may have shown. Init uses it as well, to put a fresh scene's panel into its
// closed state.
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
    ShowPicture(displayBackground, false);
    for (const EntityPtr& entity : DisplayEntities()) {
        SetButtonActive(entity, false);
        ShowText(entity, false);
    }
    ShowPicture(checkmark, false);
    open = false;
}

void OptionsPanel::Update()
{
    // Keeps the checkmark in step with the flag for as long as the panel is open.
    if (open && checkmark) {
        ShowPicture(checkmark, fullscreen);
    }
}

bool OptionsPanel::OnButton(const std::string& eventId)
{
    Vantric::AudioEngine* audio = Vantric::AudioEngine::GetInstance();
    // Ten presses cover a whole range, whatever its maximum: a maximum of 2 gives steps of 0.2.
    const float masterStep = audio->masterMax / 10.0f;
    const float musicStep = audio->musicMax / 10.0f;
    const float effectsStep = audio->sfxMax / 10.0f;
    if (eventId == "Option_MSLeft" || eventId == "Option_MSRight") {
        const float step = eventId == "Option_MSLeft" ? -masterStep : masterStep;
        // The master volume is clamped here, at 0 and its maximum, because it is set outright; the
        // other two are handed over as changes.
        audio->SetMasterVolume(std::clamp(audio->masterVolume + step, 0.0f, audio->masterMax));
    } else if (eventId == "Option_BGMLeft" || eventId == "Option_BGMRight") {
        audio->ChangeMusicVolume(eventId == "Option_BGMLeft" ? -musicStep : musicStep);
    } else if (eventId == "Option_SFXLeft" || eventId == "Option_SFXRight") {
        audio->ChangeSfxVolume(eventId == "Option_SFXLeft" ? -effectsStep : effectsStep);
    } else if (eventId == "FullscreenBox") {
        ToggleFullscreen();
        // Fullscreen and render scale refresh and save themselves, so they return before the
        // volume steps at the end.
        return true;
    } else if (eventId == "Option_RSLeft" || eventId == "Option_RSRight") {
        ChangeRenderScale(eventId == "Option_RSLeft" ? -1 : 1);
        return true;
    } else {
        return OnDisplayButton(eventId);
    }
    // Reached only by the three volume branches.
    FillVolumeTexts();
    SaveVolumes();
    return true;
}

std::string OptionsPanel::VolumeText(float current, float maximum)
{
    // A maximum of 0 reads as 0% rather than dividing by it.
    int percent = maximum > 0.0f ? static_cast<int>(std::floor(current / maximum * 100.0f)) : 0;
    // Rounds up to the next ten, which hides the small loss of repeated float steps: 0.6999 of 1
    // gives 69 and shows 70%. A value between steps goes up as well, so 0.25 shows 30%.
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
    // Reports whether the key holds a finite number. Otherwise volume is left alone and the engine
    // keeps the level it has.
    auto saved = [&config](const char* key, float& volume) {
        const rapidjson::Value& value = Vantric::Json::Member(config, key);
        if (value.IsNumber() && std::isfinite(value.GetDouble())) {
            volume = static_cast<float>(value.GetDouble());
            return true;
        }
        return false;
    };
    float volume = 0.0f;
    // Uses the same keys as SaveVolumes. The variable is shared by the three reads, so each value
    // is used only after its own read succeeded.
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
    // The 1e-3 lets a value just off a tenth count as that tenth, so a press never stalls on float
    // error. From 0.75, up gives floor(7.501) + 1 = 8, so 0.8, and down gives ceil(7.499) - 1 = 7,
    // so 0.7.
    const float next = direction > 0 ? std::floor(tenths + 1e-3f) + 1.0f : std::ceil(tenths - 1e-3f) - 1.0f;
    // Stops at both ends: one step up from 1.0 would be 1.1 and stays 1.0.
    return std::clamp(next / 10.0f, lowestRenderScale, 1.0f);
}

void OptionsPanel::FillRenderScaleText()
{
    const Vantric::GraphicsEngine* graphics = Vantric::GraphicsEngine::Peek();
    // Without a graphics engine the text reads 100%.
    const float scale = graphics != nullptr ? graphics->RenderScale() : 1.0f;
    // Rounded, not cut off, so a float slightly under a whole percent does not show one too few.
    SetText(detailText, std::to_string(static_cast<int>(std::lround(scale * 100.0f))) + "%");
}

void OptionsPanel::ChangeRenderScale(int direction)
{
    Vantric::GraphicsEngine* graphics = Vantric::GraphicsEngine::GetInstance();
    const float scale = StepRenderScale(graphics->RenderScale(), direction);
    graphics->SetRenderScale(scale);
    // The engine-wide copy is updated with the graphics engine's, so the two stay equal.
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
    // The text beside the box doubles as the save status: a failure replaces the restart note, and
    // the next save that works brings it back.
    SetText(fullscreenText, saved ? restartNote : saveFailedNote);
    return saved;
}

void OptionsPanel::SaveVolumes()
{
    // Hundredths keep the file readable: 0.9, not 0.8999999761581421.
    auto rounded = [](float volume) {
        return Vantric::SettingValue(std::round(static_cast<double>(volume) * 100.0) / 100.0);
    };
    const Vantric::AudioEngine* audio = Vantric::AudioEngine::GetInstance();
    // All three go in one call, so one press leads to one save and one result for the note.
    if (!SaveSettings({{masterKey, rounded(audio->masterVolume)},
                       {musicKey, rounded(audio->musicVolume)},
                       {effectsKey, rounded(audio->sfxVolume)}})) {
        Vantric::Log::App().error("The volumes could not be written to {}.", Vantric::Settings::FilePath());
    }
}

void OptionsPanel::ToggleFullscreen()
{
    fullscreen = !fullscreen;
    // The flag and checkmark change even if the save below fails; the window's mode is not
    // switched here.
    ShowPicture(checkmark, fullscreen);
    if (!SaveSettings({{Vantric::Settings::fullscreen, fullscreen}})) {
        Vantric::Log::App().error("The fullscreen setting could not be written to {}.", Vantric::Settings::FilePath());
    }
}
