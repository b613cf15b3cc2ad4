// The repeater board's layout windows as form data; the board logic finds its elements by
// name and never depends on the layout.
#pragma once

#include "form/FormDefinition.h"

namespace vek {

// `RepeatVek1024x768`: the board drawn for a 1024 x 768 screen.
FormDef RepeaterLayout1024x768();

}  // namespace vek
