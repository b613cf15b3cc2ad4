// The commands every scoreboard sheet window shares: "Done", "Show Controls", closing the
// window, bold captions on focus, activation and the quit key. One piece of logic for the ten
// pool, table and team windows; what differs between them is a small table keyed by name.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "form/Form.h"
#include "form/FormTypes.h"

namespace vek {

// The caption of `fraBox` while no strip is connected.
inline constexpr std::string_view kNoStripCaption = "Vek-TV Strip #??";

// What one sheet window does differently from the others. Every sheet window has "Done" and
// "Show Controls".
struct SheetWindowTraits {
    std::string_view name;
    bool boldDoneOnFocus = false;          // `cmdDone` bold while it has the focus
    bool boldShowControlsOnFocus = false;  // `cmdShowControls` bold while it has the focus
    // The large-screen windows bring the rest-period window to the front when activated: it
    // sits over their own live box.
    bool restWindowToFrontOnActivate = false;
};

// The ten sheet windows, low-resolution and large-screen.
std::span<const SheetWindowTraits> SheetWindowTable();

// The traits of the window named `name` (letter case aside); none for another window.
std::optional<SheetWindowTraits> SheetWindowTraitsFor(std::string_view name);

// What the sheet windows ask of the program, which owns the link, the live box, the control
// window and the rest-period window.
class SheetWindowHost {
public:
    virtual ~SheetWindowHost() = default;
    // Closes `wskTCPConx` and `wskRepeater` without running their close handlers, and puts
    // the control window's `cmdNetConnect` back to "Connect to Selected Strip".
    virtual void CloseLink() = 0;
    // `LiveBoxWindow`'s `fraBox` shows `kNoStripCaption`, then the box is reset
    // (`ResetLiveBox`, which also hides the sheet window of the current sheet kind), and every
    // sheet window is hidden.
    virtual void ResetLiveBox() = 0;
    // The control window: its state, shown in front in its normal state
    // (`ControlWindow::ShowAgain`), and minimised.
    virtual WindowState ControlWindowState() const = 0;
    virtual void ShowControlWindow() = 0;
    virtual void MinimiseControlWindow() = 0;
    // Brings the rest-period window to the front when it is visible; nothing otherwise.
    virtual void BringRestWindowToFront() = 0;
    // The window's own refresh on activation: the pool update, the table fill or the team
    // fill, by the kind of `window`.
    virtual void RefreshSheetWindow(Form& window) = 0;
    // `QuitScoreboard`.
    virtual void Quit() = 0;
    // `window` was closed: it comes back on its next use as newly made, empty (the team window
    // after its reset).
    virtual void MakeAnew(Form& window) = 0;
};

// Wires the shared commands into `window` with the traits of its name (a window outside the
// table gets neither bold captions nor the rest window's move). `host` must outlive `window`.
// Elements the window lacks are skipped.
void InstallSheetWindowCommands(Form& window, SheetWindowHost& host);

}  // namespace vek
