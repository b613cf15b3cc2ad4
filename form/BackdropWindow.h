// The backdrop window `frmBackground` that both programs lay behind their own windows.
#pragma once

#include <string>
#include <utility>

#include "form/FormDefinition.h"

namespace vek {

// Black and borderless, taking no input, without title-bar buttons or a taskbar entry, not
// movable. Each program gives it its size and elements.
inline FormDef BackdropWindowDef(std::string caption = {}) {
    return {.name = "frmBackground",
            .caption = std::move(caption),
            .back = kBlack,
            .border = BorderStyle::None,
            .takesInput = false,
            .controlBox = false,
            .minButton = false,
            .maxButton = false,
            .movable = false,
            .showInTaskbar = false};
}

}  // namespace vek
