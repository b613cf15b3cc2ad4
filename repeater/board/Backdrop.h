// `frmBackground`: the black backdrop laid over the desktop behind the board, with the
// start-up splash.
#pragma once

#include "form/Form.h"
#include "form/FormDefinition.h"
#include "repeater/board/LayoutTable.h"

namespace vek {

// Borderless, black, without a taskbar entry, taking no input; the splash pictures
// `imgSplash1` (shown during start-up) and `imgSplash2`, and the timer `tmrSendToBack`.
FormDef BackdropLayout();

class Backdrop {
public:
    static constexpr int kSendToBackMs = 5000;

    // Loading sends the window to the back; so do its activation, a click and every tick of
    // its timer, so that it always stays behind the board.
    explicit Backdrop(FormServices services = {});

    // Gives the window the work area's place and size and shows it.
    void Cover(const TwipsRect& workArea);
    // Shows `imgSplash1` at the largest size that fits the work area with its proportions
    // kept, centred.
    void ShowSplash(const TwipsRect& workArea);
    // End of start-up: both splash pictures hidden.
    void HideSplash();

    void Show() { form_.Show(); }
    void Hide() { form_.Hide(); }
    void SendToBack() { form_.SendToBack(); }

    Form& Window() { return form_; }

private:
    Form form_;
};

}  // namespace vek
