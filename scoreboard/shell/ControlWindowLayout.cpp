// `frmScoreboard` as data: one "Controls" frame, white on black, holding every control.
#include "scoreboard/shell/ControlWindow.h"

namespace vek {
namespace {

// The first row of controls: the two buttons stand at it, 375 tall, while `lblStripID` (60 lower,
// 255 tall) and `cboStripNum` (30 lower, 315 tall) are pushed down so that they fall within the
// buttons' span, from 255 to 630.
constexpr int kRowTop = 255;
// The second row: `chkBlackBackground` stands at it, from 720 to 1020, and `cmdQuit` starts 30
// higher, so that its 345 height ends at 1035, still inside the frame's 1125.
constexpr int kSecondRowTop = 720;

}  // namespace

// The window starts hidden and is shown by `ControlWindow::Show`. `topMost` matches the
// `SetTopMost(true)` that `Show` repeats on every activation. `keyPreview` lets the window see
// keys first, though `ControlWindow` registers no key handler. The fixed border and the missing
// maximise button keep the window at 6750 by 1185.
FormDef ControlWindowLayout() {
    // The frame sits 60 in from the left and is 6630 wide, leaving 60 on each side of the 6750
    // window. Its children are placed inside the frame. `cboStripNum` starts with the text "1",
    // which is also the first entry that `FillStripList` selects.
    return FormDef{.name = "frmScoreboard",
                   .caption = std::string(kControlWindowCaption),
                   .width = 6750,
                   .height = 1185,
                   .back = kBlack,
                   .border = BorderStyle::Fixed,
                   .visible = false,
                   .topMost = true,
                   .keyPreview = true,
                   .maxButton = false,
                   .elements = {
                       {.name = "fraControls",
                        .kind = ElementKind::Frame,
                        .left = 60,
                        .top = 0,
                        .width = 6630,
                        .height = 1125,
                        .caption = "Controls",
                        .fore = kWhite,
                        .back = kBlack,
                        .children =
                            {
                                {.name = "cmdLoad",
                                 .kind = ElementKind::Button,
                                 .left = 120,
                                 .top = kRowTop,
                                 .width = 1455,
                                 .height = 375,
                                 .caption = "Load Saved File"},
                                {.name = "cmdNetConnect",
                                 .kind = ElementKind::Button,
                                 .left = 1680,
                                 .top = kRowTop,
                                 .width = 2175,
                                 .height = 375,
                                 .caption = std::string(kConnectCaption)},
                                {.name = "lblStripID",
                                 .kind = ElementKind::Label,
                                 .left = 3960,
                                 .top = kRowTop + 60,
                                 .width = 1095,
                                 .height = 255,
                                 .caption = "Strip Number",
                                 .fore = kWhite,
                                 .back = kBlack,
                                 .align = Alignment::Right},
                                {.name = "cboStripNum",
                                 .kind = ElementKind::ComboBox,
                                 .left = 5160,
                                 .top = kRowTop + 30,
                                 .width = 1335,
                                 .height = 315,
                                 .caption = "1"},
                                {.name = "chkBlackBackground",
                                 .kind = ElementKind::CheckBox,
                                 .left = 120,
                                 .top = kSecondRowTop,
                                 .width = 2295,
                                 .height = 300,
                                 .caption = "Use Black Background",
                                 .fore = kWhite,
                                 .back = kBlack},
                                {.name = "cmdQuit",
                                 .kind = ElementKind::Button,
                                 .left = 5160,
                                 .top = kSecondRowTop - 30,
                                 .width = 1335,
                                 .height = 345,
                                 .caption = "Quit"},
                            }},
                   }};
}

}  // namespace vek
