// The team windows as data. The layout is drawn once in the large-screen window's twips and
// scaled down for the low-resolution window, which has no live box: its buttons take the
// box's corner.
#include "scoreboard/team/TeamLayouts.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "form/NameKey.h"
#include "scoreboard/shell/LiveBoxLayout.h"
#include "scoreboard/shell/SheetLayoutParts.h"

namespace vek {
namespace {

using namespace TeamColours;

// Window size in the large-screen window's twips.
constexpr int kWidth = 20205;
constexpr int kHeight = 10485;
// The low-resolution window is the same layout at this scale.
constexpr double kLoRezScale = 0.55;
// No font is drawn smaller than the toolkit's usual dialog font.
constexpr double kSmallestFont = 8.25;

// The two team frames: team A at the left at first, team B at the right.
constexpr int kFrameTop = 60;
constexpr int kFrameWidth = 6600;
constexpr int kFrameHeight = 7500;
constexpr int kFrameALeft = 120;
constexpr int kFrameBLeft = kWidth - 120 - kFrameWidth;

// Inside a team frame: the score, then the name rows, `kRowPitch` apart, the reserve a little
// further down, then the fencer on the strip and the one up next.
constexpr int kNameTop = 3060;
constexpr int kRowPitch = 720;
constexpr int kReserveGap = 180;
constexpr int kRowHeight = 600;

// The middle column between the frames: the round, the pairing and the relay order.
constexpr int kMiddleLeft = kFrameALeft + kFrameWidth + 120;
constexpr int kMiddleWidth = kFrameBLeft - 120 - kMiddleLeft;

// The bottom band under the frames.
constexpr int kBandTop = kFrameTop + kFrameHeight + 120;

struct Side {
    char letter;                       // 'A' or 'B'
    int left;                          // frame left
    Colour score;                      // colour of the score
    std::vector<std::string> numbers;  // fencer numbers beside the three rows
};

// Places and fonts of one window: the large-screen layout times `scale`.
struct Draw {
    double scale = 1.0;

    int operator()(int twips) const { return static_cast<int>(std::lround(twips * scale)); }

    Font Arial(double size, bool bold = false) const {
        return vek::Arial(std::max(kSmallestFont, size * scale), bold);
    }

    ElementDef Label(std::string name, std::string caption, int left, int top, int width,
                     int height, const Font& font, Alignment align = Alignment::Left) const {
        return SheetLabel(std::move(name), std::move(caption), (*this)(left), (*this)(top),
                          (*this)(width), (*this)(height), font, kWhite, align);
    }

    // A locked white box for a name, a score or a fencer on the strip.
    ElementDef Box(std::string name, int left, int top, int width, int height, const Font& font,
                   Alignment align = Alignment::Left, std::string caption = {},
                   Colour fore = kBlack) const {
        return {.name = std::move(name),
                .kind = ElementKind::TextBox,
                .left = (*this)(left),
                .top = (*this)(top),
                .width = (*this)(width),
                .height = (*this)(height),
                .caption = std::move(caption),
                .fore = fore,
                .back = kBoxes,
                .font = font,
                .align = align,
                .locked = true};
    }

    // A locked white box for a fencer's name, drawn smaller to fit.
    ElementDef NameBox(std::string name, int left, int top, int width, int height, const Font& font,
                       Alignment align = Alignment::Left) const {
        ElementDef box = Box(std::move(name), left, top, width, height, font, align);
        box.shrinkToFit = true;
        return box;
    }

