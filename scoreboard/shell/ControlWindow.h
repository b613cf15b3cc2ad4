// `frmScoreboard`, the scoreboard's small control window: strip choice, connect, load a saved
// score sheet, black backdrop and quit. It stays on top of every other window.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "form/Form.h"
#include "form/FormDefinition.h"
#include "link/StripLabels.h"

namespace vek {

inline constexpr std::string_view kControlWindowCaption = "Scoreboard Release F";
// The open-file dialog's filter: the text before the bar is shown, the pattern after it
// selects the files.
inline constexpr std::string_view kLoadListFilter = "VekTV Scoresheet data|*.veks";

// The captions of `cmdNetConnect`, one for each state of the link.
inline constexpr std::string_view kConnectCaption = "Connect to Selected Strip";
inline constexpr std::string_view kConnectingCaption = "connecting...";
inline constexpr std::string_view kConnectedCaption = "Connected.";

enum class LinkCaption : std::uint8_t {
    Idle,        // nothing bound, nothing connected
    Connecting,  // listening for the strip's announcement
    Connected,   // the bout stream is open
};

// The window as data: its elements, places and design values.
FormDef ControlWindowLayout();

// What the control window's buttons ask of the program, which owns the link, the sheet
// windows, the backdrop and the process.
class ScoreboardCommands {
public:
    virtual ~ScoreboardCommands() = default;
    // "Connect to Selected Strip": connect, cancel the wait for the announcement, or
    // disconnect, by the state of the link.
    virtual void Connect() = 0;
    // Another strip was chosen: the link is closed and the sheet windows hidden; the new strip
    // is used at the next connect.
    virtual void Disconnect() = 0;
    // "Load Saved File".
    virtual void LoadSavedFile() = 0;
    // "Quit", or the control window closed: the program ends.
    virtual void Quit() = 0;
    // "Use Black Background" checked or unchecked.
    virtual void ShowBackground(bool show) = 0;
};

class ControlWindow {
public:
    // Builds the window hidden, with its handlers.
    ControlWindow(ScoreboardCommands& commands, FormServices services = {});
    ControlWindow(const ControlWindow&) = delete;
    ControlWindow& operator=(const ControlWindow&) = delete;

    Form& Window() { return form_; }
    const Form& Window() const { return form_; }

    // The strip list: "1" to "127", the pod labels "A1" to "Z4", then the names of the strip
    // names file, with the first entry selected. Filling it closes no link.
    void FillStripList(const StripNamesTable& names);
    // The text of `cboStripNum`, the strip the next connect uses.
    std::string StripText() const;
    // Takes the selected entry out of the list (a strip whose port is in use elsewhere).
    void RemoveSelectedStrip();

    // The caption of `cmdNetConnect` for the state of the link.
    void SetLinkCaption(LinkCaption state);

    // Shown at start-up; the renderer's activation runs the same step: top-most at its place,
    // visible, without taking the activation from another window.
    void Show();
    // After a sheet window's "Done", a closed sheet window or a file without a sheet: shown,
    // restored from minimised and brought to the front.
    void ShowAgain();

    bool BackgroundWanted() const;

private:
    void Wire();
    void OnStripChosen();

    ScoreboardCommands& commands_;
    Form form_;
    bool fillingStrips_ = false;
};

}  // namespace vek
