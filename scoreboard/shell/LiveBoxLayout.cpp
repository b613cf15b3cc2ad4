// The live bout box and `frmRepeater_LoRez` as form data.
#include "scoreboard/shell/LiveBoxLayout.h"

#include <algorithm>
#include <string>
#include <vector>

#include "boutview/BoutElements.h"

namespace vek {
namespace {

using namespace LiveBoxColours;

// Places inside `fraBox`, in twips. The box is small: lamps in a band at the top with the
// names over them, scores in their card frames at both ends of the lower band and the clock
// with the non-combativity mark between them.
constexpr int kLampTop = 300;
constexpr int kLampHeight = 1035;
constexpr int kLampWidth = 2250;
constexpr int kLeftLamp = 210;
constexpr int kRightLamp = 2580;
constexpr int kCardTop = 1500;
constexpr int kCardWidth = 1290;
constexpr int kCardHeight = 1035;

ElementDef Lamp(const char* name, int left, std::string_view picture) {
    return {.name = name,
            .kind = ElementKind::Picture,
            .left = left,
            .top = kLampTop,
            .width = kLampWidth,
            .height = kLampHeight,
            .picture = std::string(picture),
            .stretch = true};
}

ElementDef Bar(const char* name, int left, int top, int width, int height, Colour fill) {
    return {.name = name,
            .kind = ElementKind::Shape,
            .left = left,
            .top = top,
            .width = width,
            .height = height,
            .fill = fill,
            .bordered = false};
}

// A name over its lamp, as large as the lamp lets it be: a little wider than the lamp (the
// fitted text keeps clear of the label's sides), its line across the middle of the lamp's part
// above the side marks in its lower corners, and room there for two smaller lines of a long
// name.
ElementDef Name(const char* name, int lampLeft) {
    return {.name = name,
            .kind = ElementKind::Label,
            .left = lampLeft - 30,
            .top = kLampTop + 195,
            .width = kLampWidth + 60,
            .height = 495,
            .fore = kDesignName,
            .font = {"Arial", 15.75, true},
            .align = Alignment::Centre,
            .transparent = true,
            .shrinkToFit = true};
}

ElementDef Card(const char* name, int left) {
    return {.name = name,
            .kind = ElementKind::Shape,
            .left = left,
            .top = kCardTop,
            .width = kCardWidth,
            .height = kCardHeight,
            .border = kOff,
            .borderWidth = 4};
}

ElementDef Score(const char* name, int cardLeft, Colour fore, const char* tip) {
    return {.name = name,
            .kind = ElementKind::Label,
            .left = cardLeft + 90,
            .top = kCardTop + 90,
            .width = kCardWidth - 180,
            .height = kCardHeight - 180,
            .caption = "0",
            .fore = fore,
            .back = kBlack,
            .font = {"Arial", 36, true},
            .align = Alignment::Centre,
            .toolTip = tip};
}

ElementDef MatchCounter(const char* name, int left) {
    return {.name = name,
            .kind = ElementKind::Label,
            .left = left,
            .top = kCardTop + 60,
            .width = 300,
            .height = 285,
            .caption = "0",
            .fore = kWhite,
            .font = {"Arial", 9.75, true},
            .align = Alignment::Centre,
            .transparent = true,
            .visible = false};
}

ElementDef ClockLabel(const char* name, int left, int width, const char* caption, Alignment align) {
    return {.name = name,
            .kind = ElementKind::Label,
            .left = left,
            .top = kCardTop + 60,
            .width = width,
            .height = 675,
            .caption = caption,
            .fore = kWhite,
            .font = {"Arial", 27.75, true},
            .align = align,
            .transparent = true};
}

ElementDef Priority(const char* name, int left) {
    return {.name = name,
            .kind = ElementKind::Label,
            .left = left,
            .top = kCardTop + 810,
            .width = 1035,
            .height = 255,
            .caption = "Priority",
            .fore = kOff,
            .font = {"Arial", 8.25, true},
            .align = Alignment::Centre,
            .transparent = true};
}

// Lays a child of the box out across a box of `width` x `height` instead of the design's
// size. Edges are mapped, not sizes, so that elements that meet still meet; the design's
// size maps every place onto itself.
void Stretch(ElementDef& e, int width, int height) {
    const auto x = [width](int twips) { return twips * width / kLiveBoxWidth; };
    const auto y = [height](int twips) { return twips * height / kLiveBoxHeight; };
    e.width = x(e.left + e.width) - x(e.left);
    e.height = y(e.top + e.height) - y(e.top);
    e.left = x(e.left);
    e.top = y(e.top);
    const double fontScale = std::min(static_cast<double>(width) / kLiveBoxWidth,
                                      static_cast<double>(height) / kLiveBoxHeight);
    e.font.size *= fontScale;
}

}  // namespace

ElementDef LiveBoxFrame(int left, int top, int width, int height) {
    constexpr int kRightCard = kLiveBoxWidth - 90 - kCardWidth;
    // Later elements are drawn over earlier ones: lamps before the names over them, cards
    // and the non-combativity mark before the texts inside them.
    std::vector<ElementDef> children{
        Bar(BoutElement::shpLeftSBC, 90, kLampTop, 90, kLampHeight, kOff),
        Lamp(BoutElement::imgTouchLeft, kLeftLamp, LiveBoxAssets::kUnlitLeft),
        Lamp(BoutElement::imgTouchRight, kRightLamp, LiveBoxAssets::kUnlitRight),
        Bar(BoutElement::shpRightSBC, kLiveBoxWidth - 180, kLampTop, 90, kLampHeight, kOff),
        Bar(BoutElement::shpLeft_Blocking, kLeftLamp, kLampTop + kLampHeight + 45, kLampWidth, 60,
            kBlockingOff),
        Bar(BoutElement::shpRight_Blocking, kRightLamp, kLampTop + kLampHeight + 45, kLampWidth, 60,
            kBlockingOff),
        Name(BoutElement::lblLeftName, kLeftLamp),
        Name(BoutElement::lblRightName, kRightLamp),
        Card(BoutElement::shpCard_Left, 90),
        Card(BoutElement::shpCard_Right, kRightCard),
        Score(BoutElement::lblScore_Left, 90, kRed, "Left Score"),
        Score(BoutElement::lblScore_Right, kRightCard, kGreen, "Right Score"),
        MatchCounter(BoutElement::lblMatchLeft, 120),
        MatchCounter(BoutElement::lblMatchRight, kLiveBoxWidth - 120 - 300),
        {.name = BoutElement::shpNonCombat,
         .kind = ElementKind::Shape,
         .left = 1500,
         .top = kCardTop + 30,
         .width = 2040,
         .height = 735,
         .border = kOff,
         .shape = ShapeKind::RoundedRectangle,
         .borderWidth = 3},
        ClockLabel(BoutElement::lblMins, 1560, 840, "3", Alignment::Right),
        ClockLabel(BoutElement::lblColon, 2400, 240, ":", Alignment::Centre),
        ClockLabel(BoutElement::lblSecs, 2640, 840, "00", Alignment::Left),
        Priority(BoutElement::lblPriority_Left, 1440),
        Priority(BoutElement::lblPriority_Right, kLiveBoxWidth - 1440 - 1035),
        {.name = BoutElement::lblScoringDisarmed,
         .kind = ElementKind::Label,
         .left = 90,
         .top = kCardTop + kCardHeight + 90,
         .width = kLiveBoxWidth - 180,
         .height = 300,
         .caption = "Scoring Disarmed",
         .fore = kYellow,
         .font = {"Arial", 9.75, true},
         .align = Alignment::Centre,
         .transparent = true,
         .visible = false},
    };
    if (width != kLiveBoxWidth || height != kLiveBoxHeight) {
        for (ElementDef& child : children) Stretch(child, width, height);
    }
    return {.name = LiveBoxElement::fraBox,
            .kind = ElementKind::Frame,
            .left = left,
            .top = top,
            .width = width,
            .height = height,
            .caption = std::string(kLiveBoxCaption),
            .fore = kWhite,
            .back = kBlack,
            .font = {"Arial", 8.25, true},
            .children = std::move(children)};
}

FormDef LoRezLiveBoxLayout() {
    // The inside of the window: the box with a narrow margin.
    return {.name = "frmRepeater_LoRez",
            .caption = "Scoreboard",
            .width = kLoRezBoxLeft * 2 + kLiveBoxWidth,
            .height = kLoRezBoxTop + kLiveBoxHeight + kLoRezBoxLeft,
            .back = kBlack,
            .border = BorderStyle::Fixed,
            .keyPreview = true,
            .maxButton = false,
            .elements = {LiveBoxFrame(kLoRezBoxLeft, kLoRezBoxTop)}};
}

}  // namespace vek