    ElementDef Button(std::string name, std::string caption, int left, int top) const {
        return SheetWindowButton(std::move(name), std::move(caption), (*this)(left), (*this)(top),
                                 (*this)(3300), (*this)(900), Arial(15.75));
    }
};

// One team frame with its score, names, the fencer on the strip and the one up next.
ElementDef TeamFrame(const Draw& d, const Side& side) {
    const std::string x(1, side.letter);
    std::vector<ElementDef> inside;
    inside.push_back(d.Label("lblTeam" + x, "Team " + x, 240, 300, 6120, 700, d.Arial(26, true),
                             Alignment::Centre));
    inside.push_back(d.Box("txtTeamScore" + x, 1500, 1020, 3600, 1860, d.Arial(80, true),
                           Alignment::Centre, "0", side.score));

    ElementDef numbers = d.Label("lblNum" + x, "", 240, kNameTop, 540, kRowHeight,
                                 d.Arial(20, true), Alignment::Centre);
    numbers.index = 0;
    numbers.count = static_cast<int>(side.numbers.size());
    numbers.dy = d(kRowPitch);
    numbers.captions = side.numbers;
    inside.push_back(std::move(numbers));

    const Font names = d.Arial(18);
    ElementDef team = d.NameBox("Name" + x, 840, kNameTop, 5520, kRowHeight, names);
    team.index = 0;
    team.count = kTeamNameRows - 1;
    team.dy = d(kRowPitch);
    inside.push_back(std::move(team));
    const int reserveTop = kNameTop + (kTeamNameRows - 1) * kRowPitch + kReserveGap;
    inside.push_back(d.Label("lblReserve" + x, "Res.", 120, reserveTop + 60, 700, kRowHeight,
                             d.Arial(12, true), Alignment::Centre));
    ElementDef reserve = d.NameBox("Name" + x, 840, reserveTop, 5520, kRowHeight, names);
    reserve.index = kTeamNameRows - 1;
    inside.push_back(std::move(reserve));

    const int upTop = reserveTop + kRowHeight + 120;
    inside.push_back(d.NameBox("txtTeam" + x + "Up", 240, upTop, 6120, 660, d.Arial(20, true),
                               Alignment::Centre));
    const int nextTop = upTop + 660 + 90;
    inside.push_back(d.Label("lblNextTitle" + x, "Up next:", 240, nextTop + 30, 1740, 500,
                             d.Arial(15.75, true)));
    inside.push_back(d.NameBox("txtTeam" + x + "Next", 1980, nextTop, 4380, 560, d.Arial(15.75)));

    return {.name = "fraTeam" + x,
            .kind = ElementKind::Frame,
            .left = d(side.left),
            .top = d(kFrameTop),
            .width = d(kFrameWidth),
            .height = d(kFrameHeight),
            .caption = "Team " + x,
            .fore = kWhite,
            .back = kFrame,
            .font = d.Arial(12, true),
            .children = std::move(inside)};
}

// The round in progress, its pairing and the relay order, between the frames.
void AddMiddle(const Draw& d, std::vector<ElementDef>& out) {
    out.push_back(d.Label("Label1", "Team Round", kMiddleLeft, 180, kMiddleWidth, 760,
                          d.Arial(28, true), Alignment::Centre));
    ElementDef round = d.Label("lblRound", "1", kMiddleLeft + (kMiddleWidth - 2925) / 2, 960, 2925,
                               1740, d.Arial(84, true), Alignment::Centre);
    round.fore = kRound;
    round.back = kBoxes;
    round.transparent = false;
    out.push_back(std::move(round));
    ElementDef pair = d.Label("lblRoundPair", "  vs  ", kMiddleLeft + (kMiddleWidth - 4200) / 2,
                              2880, 4200, 900, d.Arial(33, true), Alignment::Centre);
    pair.fore = kRound;
    pair.back = kBoxes;
    pair.transparent = false;
    pair.bordered = true;
    out.push_back(std::move(pair));

    const int listTop = 3960;
    out.push_back(d.Label("lblOrderTitle", "Relay order:", kMiddleLeft, listTop + 60, 2820, 560,
                          d.Arial(15.75, true), Alignment::Right));
    out.push_back({.name = "lstOrderTeamBouts",
                   .kind = ElementKind::List,
                   .left = d(kMiddleLeft + 3000),
                   .top = d(listTop),
                   .width = d(2000),
                   .height = d(kFrameTop + kFrameHeight - listTop),
                   .font = d.Arial(15.75, true)});
}

// Strip, start time, referee and format in the bottom band, the buttons at its right end
// (beside the live box, or in its corner where there is none).
void AddBand(const Draw& d, bool liveBox, std::vector<ElementDef>& out) {
    const Font title = d.Arial(20, true);
    const Font value = d.Arial(20);
    const int row = 840;
    const int first = kBandTop + 120;
    out.push_back(d.Label("lblStripTitle", "Strip", 240, first, 1260, 600, title));
    out.push_back(d.Label("lblStripNum", "", 1560, first, 2460, 600, title));
    ElementDef timeTitle =
        d.Label("lblStartTimeTitle", "Time:", 240, first + row, 1260, 600, title);
    timeTitle.visible = false;
    out.push_back(std::move(timeTitle));
    out.push_back(d.Label("lblStartTime", "", 1560, first + row, 2460, 600, value));
    ElementDef refTitle =
        d.Label("lblRefNameTitle", "Referee:", 240, first + 2 * row, 1860, 600, title);
    refTitle.visible = false;
    out.push_back(std::move(refTitle));
    out.push_back(d.Label("lblRefName", "", 2160, first + 2 * row, 7560, 600, value));

    out.push_back(d.Label("lblFormatTitle", "Team Format:", 4200, first, 2940, 600, title));
    ElementDef format = d.Label("lblTeamFormat", "Relay", 7200, first, 2640, 600, title);
    format.fore = 0xFFFF00;
    out.push_back(std::move(format));
    ElementDef all9 = d.Label("lblAll9", "Fence All 9", 7200, first + row, 2640, 600, title);
    all9.fore = 0xFFFF00;
    all9.visible = false;
    out.push_back(std::move(all9));

    const int buttons = liveBox ? kTeamLiveBoxPlace.left - 120 - 3300 : kFrameBLeft + 3300;
    out.push_back(d.Button("cmdShowControls", "Show Controls", buttons, first + 240));
    out.push_back(d.Button("cmdDone", "Done", buttons, first + 240 + 1140));
}

FormDef Build(std::string_view name, bool large) {
    const Draw d{.scale = large ? 1.0 : kLoRezScale};
    FormDef window = SheetWindowDef(name, kTeamWindowCaption, d(kWidth), d(kHeight), kWindowBack);
    auto& e = window.elements;
    e.push_back(TeamFrame(d, {'A', kFrameALeft, kScoreA, {"1", "2", "3"}}));
    e.push_back(TeamFrame(d, {'B', kFrameBLeft, kScoreB, {"4", "5", "6"}}));
    AddMiddle(d, e);
    AddBand(d, large, e);
    if (large) {
        e.push_back(LiveBoxFrame(kTeamLiveBoxPlace.left, kTeamLiveBoxPlace.top,
                                 kTeamLiveBoxPlace.width, kTeamLiveBoxPlace.height));
    }
    return window;
}

}  // namespace

bool IsTeamWindow(std::string_view name) {
    return SameName(name, TeamWindows::kLoRez) || SameName(name, TeamWindows::kLarge);
}

bool IsLowResolutionTeamWindow(std::string_view name) {
    return SameName(name, TeamWindows::kLoRez);
}

FormDef TeamWindowLayout(std::string_view name) {
    if (SameName(name, TeamWindows::kLoRez)) return Build(TeamWindows::kLoRez, false);
    if (SameName(name, TeamWindows::kLarge)) return Build(TeamWindows::kLarge, true);
    return {};
}

}  // namespace vek
