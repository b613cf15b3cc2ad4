// The pieces the layouts of the sheet windows (pool, table and team) are made of: the window
// itself, its Arial fonts, its labels and its "Done" and "Show Controls" buttons.
#pragma once

#include <string>
#include <string_view>

#include "form/FormDefinition.h"
#include "form/FormTypes.h"

namespace vek {

Font Arial(double size, bool bold = false);

// Height of a one-line label in `font`, in twips.
int LineHeight(const Font& font);

// A sheet window: fixed border, no maximise button, and key preview for the quit key.
FormDef SheetWindowDef(std::string_view name, std::string_view caption, int width, int height,
                       Colour back);

// A transparent label: its caption in `fore` over whatever lies under it.
ElementDef SheetLabel(std::string name, std::string caption, int left, int top, int width,
                      int height, const Font& font, Colour fore, Alignment align = Alignment::Left);

// How a window's texts look: black on the window's grey in the low-resolution windows, white
// on black in the large-screen ones.
struct SheetLook {
    Colour text = kBlack;

    // A one-line label, `LineHeight(font)` high.
    ElementDef Label(std::string name, std::string caption, int left, int top, int width,
                     const Font& font, Alignment align = Alignment::Left) const;
};

// A button of a sheet window ("Done", "Show Controls").
ElementDef SheetWindowButton(std::string name, std::string caption, int left, int top, int width,
                             int height, const Font& font);

}  // namespace vek
