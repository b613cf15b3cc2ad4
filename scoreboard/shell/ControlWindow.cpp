// The control window's handlers: each button hands its command to the program; the strip
// list, the connect caption and the window's place in the z-order are kept here.
#include "scoreboard/shell/ControlWindow.h"

#include <vector>

namespace vek {

ControlWindow::ControlWindow(ScoreboardCommands& commands, FormServices services)
    : commands_(commands), form_(ControlWindowLayout(), services) {
    Wire();
}

void ControlWindow::Wire() {
    form_.On("cmdNetConnect", Event::Click, [this] { commands_.Connect(); });
    form_.On("cmdLoad", Event::Click, [this] { commands_.LoadSavedFile(); });
    form_.On("cmdQuit", Event::Click, [this] { commands_.Quit(); });
    form_.On("chkBlackBackground", Event::Click,
             [this] { commands_.ShowBackground(BackgroundWanted()); });
    form_.On("cboStripNum", Event::Click, [this] { OnStripChosen(); });
    form_.On("cboStripNum", Event::Change, [this] { OnStripChosen(); });
    // Every activation puts the window back on top, in case another top-most window (a
    // sheet, the backdrop) took that place.
    form_.On(Event::Activate, [this] { Show(); });
    // Closing the control window ends the program; nothing is left to cancel it for.
    form_.On(Event::Close, [this] { commands_.Quit(); });
    // The window sees keys first but ignores them: only the sheet windows have a quit key.
}

void ControlWindow::OnStripChosen() {
    if (fillingStrips_) return;
    commands_.Disconnect();
}

void ControlWindow::FillStripList(const StripNamesTable& names) {
    // Selecting the first entry raises the combo box's Click; at start-up there is no link
    // to close, so the choice is not passed on.
    fillingStrips_ = true;
    Element strips = form_.Element("cboStripNum");
    strips.Clear();
    for (const std::string& strip : StripList(names)) strips.AddItem(strip);
    strips.SetListIndex(0);
    fillingStrips_ = false;
}

std::string ControlWindow::StripText() const {
    return form_.Element("cboStripNum").Text();
}

void ControlWindow::RemoveSelectedStrip() {
    Element strips = form_.Element("cboStripNum");
    if (strips.ListIndex() >= 0) strips.RemoveItem(strips.ListIndex());
}

void ControlWindow::SetLinkCaption(LinkCaption state) {
    std::string_view caption = kConnectCaption;
    switch (state) {
        case LinkCaption::Idle:
            break;
        case LinkCaption::Connecting:
            caption = kConnectingCaption;
            break;
        case LinkCaption::Connected:
            caption = kConnectedCaption;
            break;
    }
    form_.Element("cmdNetConnect").SetCaption(caption);
}

void ControlWindow::Show() {
    form_.SetTopMost(true);
    form_.Show();
}

void ControlWindow::ShowAgain() {
    form_.Show();
    form_.SetWindowState(WindowState::Normal);
    form_.BringToFront();
}

bool ControlWindow::BackgroundWanted() const {
    return form_.Element("chkBlackBackground").Value() == 1;
}

}  // namespace vek
