// The rest-period window: its two designs, and the repeater's window that follows the board.
#include "restperiod/RestPeriodWindow.h"

#include <cmath>

namespace vek {

namespace {

constexpr Colour kBlue = 0x0000FF;
constexpr int kMovedIntervalMs = 250;

}  // namespace

FormDef RestPeriodLayout(RestPeriodVariant variant) {
    FormDef form{.name = "frmRestPeriod",
                 .caption = "Rest Period",
                 .visible = false,
                 .keyPreview = true,
                 .controlBox = false,
                 .minButton = false,
                 .maxButton = false};
    const ElementDef timer{
        .name = "tmrMoved", .kind = ElementKind::Timer, .interval = kMovedIntervalMs};
    if (variant == RestPeriodVariant::Repeater) {
        form.width = 5400;
        form.height = 5055;
        form.topMost = true;
        form.elements = {
            {.name = "Label1",
             .kind = ElementKind::Label,
             .left = 240,
             .top = 720,
             .width = 4875,
             .height = 795,
             .caption = "Rest Period",
             .font = {"Times New Roman", 36, true},
             .align = Alignment::Centre},
            {.name = "lblSecondsGoneBy",
             .kind = ElementKind::Label,
             .left = 240,
             .top = 1680,
             .width = 4875,
             .height = 2475,
             .fore = kBlue,
             .font = {"Arial", 120, true},
             .align = Alignment::Centre},
            timer,
        };
    } else {
        form.width = 2265;
        form.height = 1365;
        form.movable = false;
        form.elements = {
            {.name = "Label1",
             .kind = ElementKind::Label,
             .width = 2235,
             .height = 435,
             .caption = "Rest Period",
             .font = {"Times New Roman", 18, true},
             .align = Alignment::Centre},
            {.name = "lblRestTime",
             .kind = ElementKind::Label,
             .top = 480,
             .width = 2235,
             .height = 795,
             .caption = "60",
             .fore = kBlue,
             .font = {"Arial", 36, true},
             .align = Alignment::Centre},
            timer,
        };
    }
    return form;
}

void SwallowEveryKey(Form& window) {
    for (Event event : {Event::KeyDown, Event::KeyUp, Event::KeyPress}) {
        window.On(event, [](EventArgs& args) { args.key = 0; });
    }
}

RestPeriodWindow::RestPeriodWindow(const Form& host, int screenWidth, int screenHeight,
                                   FormServices services)
    : host_(host), form_(RestPeriodLayout(RestPeriodVariant::Repeater), services) {
    form_.Move((screenWidth - form_.Width()) / 2, (screenHeight - form_.Height()) / 2,
               form_.Width(), form_.Height());
    form_.SetTopMost(true);

    SwallowEveryKey(form_);
    form_.On("tmrMoved", Event::Timer, [this] { OnMovedTick(); });
}

void RestPeriodWindow::Show() {
    form_.Show();
}

void RestPeriodWindow::Hide() {
    form_.Hide();
}

void RestPeriodWindow::SetText(std::string_view text) {
    form_.Element("lblSecondsGoneBy").SetCaption(text);
}

std::string_view RestPeriodWindow::Text() const {
    return form_.Element("lblSecondsGoneBy").Caption();
}

void RestPeriodWindow::OnMovedTick() {
    if (!form_.Visible()) return;
    const auto centred = [](int hostStart, int hostSize, int size) {
        return static_cast<int>(std::lround(hostStart + (hostSize - size) / 2.0));
    };
    const int left = centred(host_.Left(), host_.Width(), form_.Width());
    const int top = centred(host_.Top(), host_.Height(), form_.Height());
    // Both coordinates must differ: a board moved only sideways leaves the window in place.
    if (left != form_.Left() && top != form_.Top()) {
        form_.Move(left, top, form_.Width(), form_.Height());
    }
}

}  // namespace vek
