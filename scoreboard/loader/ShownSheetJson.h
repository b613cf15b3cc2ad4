// A sheet window as the scoreboard would show it, as one JSON document: what
// `VekScoreboard --shown-sheet` prints, and what the tests compare.
#pragma once

#include <string>

#include "form/Form.h"

namespace vek {

// "window" (its name; null for no window) and "elements", keyed by the element's name with its
// index in parentheses for a member of an array ("Pl(3)"), in the window's order, each with
// "text" (caption or text), "visible" and "enabled" (its own, whatever the frames around it),
// "back" and "fore" ("#RRGGBB"), and for lists and combo boxes "items" and "selected" (-1:
// none). Timers and the live box (`fraBox` and everything in it) are left out.
std::string ShownSheetJson(const Form* window, int indent = 2);

}  // namespace vek
