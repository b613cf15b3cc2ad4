// The sheet windows' shared commands and the table of what differs between the windows.
#include "scoreboard/shell/SheetWindowCommands.h"

#include <array>

#include "form/NameKey.h"
#include "scoreboard/shell/QuitKey.h"

namespace vek {
namespace {

constexpr std::array<SheetWindowTraits, 10> kSheetWindows{{
    {"frmPool8_LoRez", true, true, false},
    {"frmPool16_LoRez", true, true, false},
    {"frmPool8_720", true, true, true},
    {"frmPool16_720", true, true, true},
    {"frmDE8_LoRez", true, false, false},
    {"frmDE16_LoRez", true, false, false},
    {"frmDE8_720", true, true, true},
    {"frmDE16_720", true, true, true},
    {"frmTeam_LoRez", false, false, false},
    {"frmTeam_720", false, true, true},
}};

// "Done", and closing the window: the link is dropped and the box reset before the operator
// gets the control window back to choose what comes next.
void Done(Form& window, SheetWindowHost& host) {
    host.CloseLink();
    host.ResetLiveBox();
    window.Hide();
    host.ShowControlWindow();
}

// "Show Controls" turns the control window over between minimised and in front.
void ShowControls(SheetWindowHost& host) {
    if (host.ControlWindowState() == WindowState::Normal) {
        host.MinimiseControlWindow();
    } else {
        host.ShowControlWindow();
    }
}

void BoldOnFocus(Form& window, std::string_view button) {
    Form* form = &window;
    const std::string name(button);
    form->On(button, Event::GotFocus, [form, name] { form->Element(name).SetFontBold(true); });
    form->On(button, Event::LostFocus, [form, name] { form->Element(name).SetFontBold(false); });
}

}  // namespace

std::span<const SheetWindowTraits> SheetWindowTable() {
    return kSheetWindows;
}

std::optional<SheetWindowTraits> SheetWindowTraitsFor(std::string_view name) {
    return FindByName(SheetWindowTable(), name);
}

void InstallSheetWindowCommands(Form& window, SheetWindowHost& host) {
    const SheetWindowTraits traits =
        SheetWindowTraitsFor(window.Name()).value_or(SheetWindowTraits{});
    Form* form = &window;

    form->On("cmdDone", Event::Click, [form, &host] { Done(*form, host); });
    // Closing the window does what "Done" does; the window closes, and the program makes it
    // anew, empty, for the next time it is needed.
    form->On(Event::Close, [form, &host] {
        Done(*form, host);
        host.MakeAnew(*form);
    });
    form->On("cmdShowControls", Event::Click, [&host] { ShowControls(host); });

    if (traits.boldDoneOnFocus) BoldOnFocus(window, "cmdDone");
    if (traits.boldShowControlsOnFocus) BoldOnFocus(window, "cmdShowControls");

    form->On(Event::Activate, [form, &host, toFront = traits.restWindowToFrontOnActivate] {
        if (toFront) host.BringRestWindowToFront();
        host.RefreshSheetWindow(*form);
    });

    InstallQuitKey(window, [&host] { host.Quit(); });
}

}  // namespace vek
