// The toast message window `frmToastMessage`: a message for the operator that needs no answer,
// shown after a second on top of everything and gone by itself, by a click or by Enter.
#pragma once

#include <string>
#include <string_view>

#include "form/Form.h"
#include "form/FormDefinition.h"

namespace vek {

inline constexpr int kToastDelayMs = 1000;
inline constexpr int kToastAutoHideMs = 10000;

// The window as form data.
FormDef ToastLayout();

// The scoreboard's one message window. Its timers run on `services.scheduler`.
class ToastWindow {
public:
    // Screen size in twips; `applicationTitle` is the title of a toast given none.
    ToastWindow(std::string applicationTitle, int screenWidth, int screenHeight,
                FormServices services);

    // Arms the window and returns at once: it shows after `kToastDelayMs`, and when `autoHide`
    // is set it hides `intervalMs` (0: `kToastAutoHideMs`) after this call. A toast already
    // armed or shown takes the new text and title and its timers start again.
    void ShowToast(std::string_view message, bool autoHide, int intervalMs, std::string_view title);

    bool Visible() const { return form_.Visible(); }
    std::string_view Message() const;

    Form& Window() { return form_; }
    const Form& Window() const { return form_; }

private:
    void OnActivate();
    void Dismiss();

    std::string applicationTitle_;
    Form form_;
};

}  // namespace vek
