// The rest-period window `frmRestPeriod`: the countdown between periods, laid over the host
// window and following it when it moves.
#pragma once

#include <cstdint>
#include <string_view>

#include "form/Form.h"
#include "form/FormDefinition.h"

namespace vek {

enum class RestPeriodVariant : std::uint8_t { Repeater, Scoreboard };

// The window as form data for each program.
FormDef RestPeriodLayout(RestPeriodVariant variant);

// The window cannot be operated in either program: key-down, key-up and key-press reach no
// element.
void SwallowEveryKey(Form& window);

// The repeater's rest window: topmost, first placed in the centre of the screen, re-centred on
// its host (`CurrentLayout`) every 250 ms while visible. It swallows every key.
class RestPeriodWindow {
public:
    // Screen size in twips. `services.scheduler` drives `tmrMoved`.
    RestPeriodWindow(const Form& host, int screenWidth, int screenHeight, FormServices services);

    void Show();
    void Hide();
    bool Visible() const { return form_.Visible(); }
    // The text of `lblSecondsGoneBy`.
    void SetText(std::string_view text);
    std::string_view Text() const;

    Form& Window() { return form_; }
    const Form& Window() const { return form_; }

private:
    void OnMovedTick();

    const Form& host_;
    Form form_;
};

}  // namespace vek
