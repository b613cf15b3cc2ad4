// The setup window's logic: each control acts on the part of the repeater it sets, and the
// settings file is applied at start-up through the same controls.
#include "repeater/setup/SetupWindow.h"

#include <array>
#include <cmath>

#include "repeater/board/BackView.h"

namespace vek {
namespace {

constexpr std::string_view kDone = "cmdSoundDone";
constexpr int kEnter = 13;

// One stock lamp picture and the file of each set that replaces it.
struct LampPictureFile {
    Picture LampPictures::*slot;
    std::string_view triangles;
    std::string_view noTriangles;
};

// Without triangles the reversed lit pictures are the front ones; seen from the back each
// unlit lamp is the other side's front picture in both sets.
constexpr std::array<LampPictureFile, 8> kLampPictureFiles{{
    {&LampPictures::FrontLeftValid, "tch_ltWT.bmp", "tch_ltNT.bmp"},
    {&LampPictures::FrontRightValid, "tch_rtWT.bmp", "tch_rtNT.bmp"},
    {&LampPictures::FrontLeftNoTouch, "no_tch_ltWT.bmp", "no_tch_ltNT.bmp"},
    {&LampPictures::FrontRightNoTouch, "no_tch_rtWT.bmp", "no_tch_rtNT.bmp"},
    {&LampPictures::BackLeftValid, "tch_lt_RevWT.bmp", "tch_ltNT.bmp"},
    {&LampPictures::BackRightValid, "tch_rt_RevWT.bmp", "tch_rtNT.bmp"},
    {&LampPictures::BackLeftNoTouch, "no_tch_rtWT.bmp", "no_tch_rtNT.bmp"},
    {&LampPictures::BackRightNoTouch, "no_tch_ltWT.bmp", "no_tch_ltNT.bmp"},
}};

bool Checked(const Element& box) {
    return box.Value() == 1;
}

}  // namespace

SetupWindow::SetupWindow(SetupWindowParts parts)
    : parts_(std::move(parts)), form_(SetupWindowLayout(), parts_.services) {
    Wire();
    UpdateLampBoxLabels();
    parts_.lamps.SetLabelsChanged([this] { UpdateLampBoxLabels(); });
}

SetupWindow::~SetupWindow() {
    parts_.lamps.SetLabelsChanged({});
}

void SetupWindow::Wire() {
    Form& f = form_;
    f.On(Event::Activate, [this] { Activate(); });
    // Only "Done" hides the window; it never closes while the program runs.
    f.On(Event::Close, [](EventArgs& args) { args.cancel = true; });

    f.On("SoundCombo", Event::Click, [this](EventArgs& args) {
        const std::string file = form_.Element("SoundCombo", args.index).Text();
        if (file.empty() || args.index < 0 || args.index >= SoundCount) return;
        if (applyingStartUp_) {
            // Start-up loads every sound right after the selections: take the name as the
            // folder spells it, without loading it twice.
            parts_.sounds.SoundFiles[static_cast<std::size_t>(args.index)] = file;
            return;
        }
        const auto typed = ReadWholeNumber(form_.Element("cboDefaultVolume").Text());
        const double level = typed ? static_cast<double>(*typed) : volumeLevel_;
        parts_.sounds.RebindEventSound(args.index, file, level);
    });
    f.On("play", Event::Click, [this](EventArgs& args) {
        parts_.sounds.PlayEventSound(args.index);
        form_.SetFocus(kDone);
    });

    // The port is taken from a list pick or a finished entry, never from a half-typed one.
    f.On("cboPort", Event::Click, [this] { ApplyPortText(); });
    f.On("cboPort", Event::LostFocus, [this] { ApplyPortText(); });
    f.On("cboPort", Event::KeyPress, [this](EventArgs& args) {
        if (args.key == kEnter) ApplyPortText();
    });
    f.On("chkLPT", Event::Click, [this] {
        const bool on = Checked(form_.Element("chkLPT"));
        parts_.lamps.SetLampOutputsEnabled(on);
        form_.Element("cboPort").SetEnabled(on);
    });
    f.On("cmdScan", Event::Click, [this] {
        parts_.lamps.Rescan();
        UpdateLampBoxLabels();
        form_.SetFocus(kDone);
    });

    // Only chooses the view to save; the board keeps its own.
    f.On("cmdView", Event::Click, [this] {
        Element view = form_.Element("cmdView");
        view.SetCaption(view.Caption() == "Front" ? "Back" : "Front");
    });
    f.On("chkBlack", Event::Click, [this] {
        if (Checked(form_.Element("chkBlack"))) {
            parts_.backdrop.ShowBackdrop();
        } else {
            parts_.backdrop.HideBackdrop();
        }
    });
    f.On("optTriangles", Event::Click, [this] {
        if (Checked(form_.Element("optTriangles"))) LoadPictureSet(true);
    });
    f.On("optNoTriangles", Event::Click, [this] {
        if (Checked(form_.Element("optNoTriangles"))) LoadPictureSet(false);
    });

    f.On("cmdSoundSave", Event::Click, [this] {
        SaveSettings();
        form_.SetFocus(kDone);
    });
    f.On("chkLimitHitSounds", Event::Click,
         [this] { parts_.sounds.SetLimitHitSounds(Checked(form_.Element("chkLimitHitSounds"))); });
    f.On(kDone, Event::Click, [this] { Done(); });
}

void SetupWindow::FillStripList(const std::vector<std::string>& strips) {
    Element box = form_.Element("cboStripNum");
    const std::string shown = box.Text();
    box.Clear();
    for (const std::string& strip : strips) box.AddItem(strip);
    box.SetText(shown);
}

void SetupWindow::ApplySettingsAtStartUp() {
    const std::vector<std::string> waves = ScanSoundFiles(parts_.soundsFolder);
    for (Element list : form_.Array("SoundCombo")) {
        list.Clear();
        for (const std::string& wave : waves) list.AddItem(wave);
    }

    // Each field the file lacks or garbles leaves its control as it stands.
    Element stripBox = parts_.boardLayout.Element("cboStripNum");
    SoundSettings settings;
    settings.UseLptPort = Checked(form_.Element("chkLPT"));
    settings.LptPort = parts_.lamps.LptPort();
    settings.StripNum = stripBox.Text();
    settings.FrontView = parts_.board.FrontView();
    settings.BlackBackdrop = Checked(form_.Element("chkBlack"));
    settings.Triangles = Checked(form_.Element("optTriangles"));
    const bool fromFile = ReadSoundsFile(SoundsFile(), settings);
    parts_.sounds.SoundFiles = settings.SoundFiles;
    volumeLevel_ = settings.DefaultVolume;
    if (fromFile) {
        form_.Element("chkLPT").SetValue(settings.UseLptPort ? 1 : 0);
        Element port = form_.Element("cboPort");
        const std::string portText = PortToHex(settings.LptPort);
        if (port.Text() != portText) {
            port.SetText(portText);
            ApplyPortText();
        }
        // The board's strip handler takes the text as a user entry would.
        stripBox.SetText(settings.StripNum);
        if (settings.FrontView != parts_.board.FrontView()) {
            ToggleView(parts_.board, parts_.state.Touch.Lamps, &form_);
        }
        if (!settings.BlackBackdrop) form_.Element("chkBlack").SetValue(0);
        form_.Element(settings.Triangles ? "optTriangles" : "optNoTriangles").SetValue(1);
    } else {
        stripBox.SetText("");
    }

    applyingStartUp_ = true;
    SelectSoundEntries();
    applyingStartUp_ = false;

    form_.Element("cboDefaultVolume").SetText(std::to_string(volumeLevel_));
    parts_.boardLayout.Element("sldSound_Volume").SetValue(volumeLevel_);
    parts_.sounds.LoadEventSounds();
    for (int i = 0; i < SoundCount; ++i) parts_.sounds.SetEventVolume(i, volumeLevel_);
}

void SetupWindow::SelectSoundEntries() {
    for (Element list : form_.Array("SoundCombo")) {
        const int index = list.Index();
        if (index < 0 || index >= SoundCount) continue;
        list.SetListIndex(list.FindItem(parts_.sounds.SoundFiles[static_cast<std::size_t>(index)]));
    }
}

void SetupWindow::Show() {
    Activate();
    form_.Show();
}

void SetupWindow::Activate() {
    Place();
    form_.Element("cmdView").SetCaption(parts_.boardLayout.Element("cmdView").Caption());
    form_.SetTopMost(true);
    form_.SetFocus(kDone);
}

void SetupWindow::Place() {
    const double tppX = parts_.twipsPerPixelX > 0 ? parts_.twipsPerPixelX : 15;
    const double tppY = parts_.twipsPerPixelY > 0 ? parts_.twipsPerPixelY : 15;
    const double width = form_.Width() / tppX;
    const double height = form_.Height() / tppY;
    const double boardLeft = parts_.boardLayout.Left() / tppX;
    const double boardTop = parts_.boardLayout.Top() / tppY;
    const auto x = std::lround((parts_.screenWidth - width) / 2 + boardLeft);
    auto y = std::lround((parts_.screenHeight - height) / 2 + boardTop);
    // A board too low for the window below its top edge puts the window at that edge.
    if (parts_.screenHeight - boardTop - height < 0) y = std::lround(boardTop);
    form_.Move(static_cast<int>(x * tppX), static_cast<int>(y * tppY), form_.Width(),
               form_.Height());
}

void SetupWindow::Done() {
    // Keys pressed while the window was open reach the board's handlers through their own
    // events only, so there are no stored key states to flush here.
    form_.Hide();
}

void SetupWindow::ApplyPortText() {
    parts_.lamps.ApplyLptPortText(form_.Element("cboPort").Text());
}

void SetupWindow::UpdateLampBoxLabels() {
    const LampBoxLabels& labels = parts_.lamps.Labels();
    form_.Element("lblRepeaterInfo").SetCaption(labels.RepeaterInfo);
    form_.Element("lblNumUSBRepeaters").SetCaption(labels.NumUsbRepeaters);
}

void SetupWindow::LoadPictureSet(bool triangles) {
    LampPictures& slots = parts_.board.LampPictureSlots();
    for (const LampPictureFile& file : kLampPictureFiles) {
        parts_.board.LoadGraphicsFile(slots.*file.slot, parts_.graphicsFolder,
                                      triangles ? file.triangles : file.noTriangles);
    }
    // Redraw at once with the new set: lamps dark, outputs dark, hit sounds stopped.
    parts_.board.ShowTouchLamps(0, 254);
}

SoundSettings SetupWindow::SettingsFromControls() const {
    SoundSettings settings;
    settings.SoundFiles = parts_.sounds.SoundFiles;
    const auto volume = ReadWholeNumber(form_.Element("cboDefaultVolume").Text());
    settings.DefaultVolume = volume ? static_cast<int>(*volume) : volumeLevel_;
    settings.UseLptPort = Checked(form_.Element("chkLPT"));
    settings.LptPort = parts_.lamps.LptPort();
    settings.StripNum = form_.Element("cboStripNum").Text();
    settings.FrontView = form_.Element("cmdView").Caption() == "Front";
    settings.BlackBackdrop = form_.Element("chkBlack").Value() != 0;
    settings.Triangles = Checked(form_.Element("optTriangles"));
    return settings;
}

bool SetupWindow::SaveSettings() {
    const SaveOutcome outcome = WriteSoundsFile(SoundsFile(), SettingsFromControls());
    // The title bar is the one place the window has for it: the operator sees at once that
    // the settings were not kept, and the file on disk is still the one before.
    form_.SetCaption(outcome ? std::string(kSetupCaption)
                             : std::string(kSetupCaption) + " - NOT SAVED: " + outcome.Error);
    return outcome.Saved;
}

}  // namespace vek
