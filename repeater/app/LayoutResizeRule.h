// What a resize of the board window does to the black backdrop: minimising the board drops
// the backdrop, restoring it brings the backdrop back.
#pragma once

#include "form/Form.h"

namespace vek {

class LayoutResizeRule {
public:
    // `blackBox` is the setup window's `chkBlack`; setting it acts as the operator's click.
    // Ignored while starting up and for a layout chosen by hand.
    void OnResize(bool startingUp, bool manualLayout, WindowState state, Element blackBox);

    // The box's value kept while the board is minimised; 0 when nothing is kept.
    int Remembered() const { return remembered_; }

private:
    int remembered_ = 0;
};

}  // namespace vek
