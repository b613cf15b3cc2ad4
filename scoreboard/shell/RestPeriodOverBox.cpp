// The scoreboard's rest-period window: rest texts, placement over the live box, and the front
// rule of the windows under it.
#include "scoreboard/shell/RestPeriodOverBox.h"
#include "scoreboard/shell/LiveBoxLayout.h"

#include <cmath>

#include "link/BoutState.h"
#include "restperiod/RestPeriodWindow.h"

namespace vek {
namespace {

// The window is placed this far below the top edge of the box's window, not at its edge.
constexpr int kBelowWindowTop = 450;

// A position in whole twips; halves go to the even neighbour, as the conversion to a 16-bit
// integer does.
int WholeTwips(double twips) {
    return static_cast<int>(std::nearbyint(twips));
}

}  // namespace

ScoreboardRestPeriod::ScoreboardRestPeriod(const LiveBox& box, bool lowResolutionMode,
                                           FormServices services)
    : box_(box),
      lowResolutionMode_(lowResolutionMode),
      form_(RestPeriodLayout(RestPeriodVariant::Scoreboard), services) {
    SwallowEveryKey(form_);
    form_.On(Event::Activate, [this] { PlaceOnActivation(); });
    form_.On("tmrMoved", Event::Timer, [this] { OnMovedTick(); });
}

void ScoreboardRestPeriod::ApplyRestText(std::string_view text) {
    if (text == kRestPeriodOver) {
        form_.Hide();
        return;
    }
    form_.Element("lblRestTime").SetCaption(text);
    form_.Show();
}

std::string_view ScoreboardRestPeriod::Text() const {
    return form_.Element("lblRestTime").Caption();
}

void ScoreboardRestPeriod::BringToFrontOnActivationOf(Form& window) {
    window.On(Event::Activate, [this] { BringToFrontIfVisible(); });
}

void ScoreboardRestPeriod::BringToFrontIfVisible() {
    if (form_.Visible()) form_.BringToFront();
}

bool ScoreboardRestPeriod::TargetsFor(int hostLeft, int hostTop, int& left, int& top) const {
    const Element frame = box_.Window().Element(LiveBoxElement::fraBox);
    if (!frame.Exists()) return false;
    left = WholeTwips(hostLeft + frame.Left() + (frame.Width() - form_.Width()) / 2.0);
    top = WholeTwips(hostTop + kBelowWindowTop + frame.Top() +
                     (frame.Height() - form_.Height()) / 2.0);
    return true;
}

void ScoreboardRestPeriod::MoveTo(int left, int top) {
    targetLeft_ = left;
    targetTop_ = top;
    form_.Move(left, top, form_.Width(), form_.Height());
}

void ScoreboardRestPeriod::PlaceOnActivation() {
    const Form& host = box_.Window();
    const int hostLeft = lowResolutionMode_ ? host.Left() : hostLeft_;
    const int hostTop = lowResolutionMode_ ? host.Top() : hostTop_;
    int left = 0;
    int top = 0;
    if (TargetsFor(hostLeft, hostTop, left, top)) MoveTo(left, top);
}

void ScoreboardRestPeriod::OnMovedTick() {
    // Hidden or not: the window is already in place when the next rest period starts.
    const Form& host = box_.Window();
    hostLeft_ = host.Left();
    hostTop_ = host.Top();
    int left = 0;
    int top = 0;
    if (!TargetsFor(hostLeft_, hostTop_, left, top)) return;
    // Compared with where the window was put, not where it is: only a move of the box moves it.
    if (left != targetLeft_ || top != targetTop_) MoveTo(left, top);
}

}  // namespace vek
