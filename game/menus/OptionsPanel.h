#pragma once
// The options panel of the main menu and the pause menu: master, music and
// effect volumes in steps of a tenth, and the fullscreen setting. Every
// change is written to config.json; the volumes are read back at the next
// start, the fullscreen setting applies then.

#include <memory>
#include <string>

#include "core/JSONFile.h"
#include "scene/Entity.h"

class OptionsPanel {
public:
    static constexpr const char* configPath = "../Resources/Data/config.json";
    static constexpr const char* restartNote = "(fullscreen changes will be applied on app restart)";
    static constexpr const char* saveFailedNote = "(the setting could not be saved: config.json is not writable)";
    static constexpr const char* masterKey = "MasterVolume";
    static constexpr const char* musicKey = "MusicVolume";
    static constexpr const char* effectsKey = "EffectVolume";

    // Puts the volumes saved in the configuration into the audio engine;
    // a missing or unusable key keeps that volume as it is.
    static void ApplySavedVolumes(const rapidjson::Value& config);

    // Finds the panel's entities in the current scene, reads the
    // configuration and closes the panel.
    void Init();
    // Shows the background, the close button, the arrows, the box and, when
    // set, the tick; `brakeTime` also shows the pause picture behind them.
    void Open(bool brakeTime);
    void Close();
    // Handles the arrow buttons and the fullscreen box; false for any other
    // event.
    bool OnButton(const std::string& eventId);
    // Keeps the tick in step with `fullscreen` while the panel is open.
    void Update();

    // A volume as the panel shows it: the percentage rounded up to a tenth.
    static std::string VolumeText(float current, float maximum);

    bool open = false;
    bool fullscreen = false;
    // False once writing the configuration failed.
    bool saved = true;

private:
    using EntityPtr = std::shared_ptr<Vantric::Entity>;

    void FillVolumeTexts();
    // Writes the fullscreen setting and the three volumes into the
    // configuration file; a failure is logged and shown in the panel.
    void Save();

    std::shared_ptr<Vantric::JSONFile> config;
    EntityPtr background, closeButton, boxButton, checkmark, fullscreenText, brakeTimePicture;
    EntityPtr masterText, masterLeft, masterRight;
    EntityPtr musicText, musicLeft, musicRight;
    EntityPtr effectsText, effectsLeft, effectsRight;
};
