// The layout choice at start-up.
#include "repeater/app/CurrentLayoutChoice.h"

namespace vek {

LayoutDecision ChooseCurrentLayout(ScreenSize measured, const TwipsRect& workArea, bool shiftHeld,
                                   ManualLayoutPicker& picker, FormServices services) {
    ScreenSize size = measured;
    bool manual = false;
    // Without Shift the measured size stands and the layout counts as automatic.
    if (shiftHeld) {
        ManualLayoutWindow window(measured, services);
        // Waits until the operator has chosen; the window's size and choice are read only
        // afterwards.
        picker.WaitForChoice(window);
        manual = window.ManualLayout();
        size = window.Size();
    }
    LayoutDecision decision;
    decision.layout = FindLayoutEntry(LayoutForScreen(size.width, size.height));
    decision.manualLayout = manual;
    // The manual flag lets a board chosen by hand keep its own size rather than be scaled to the
    // work area.
    decision.placement = BoardScaleFor(workArea, *decision.layout, manual);
    return decision;
}

}  // namespace vek
