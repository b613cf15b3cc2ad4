// The scoreboard's rest-period window `frmRestPeriod`: the countdown between periods, laid over
// the live box and kept there as the box's window moves or changes.
#pragma once

#include <string_view>

#include "form/Form.h"
#include "link/BoutStateDispatcher.h"
#include "link/WireMessages.h"
#include "scoreboard/shell/LiveBox.h"

namespace vek {

class ScoreboardRestPeriod final : public BoutListener {
public:
    // The window sits over `fraBox` of `box.Window()` (`LiveBoxWindow`), whichever window that
    // is at the moment. In `lowResolutionMode` that window is `frmRepeater_LoRez`, whose
    // position the activation reads directly; the large-screen set uses the position of
    // `LiveBoxWindow` as the timer last read it. `services.scheduler` drives `tmrMoved`.
    ScoreboardRestPeriod(const LiveBox& box, bool lowResolutionMode, FormServices services);

    // The decoder hands the rest text over; the box itself is not touched.
    void OnRestPeriod(const RestPeriodMessage& m) override { ApplyRestText(m.RestText); }
    // Any text but "0:00" goes to `lblRestTime` and shows the window; "0:00" hides it and
    // leaves the last text in place.
    void ApplyRestText(std::string_view text);
    // The live box's reset hides the window.
    void Hide() { form_.Hide(); }
    bool Visible() const { return form_.Visible(); }
    std::string_view Text() const;

    // The large-screen sheet windows and `frmRepeater_LoRez`: each time `window` is activated
    // while the rest window is visible, the rest window comes to the front again.
    void BringToFrontOnActivationOf(Form& window);
    void BringToFrontIfVisible();

    Form& Window() { return form_; }
    const Form& Window() const { return form_; }

private:
    void PlaceOnActivation();
    void OnMovedTick();
    // Where the window goes over `fraBox` when the box's window stands at `hostLeft`,
    // `hostTop`. False when that window has no `fraBox`.
    bool TargetsFor(int hostLeft, int hostTop, int& left, int& top) const;
    // Moves the window and remembers where it was put.
    void MoveTo(int left, int top);

    const LiveBox& box_;
    bool lowResolutionMode_;
    Form form_;
    // `LiveBoxWindow`'s position as the timer last read it.
    int hostLeft_ = 0;
    int hostTop_ = 0;
    // Where the window was last put.
    int targetLeft_ = 0;
    int targetTop_ = 0;
};

}  // namespace vek
