// The toast message window: its design, the two timers that show and hide it, and dismissal.
#include "scoreboard/shell/ToastWindow.h"

#include <utility>

namespace vek {

namespace {

constexpr Colour kToastBack = 0xC0C0FF;
constexpr int kToastWidth = 4125;
constexpr int kToastHeight = 1485;
constexpr int kEnter = 13;

}  // namespace

FormDef ToastLayout() {
    return FormDef{.name = "frmToastMessage",
                   .caption = "Message",
                   .width = kToastWidth,
                   .height = kToastHeight,
                   .back = kToastBack,
                   .border = BorderStyle::Fixed,
                   .visible = false,
                   .keyPreview = true,
                   .controlBox = false,
                   .minButton = false,
                   .maxButton = false,
                   .movable = false,
                   .elements = {
                       {.name = "lblMessage",
                        .kind = ElementKind::Label,
                        .width = kToastWidth,
                        .height = kToastHeight,
                        .font = {"Arial", 14.25, true},
                        .align = Alignment::Centre,
                        .transparent = true,
                        .wordWrap = true},
                       {.name = "tmrDelay",
                        .kind = ElementKind::Timer,
                        .enabled = false,
                        .interval = kToastDelayMs},
                       {.name = "tmrAutoHide",
                        .kind = ElementKind::Timer,
                        .enabled = false,
                        .interval = kToastAutoHideMs},
                   }};
}

ToastWindow::ToastWindow(std::string applicationTitle, int screenWidth, int screenHeight,
                         FormServices services)
    : applicationTitle_(std::move(applicationTitle)), form_(ToastLayout(), services) {
    form_.Move((screenWidth - form_.Width()) / 2, (screenHeight - form_.Height()) / 2,
               form_.Width(), form_.Height());

    form_.On("tmrDelay", Event::Timer, [this] {
        form_.Show();
        form_.Element("tmrDelay").SetEnabled(false);
    });
    form_.On("tmrAutoHide", Event::Timer, [this] { Dismiss(); });
    form_.On(Event::Activate, [this] { OnActivate(); });
    form_.On("lblMessage", Event::Click, [this] { Dismiss(); });
    // The window sees every typed character first and keeps all of them from its elements.
    form_.On(Event::KeyPress, [this](EventArgs& args) {
        if (args.key == kEnter) Dismiss();
        args.key = 0;
    });
}

void ToastWindow::ShowToast(std::string_view message, bool autoHide, int intervalMs,
                            std::string_view title) {
    Element delay = form_.Element("tmrDelay");
    Element autoHideTimer = form_.Element("tmrAutoHide");
    // Stopping first makes a toast that is already armed or shown count afresh from now.
    delay.SetEnabled(false);
    autoHideTimer.SetEnabled(false);

    delay.SetEnabled(true);
    autoHideTimer.SetEnabled(autoHide);
    // A negative interval cannot be set and leaves the one the timer had.
    if (intervalMs >= 0) autoHideTimer.SetInterval(intervalMs == 0 ? kToastAutoHideMs : intervalMs);
    form_.Element("lblMessage").SetCaption(message);
    form_.SetCaption(title.empty() ? std::string_view(applicationTitle_) : title);
}

std::string_view ToastWindow::Message() const {
    return form_.Element("lblMessage").Caption();
}

void ToastWindow::OnActivate() {
    // Top-most where it stands; the renderer shows it without taking the focus from others.
    form_.SetTopMost(true);
    form_.Show();
    form_.BringToFront();
}

void ToastWindow::Dismiss() {
    form_.Element("tmrAutoHide").SetEnabled(false);
    form_.Hide();
}

}  // namespace vek
