// `frmSoundGamePad`, the repeater's setup window: event sounds, volume, lamp port, strip and
// view to store, black backdrop, lamp pictures and the hit-sound limit.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/Twips.h"
#include "form/Form.h"
#include "form/FormDefinition.h"
#include "link/BoutState.h"
#include "repeater/board/RepeaterBoard.h"
#include "repeater/lamps/RepeaterLampOutputs.h"
#include "repeater/sound/RepeaterSounds.h"
#include "repeater/sound/SoundSettings.h"

namespace vek {

inline constexpr std::string_view kSetupCaption = "Sound Configuration";

// The window as data: its elements, places and design values.
FormDef SetupWindowLayout();

// What "Black Background" switches: the program implements it over the backdrop window and
// the taskbar.
class BackdropControl {
public:
    virtual ~BackdropControl() = default;
    // Box checked: the backdrop shown, the taskbar hidden, the backdrop sent to the back.
    virtual void ShowBackdrop() = 0;
    // Box unchecked: the backdrop hidden and the taskbar shown.
    virtual void HideBackdrop() = 0;
};

struct SetupWindowParts {
    Form& boardLayout;  // `CurrentLayout`: its `cmdView`, `cboStripNum` and `sldSound_Volume`
    RepeaterBoard& board;
    BoutState& state;  // the lamp state redraws start from
    RepeaterSounds& sounds;
    RepeaterLampOutputs& lamps;
    BackdropControl& backdrop;
    std::filesystem::path graphicsFolder;
    std::filesystem::path soundsFolder;  // holds the wave files and "sounds.vek"
    FormServices services;
    int screenWidth = 0;  // pixels
    int screenHeight = 0;
    int twipsPerPixelX = kTwipsPerPixel;
    int twipsPerPixelY = kTwipsPerPixel;
};

class SetupWindow {
public:
    // Builds the window hidden, with its handlers; the lamp-box labels follow the outputs from
    // now on (also when a serial probe reports later).
    explicit SetupWindow(SetupWindowParts parts);
    ~SetupWindow();
    SetupWindow(const SetupWindow&) = delete;
    SetupWindow& operator=(const SetupWindow&) = delete;

    Form& Window() { return form_; }
    const Form& Window() const { return form_; }

    // The window's own strip box offers these strips; its text stays as it is ("1" at first).
    void FillStripList(const std::vector<std::string>& strips);

    // The start-up steps of the settings file, set through the controls as the operator
    // would: the wave lists, the file (or the defaults when there is none), the selections,
    // the volume, the sounds loaded and their volumes set.
    void ApplySettingsAtStartUp();

    // The board's setup button: shows the window, placed over the board, topmost, with the
    // focus on "Done". The renderer's activation runs the same placement.
    void Show();
    // "Done" (also Enter, the default button): hides the window.
    void Done();

    // The 19 values "Save All As Defaults" writes, read from the controls.
    SoundSettings SettingsFromControls() const;
    // "Save All As Defaults": false when the file could not be written, which the window's
    // caption then says; the file keeps its earlier content. Nothing else stops.
    bool SaveSettings();
    std::filesystem::path SoundsFile() const { return parts_.soundsFolder / kSoundsFileName; }

private:
    void Wire();
    void Activate();
    void Place();
    void ApplyPortText();
    void UpdateLampBoxLabels();
    void LoadPictureSet(bool triangles);
    void SelectSoundEntries();

    SetupWindowParts parts_;
    Form form_;
    int volumeLevel_ = 7;
    bool applyingStartUp_ = false;
};

}  // namespace vek
