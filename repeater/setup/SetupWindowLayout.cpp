// `frmSoundGamePad` as data: the twelve sound rows and the settings column beside them.
#include <algorithm>
#include <string>

#include "repeater/lamps/parport/LptPort.h"
#include "repeater/setup/SetupWindow.h"
#include "repeater/sound/SoundCatalogue.h"

namespace vek {
namespace {

// Form positions and sizes are in twips, which Place divides by twips per pixel. The first sound
// row's combo starts here, and the row label sits 30 lower so its text lines up with the combo's.
constexpr int kFirstRowTop = 595;
// The space between sound rows: a 360-high combo plus a 60 gap. With eleven visible rows the last
// combo ends at 4795 + 360 = 5155, above the hit-sound check box at 5760.
constexpr int kRowPitch = 420;
constexpr int kColumnLeft = 5160;
constexpr int kColumnWidth = 2520;

const Font kTimes12{"Times New Roman", 12};

// Rows run 0, 1, 3, 4 ... 11: the hidden row of index 2 shares the place of index 1.
int RowTop(int index) {
    // Index 0 gives row 0 (595), indexes 1 and 2 both give row 1 (1015), and index 3 gives row 2
    // (1435), so index 11 lands on row 10 at 4795.
    const int row = index <= 2 ? std::min(index, 1) : index - 1;
    return kFirstRowTop + row * kRowPitch;
}

// Each sound index gets a label, a combo and a Play button, all sharing that index. The window's
// handlers use the index to choose the sound slot to rebind or play, and SelectSoundEntries uses
// it to look up the stored file name.
std::vector<ElementDef> SoundRows() {
    std::vector<ElementDef> rows;
    for (int i = 0; i < SoundCount; ++i) {
        const CatalogueEntry& entry = kSoundCatalogue[static_cast<std::size_t>(i)];
        const int top = RowTop(i);
        // The visible flag comes from the catalogue and is set on all three elements, so a hidden
        // row hides its label, list and button together.
        rows.push_back({.name = "lblSound",
                        .left = 180,
                        .top = top + 30,
                        .width = 1935,
                        .height = 255,
                        .caption = std::string(entry.Label),
                        .font = {"Courier New", 9.75},
                        .visible = entry.RowVisible,
                        .index = i});
        // The list is sorted, so FindItem matches a stored name by text whatever order the folder
        // scan returned. It is a drop-down list, so its text comes from the wave names added at
        // start-up.
        rows.push_back({.name = "SoundCombo",
                        .kind = ElementKind::ComboBox,
                        .left = 2160,
                        .top = top,
                        .width = 1935,
                        .height = 360,
                        .font = kTimes12,
                        .visible = entry.RowVisible,
                        .sorted = true,
                        .comboStyle = ComboStyle::DropDownList,
                        .index = i});
        // The click handler plays the slot's sound and then returns the focus to Done.
        rows.push_back({.name = "play",
                        .kind = ElementKind::Button,
                        .left = 4320,
                        .top = top,
                        .width = 735,
                        .height = 315,
                        .caption = "Play",
                        .visible = entry.RowVisible,
                        .index = i});
    }
    return rows;
}

// Eleven entries, "0" to "10". The volume box is not a drop-down list, so typed text is possible;
// the window reads it as a whole number and falls back to its stored level when that fails.
std::vector<std::string> VolumeLevels() {
    std::vector<std::string> levels;
    for (int level = 0; level <= 10; ++level) levels.push_back(std::to_string(level));
    return levels;
}

// Child positions are relative to the frame. The frame ends at 540 + 855 = 1395, below the lamp
// frame's top of 1500.
ElementDef VolumeFrame() {
    // The "10" caption is only the first text: start-up overwrites it with the level from the
    // settings or the default.
    return {.name = "fraVolume",
            .kind = ElementKind::Frame,
            .left = kColumnLeft,
            .top = 540,
            .width = kColumnWidth,
            .height = 855,
            .children = {
                {.name = "lblDefaultVolume",
                 .left = 120,
                 .top = 360,
                 .width = 1215,
                 .height = 255,
                 .caption = "Default Volume"},
                {.name = "cboDefaultVolume",
                 .kind = ElementKind::ComboBox,
                 .left = 1440,
                 .top = 315,
                 .width = 855,
                 .height = 315,
                 .caption = "10",
                 .items = VolumeLevels()},
            }};
}

// The port choices are copied into strings because the element's items are strings.
ElementDef LampFrame() {
    std::vector<std::string> ports(kLptPortChoices.begin(), kLptPortChoices.end());
    // The check box starts checked and the port text starts as "378". When no settings file is
    // read, start-up keeps these values. The two count labels are overwritten by the lamp outputs'
    // labels as soon as the window is built.
    return {.name = "fraLamps",
            .kind = ElementKind::Frame,
            .left = kColumnLeft,
            .top = 1500,
            .width = kColumnWidth,
            .height = 1395,
            .children = {
                {.name = "chkLPT",
                 .kind = ElementKind::CheckBox,
                 .left = 120,
                 .top = 240,
                 .width = 2280,
                 .height = 255,
                 .caption = "Use LPT Repeater Port (Hex)",
                 .value = 1},
                {.name = "cboPort",
                 .kind = ElementKind::ComboBox,
                 .left = 120,
                 .top = 555,
                 .width = 1095,
                 .height = 315,
                 .caption = "378",
                 .items = ports},
                {.name = "cmdScan",
                 .kind = ElementKind::Button,
                 .left = 1320,
                 .top = 540,
                 .width = 1080,
                 .height = 345,
                 .caption = "Re-scan"},
                {.name = "Label2",
                 .left = 120,
                 .top = 1020,
                 .width = 1095,
                 .height = 255,
                 .caption = "USB Repeaters"},
                {.name = "lblRepeaterInfo",
                 .left = 1320,
                 .top = 1020,
                 .width = 615,
                 .height = 255,
                 .caption = "Found:"},
                {.name = "lblNumUSBRepeaters",
                 .left = 1935,
                 .top = 1020,
                 .width = 465,
                 .height = 255,
                 .caption = "--"},
            }};
}

// The strip box starts with no items; FillStripList adds them later and keeps whatever text is
// shown.
ElementDef StripAndViewFrame() {
    // "Front" and "Back" are the only captions the view button takes. Saving treats anything other
    // than "Front" as the back view.
    return {.name = "fraStripView",
            .kind = ElementKind::Frame,
            .left = kColumnLeft,
            .top = 3000,
            .width = kColumnWidth,
            .height = 915,
            .children = {
                {.name = "Label1",
                 .left = 120,
                 .top = 270,
                 .width = 555,
                 .height = 255,
                 .caption = "Strip:"},
                {.name = "cboStripNum",
                 .kind = ElementKind::ComboBox,
                 .left = 720,
                 .top = 225,
                 .width = 1680,
                 .height = 315,
                 .caption = "1"},
                {.name = "Label4",
                 .left = 120,
                 .top = 585,
                 .width = 555,
                 .height = 255,
                 .caption = "View:"},
                {.name = "cmdView",
                 .kind = ElementKind::Button,
                 .left = 720,
                 .top = 555,
                 .width = 1095,
                 .height = 315,
                 .caption = "Front"},
            }};
}

// The two option buttons share this frame. Each click handler loads its picture set only when its
// own button ends up checked, so a switch loads one set.
ElementDef TargetLightsFrame() {
    return {.name = "fraTargetLights",
            .kind = ElementKind::Frame,
            .left = kColumnLeft,
            .top = 4695,
            .width = kColumnWidth,
            .height = 855,
            .caption = "Target Lights",
            .children = {
                {.name = "optTriangles",
                 .kind = ElementKind::OptionButton,
                 .left = 120,
                 .top = 240,
                 .width = 2280,
                 .height = 255,
                 .caption = "Triangles",
                 .value = 1},
                {.name = "optNoTriangles",
                 .kind = ElementKind::OptionButton,
                 .left = 120,
                 .top = 525,
                 .width = 2280,
                 .height = 255,
                 .caption = "No Triangles"},
            }};
}

}  // namespace

// The title comes first, then the sound rows, then the right-hand column from top to bottom, and
// the disabled timer last.
FormDef SetupWindowLayout() {
    std::vector<ElementDef> elements{
        {.name = "lblTitle",
         .left = 180,
         .top = 120,
         .width = 7155,
         .height = 315,
         .caption = "Sound, Repeater, and Defaults Configuration Editor",
         .font = {"Times New Roman", 12, true, true},
         .align = Alignment::Centre},
    };
    for (ElementDef& row : SoundRows()) elements.push_back(std::move(row));
    elements.push_back(VolumeFrame());
    elements.push_back(LampFrame());
    elements.push_back(StripAndViewFrame());
    elements.push_back({.name = "cmdSoundSave",
                        .kind = ElementKind::Button,
                        .left = kColumnLeft,
                        .top = 3990,
                        .width = kColumnWidth,
                        .height = 375,
                        .caption = "Save All As Defaults"});
    // The box starts checked. Start-up clears it only when the settings file asks for no backdrop.
    elements.push_back({.name = "chkBlack",
                        .kind = ElementKind::CheckBox,
                        .left = 5250,
                        .top = 4455,
                        .width = 2340,
                        .height = 225,
                        .caption = "Black Background",
                        .value = 1});
    elements.push_back(TargetLightsFrame());
    elements.push_back({.name = "chkLimitHitSounds",
                        .kind = ElementKind::CheckBox,
                        .left = 360,
                        .top = 5760,
                        .width = 4215,
                        .height = 255,
                        .caption = "Limit hit sounds to 2 Seconds maximum",
                        .value = 1});
    // This name is the one the window's code focuses after Play, Re-scan and Save. As the default
    // button it is also the Enter key's target.
    elements.push_back({.name = "cmdSoundDone",
                        .kind = ElementKind::Button,
                        .left = kColumnLeft,
                        .top = 5640,
                        .width = kColumnWidth,
                        .height = 375,
                        .caption = "Done",
                        .isDefault = true});
    // The timer starts disabled. Its period comes from RepeaterSounds, so the timer and the sounds
    // share one hit-sound limit.
    elements.push_back({.name = "tmrHitSound",
                        .kind = ElementKind::Timer,
                        .enabled = false,
                        .interval = RepeaterSounds::kHitSoundLimitMs});
    // With a fixed border, no control box and no way to move the window, the operator leaves only
    // through Done, since the window also cancels Close. Place centres these 7890 by 6300 twips
    // over the board: at 15 twips per pixel that is 526 pixels wide, so on a 1024-pixel screen x
    // is 249 plus the board's left edge.
    return FormDef{.name = "frmSoundGamePad",
                   .caption = std::string(kSetupCaption),
                   .width = 7890,
                   .height = 6300,
                   .border = BorderStyle::Fixed,
                   .keyPreview = true,
                   .controlBox = false,
                   .minButton = false,
                   .maxButton = false,
                   .movable = false,
                   .elements = std::move(elements)};
}

}  // namespace vek
