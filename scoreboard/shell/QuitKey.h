// The quit key of the scoreboard's sheet windows and of `frmRepeater_LoRez`: typing x ends
// the program.
#pragma once

#include <functional>

#include "form/Form.h"

namespace vek {

// Gives `window` key preview and its keyboard rule: a typed "x" or "X" runs `quit`; every
// other typed character is discarded before it reaches an element, and so is every key
// release.
void InstallQuitKey(Form& window, std::function<void()> quit);

}  // namespace vek
