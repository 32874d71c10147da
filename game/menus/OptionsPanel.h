#pragma once
// The options panel of the main menu and the pause menu: master, music and
// effect volumes in steps of a tenth, the fullscreen setting, which applies
// at the next start, and the 3D detail (the scene's render scale), which
// applies at once. Beside it, the display panel: the window size (at the
// next start), v-sync, the frame cap and the size of the game's small texts
// (at once); its entities are made by the panel itself. Every change is saved
// at once in the player's settings file (core/Settings.h) and read back at
// the next start.

#include <memory>
#include <string>

#include <utility>
#include <vector>

#include "core/JSONFile.h"
#include "core/Settings.h"
#include "scene/Entity.h"

class OptionsPanel {
public:
    static constexpr const char* restartNote = "(fullscreen and window size apply at the next start)";
    static constexpr const char* saveFailedNote = "(the setting could not be saved: settings.json is not writable)";
    static constexpr const char* masterKey = Vantric::Settings::masterVolume;
    static constexpr const char* musicKey = Vantric::Settings::musicVolume;
    static constexpr const char* effectsKey = Vantric::Settings::effectVolume;

    // Puts the volumes of the settings (Settings::Read) into the audio
    // engine; a missing or unusable key keeps that volume as it is.
    static void ApplySavedVolumes(const rapidjson::Value& config);

    // Finds the panel's entities in the current scene, reads the settings
    // and closes the panel.
    void Init();
    // Shows the background, the close button, the arrows, the box and, when
    // set, the tick; `brakeTime` also shows the pause picture behind them.
    void Open(bool brakeTime);
    void Close();
    // Handles the arrow buttons and the fullscreen box; false for any other
    // event. The display rows' arrows are "Option_<row>Left" and
    // "Option_<row>Right" with the rows Win, VS, FC and TS.
    bool OnButton(const std::string& eventId);
    // Keeps the tick in step with `fullscreen` while the panel is open.
    void Update();

    // A volume as the panel shows it: the percentage rounded up to a tenth.
    static std::string VolumeText(float current, float maximum);
    // The render scale one arrow press away (direction -1 or 1), in tenths
    // between the bounds.
    static float StepRenderScale(float current, int direction);

    static constexpr float lowestRenderScale = 0.3f;
    // The Display panel's values stand centred between their arrows, here.
    static constexpr float displayValueMiddle = 0.4f;

    // The display rows' texts.
    static std::string WindowSizeText(int width, int height);
    static std::string FrameCapText(int cap);
    static std::string TextScaleText(int percent);
    // The entry one arrow press away in a list (wrapping round); the first
    // one when `current` is not in it.
    template <typename List, typename Value>
    static Value Step(const List& list, const Value& current, int direction)
    {
        const int count = static_cast<int>(list.size());
        int at = 0;
        for (int i = 0; i < count; ++i) {
            if (list[static_cast<std::size_t>(i)] == current) {
                at = ((i + direction) % count + count) % count;
                return list[static_cast<std::size_t>(at)];
            }
        }
        return list[0];
    }

    bool open = false;
    bool fullscreen = false;
    // The window size saved for the next start.
    int windowWidth = 1600;
    int windowHeight = 900;
    // False once writing the settings failed.
    bool saved = true;

private:
    using EntityPtr = std::shared_ptr<Vantric::Entity>;

    void FillVolumeTexts();
    // Makes the display panel's entities when the scene has none yet.
    void MakeDisplayPanel();
    void FillDisplayTexts();
    bool OnDisplayButton(const std::string& eventId);
    std::vector<EntityPtr> DisplayEntities() const;
    void ToggleFullscreen();
    void ChangeRenderScale(int direction);
    void FillRenderScaleText();
    // Writes settings; false (and `saved` false) on failure, which is also
    // told on the console and in the panel.
    bool SaveSettings(const std::vector<std::pair<const char*, Vantric::SettingValue>>& values);
    // The three volumes, in one write.
    void SaveVolumes();

    EntityPtr background, closeButton, boxButton, checkmark, fullscreenText, brakeTimePicture;
    EntityPtr masterText, masterLeft, masterRight;
    EntityPtr musicText, musicLeft, musicRight;
    EntityPtr effectsText, effectsLeft, effectsRight;
    EntityPtr detailLabel, detailText, detailLeft, detailRight;
    struct DisplayRow {
        EntityPtr label, value, left, right;
    };
    EntityPtr displayBackground, displayTitle;
    DisplayRow windowRow, vsyncRow, capRow, textRow;
};
