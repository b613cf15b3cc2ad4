// `frmBackground`, the scoreboard's black backdrop behind the sheet windows, switched by the
// control window's "Use Black Background".
#pragma once

#include "form/Form.h"
#include "form/FormDefinition.h"
#include "scoreboard/shell/LowResolution.h"

namespace vek {

// Caption " ", black, borderless, taking no input, without a taskbar entry, not movable.
FormDef BlackBackgroundLayout();

class BlackBackground {
public:
    // Loading covers the whole screen from its top left corner and sends the window to the
    // back, behind every window already shown.
    BlackBackground(const ScreenMeasures& screen, FormServices services = {});

    // The box checked: shown and sent to the back, so that it never covers a sheet window;
    // unchecked: hidden.
    void Apply(bool checked);

    Form& Window() { return form_; }
    const Form& Window() const { return form_; }

private:
    Form form_;
};

}  // namespace vek
