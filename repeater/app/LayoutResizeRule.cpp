// The board window's resize rule.
#include "repeater/app/LayoutResizeRule.h"

namespace vek {

void LayoutResizeRule::OnResize(bool startingUp, bool manualLayout, WindowState state,
                                Element blackBox) {
    if (startingUp || manualLayout) return;
    // Decided by the window's state rather than by turning the box over on every resize: a
    // window manager may resize the board without minimising it, and that must neither drop
    // the backdrop nor bring back one the operator switched off.
    if (state == WindowState::Minimised) {
        if (blackBox.Value() != 0) {
            remembered_ = blackBox.Value();
            blackBox.SetValue(0);
        }
        return;
    }
    if (blackBox.Value() == 0 && remembered_ != 0) blackBox.SetValue(remembered_);
    remembered_ = 0;
}

}  // namespace vek
