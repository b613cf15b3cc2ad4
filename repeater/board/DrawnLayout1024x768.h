// The board layout as drawn, for a 1024 x 768 screen: the design the other nine layouts are
// derived from (repeater/board/LayoutTable.h). The board logic finds its elements by name and
// never depends on the layout.
#pragma once

#include "form/FormDefinition.h"

namespace vek {

// `RepeatVek1024x768`: the board drawn for a 1024 x 768 screen.
FormDef DrawnLayout1024x768();

}  // namespace vek
