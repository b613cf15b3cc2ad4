// Windows defined as data: one table of element definitions per window.
//
//   const FormDef kToast{
//       .name = "frmToastMessage", .caption = "Message", .width = 4125, .height = 1485,
//       .back = 0xC0C0FF,
//       .elements = {
//           {.name = "lblMessage", .kind = ElementKind::Label, .width = 4125, .height = 1485,
//            .font = {"Arial", 14.25, true}, .align = Alignment::Centre, .transparent = true,
//            .wordWrap = true},
//           {.name = "tmrDelay", .kind = ElementKind::Timer, .enabled = false,
//            .interval = 1000},
//       }};
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "form/FormTypes.h"

namespace vek {

// Fields follow the order a designated initialiser must use. Places and sizes are in twips,
// relative to the containing frame for the children of a frame.
struct ElementDef {
    std::string name{};
    ElementKind kind = ElementKind::Label;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::string caption{};  // caption, or the text of a text or combo box
    // Unset colours take the kind's usual look: black text, button-face or white backgrounds,
    // black borders and fills.
    std::optional<Colour> fore{};
    std::optional<Colour> back{};
    std::optional<Colour> border{};
    std::optional<Colour> fill{};
    Font font{};
    Alignment align = Alignment::Left;
    bool transparent = false;
    bool visible = true;
    bool enabled = true;  // for a timer: whether it runs
    bool locked = false;
    std::string toolTip{};
    ShapeKind shape = ShapeKind::Rectangle;
    int borderWidth = 1;             // pixels at scale 1
    std::optional<bool> bordered{};  // unset: shapes, lines, boxes and frames have a border
    std::optional<bool> filled{};    // unset: a shape is filled when `fill` is given
    std::string picture{};           // asset name of a built-in picture
    bool stretch = false;
    bool wordWrap = false;
    // A label or text box whose text would overflow is drawn smaller, down to about 60% of its
    // font; below that a label's text goes onto two lines when it has room for them, and is
    // otherwise cut with an ellipsis, as a locked text box's is (names, countries and clubs of
    // any length).
    bool shrinkToFit = false;
    bool isDefault = false;  // the button Enter presses
    std::vector<std::string> items{};
    int listIndex = -1;
    bool sorted = false;
    ComboStyle comboStyle = ComboStyle::Editable;
    int value = 0;
    int min = 0;
    int max = 10;
    // Sliders and scroll bars: the step of an arrow and of a click beside the thumb.
    int smallChange = 1;
    int largeChange = 10;
    int interval = 0;  // timer, milliseconds
    int x2 = 0;        // line end; the line starts at left, top
    int y2 = 0;
    // Arrays: `index` alone makes one member; `count` members from `index` (or 0) are placed
    // `dx`, `dy` apart and take their captions from `captions` where it has one.
    int index = -1;
    int count = 0;
    int dx = 0;
    int dy = 0;
    std::vector<std::string> captions{};
    std::vector<ElementDef> children{};  // elements inside a frame
};

struct FormDef {
    std::string name{};
    std::string caption{};
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    Colour back = kButtonFace;
    BorderStyle border = BorderStyle::Fixed;
    bool visible = false;
    bool topMost = false;
    bool takesInput = true;
    bool keyPreview = false;  // the window sees keys before its elements
    bool controlBox = true;
    bool minButton = true;
    bool maxButton = true;
    bool movable = true;
    bool showInTaskbar = true;
    std::vector<ElementDef> elements{};
};

}  // namespace vek
