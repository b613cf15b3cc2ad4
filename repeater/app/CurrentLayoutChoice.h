// Which layout becomes `CurrentLayout`, whether the operator chose it by hand, and where and
// how large the board is drawn.
#pragma once

#include "form/Form.h"
#include "repeater/app/RepeaterPlatform.h"
#include "repeater/board/LayoutForScreen.h"
#include "repeater/board/LayoutTable.h"

namespace vek {

struct LayoutDecision {
    const LayoutTableEntry* layout = nullptr;  // one of the ten, never null
    bool manualLayout = false;                 // `ManualLayout`
    BoardPlacement placement;
};

// With Shift held, `ManualRez` is offered first and its size decides; its "Automatic" keeps
// `measured` but still counts as a choice by hand. A board chosen by hand runs at its own size
// as an ordinary window; otherwise a screen larger than the layout gets the board scaled up.
LayoutDecision ChooseCurrentLayout(ScreenSize measured, const TwipsRect& workArea, bool shiftHeld,
                                   ManualLayoutPicker& picker, FormServices services = {});

}  // namespace vek
