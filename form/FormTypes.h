// The plain values of the form model: colours, fonts, element kinds, properties and events.
#pragma once

#include <cstdint>
#include <string>

namespace vek {

// 24-bit RGB written 0xRRGGBB.
using Colour = std::uint32_t;

inline constexpr Colour kBlack = 0x000000;
inline constexpr Colour kWhite = 0xFFFFFF;
inline constexpr Colour kButtonFace = 0xF0F0F0;

struct Font {
    std::string name = "MS Sans Serif";
    double size = 8.25;  // points
    bool bold = false;
    bool italic = false;
    friend bool operator==(const Font&, const Font&) = default;
};

enum class ElementKind : std::uint8_t {
    Label,
    Shape,
    Picture,
    PictureButton,
    Button,
    CheckBox,
    OptionButton,
    Frame,
    TextBox,
    List,
    ComboBox,
    Slider,
    ScrollBar,
    Line,
    Timer,
};

enum class ShapeKind : std::uint8_t { Rectangle, RoundedRectangle, Circle };
enum class Alignment : std::uint8_t { Left, Right, Centre };
// An editable combo box takes typed text; a drop-down list only offers its items.
enum class ComboStyle : std::uint8_t { Editable, DropDownList };
enum class BorderStyle : std::uint8_t { None, Fixed, Sizable };
// FullScreen: the window covers the whole screen above the desktop's panels, its content at
// its own size in the middle.
enum class WindowState : std::uint8_t { Normal, Minimised, Maximised, FullScreen };
enum class ZOrderRequest : std::uint8_t { None, BringToFront, SendToBack };

// What a change notification names. The element properties first, then those of the window.
enum class Property : std::uint8_t {
    Caption,
    ForeColour,
    BackColour,
    BorderColour,
    FillColour,
    Transparent,
    Visible,
    Picture,
    Left,
    Top,
    Width,
    Height,
    LineEnd,  // x2, y2 of a line
    Enabled,
    Locked,
    Font,
    Alignment,
    ToolTip,
    BorderWidth,
    Shape,
    Filled,
    Stretch,
    List,  // items added, removed or cleared
    ListIndex,
    Value,
    Range,  // min, max or the steps
    Interval,
    ZOrder,  // a bring-to-front or send-to-back request, carried out by the renderer
    // Window only.
    WindowState,
    TopMost,
    BorderStyle,
    Focus,  // the element holding the keyboard focus
};

enum class Event : std::uint8_t {
    Click,
    Change,
    MouseDown,
    KeyDown,
    KeyPress,
    KeyUp,
    GotFocus,
    LostFocus,
    Activate,
    Close,
    Resize,
    Timer,
};

inline constexpr int kLeftButton = 1;
inline constexpr int kRightButton = 2;
inline constexpr int kMiddleButton = 4;

// What a handler receives; handlers may write `key` (0 swallows it) and `cancel` (Close).
struct EventArgs {
    int index = -1;  // the array index of the element, -1 outside arrays
    int button = 0;  // MouseDown: kLeftButton, kRightButton or kMiddleButton
    int key = 0;     // KeyDown/KeyUp: key code; KeyPress: character code (13 is Enter)
    bool cancel = false;
    bool typed = false;  // Change: the text came from the keyboard, and may be half typed
};

// Element id of a change that concerns the window itself.
inline constexpr int kWindow = -1;

struct Change {
    int element = kWindow;
    Property property = Property::Caption;
    friend bool operator==(const Change&, const Change&) = default;
};

}  // namespace vek
