// The ten board layouts: the 1024x768 one as drawn, the nine others derived from it by the
// geometry table below, with the telling rows placed exactly and their companions after them.
#include "repeater/board/LayoutTable.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "boutview/BoutElements.h"
#include "form/NameKey.h"
#include "repeater/board/BoardElements.h"

namespace vek {

namespace {

using G = LayoutGroup;

// Window sizes and telling rows (twips, points). The rows of 800x600, 1440x900, 1680x1050 and
// 1360x768 are drawn between their neighbours; the others are the design's own.
// clang-format off
constexpr std::array<LayoutTableEntry, 10> kLayouts{{
    // name                  screen      screen px   window twips   group      fonts
    //   lblScore_Left              font    clock  imgTouchLeft            name   lblScoringDisarmed       font
    {"RepeatVek640x480",   "640x480",   640,  480,  9570,  6240, G::Normal, 0.625,
     {{180,  4680,  1845, 1410},  72,     60,  {360, 60,  4365, 1965},  26.25, {360, 960,  9195, 855},   42}},
    {"RepeatVek800x600",   "800x600",   800,  600,  11880, 8040, G::Normal, 0.75,
     {{240,  6120,  2145, 1530},  78,     72,  {480, 60,  5325, 2865},  33,    {60,  1080, 11610, 1725}, 54}},
    {"RepeatVek1024x768",  "1024x768",  1024, 768,  15240, 11040, G::Normal, 1,
     {{300,  8580,  2745, 2010},  108,    96,  {720, 60,  6855, 3825},  42,    {120, 1890, 14970, 1725}, 72}},
    {"RepeatVek1280x1024", "1280x1024", 1280, 1024, 19110, 14430, G::Normal, 1.25,
     {{360,  10680, 3825, 3330},  159.75, 140.25, {720, 60, 8775, 5205}, 54,   {60,  2700, 18765, 2205}, 96}},
    {"RepeatVek1024x600",  "1024x600",  1024, 600,  15240, 8040,  G::Wide,   0.75,
     {{300,  6120,  2745, 1530},  84,     96,  {660, 60,  6855, 2865},  42,    {60,  1080, 14970, 1725}, 72}},
    {"RepeatVek1280x768",  "1280x768",  1280, 768,  19110, 11040, G::Wide,   1,
     {{300,  8280,  3825, 2370},  140.25, 120, {720, 120, 8775, 3825},  54,    {60,  1950, 18765, 1725}, 84}},
    {"RepeatVek1440x900",  "1440x900",  1440, 900,  21510, 12570, G::Wide,   1.125,
     {{330,  9330,  3825, 2850},  150,    132, {720, 60,  9990, 4455},  60,    {60,  2280, 21390, 1965}, 90}},
    {"RepeatVek1680x1050", "1680x1050", 1680, 1050, 25110, 14820, G::Wide,   1.25,
     {{360,  11040, 3825, 3330},  159.75, 159.75, {690, 60, 11685, 5445}, 66,  {90,  2580, 24930, 2445}, 108}},
    {"RepeatVek1360x768",  "1360x768",  1360, 768,  20310, 11100, G::Wide,   1,
     {{300,  8280,  3825, 2370},  140.25, 120, {720, 120, 9375, 3825},  54,    {60,  1950, 19950, 1725}, 84}},
    {"RepeatVek1920x1080", "1920x1080", 1920, 1080, 28665, 15270, G::Wide,   1.375,
     {{360,  11640, 3825, 3330},  159.75, 180, {660, 60, 13635, 5685},  78,    {120, 2760, 28545, 2685}, 120}},
}};
// clang-format on

constexpr int kBaseWidth = 15240;  // the 1024x768 window
constexpr int kBaseHeight = 11040;

// Whole pixels at 15 twips each, so nothing lands between two pixels.
int Twips(double twips) {
    return static_cast<int>(std::lround(twips / 15.0)) * 15;
}

// Sizes a 96-dpi display draws exactly: steps of 0.75 point.
double Points(double points) {
    return std::round(points / 0.75) * 0.75;
}

ElementDef* Find(std::vector<ElementDef>& elements, std::string_view name) {
    for (auto& e : elements) {
        if (SameName(e.name, name)) return &e;
        if (auto* child = Find(e.children, name)) return child;
    }
    return nullptr;
}

class Deriver {
public:
    Deriver(FormDef& form, const LayoutTableEntry& info)
        : form_(form),
          info_(info),
          sx_(static_cast<double>(info.width) / kBaseWidth),
          sy_(static_cast<double>(info.height) / kBaseHeight) {}

    void Run() {
        form_.name = std::string(info_.name);
        form_.width = info_.width;
        form_.height = info_.height;
        for (auto& e : form_.elements) ScaleElement(e);
        PlaceTellingRows();
        PlaceLampBand();
        PlaceScoreBand();
        PlaceClock();
        PlaceControls();
    }

private:
    void ScaleElement(ElementDef& e) const {
        // Edges, not sizes, are rounded, so elements that touch keep touching.
        const int right = Twips((e.left + e.width) * sx_);
        const int bottom = Twips((e.top + e.height) * sy_);
        e.left = Twips(e.left * sx_);
        e.top = Twips(e.top * sy_);
        e.width = right - e.left;
        e.height = bottom - e.top;
        e.font.size = Points(e.font.size * info_.fontScale);
        for (auto& child : e.children) ScaleElement(child);
    }

    ElementDef& At(std::string_view name) { return *Find(form_.elements, name); }

    void Place(std::string_view name, const TwipsRect& r) {
        ElementDef& e = At(name);
        e.left = r.left;
        e.top = r.top;
        e.width = r.width;
        e.height = r.height;
    }

    // A left-hand place and its right-hand twin, mirrored across the window's middle.
    void PlacePair(std::string_view left, std::string_view right, const TwipsRect& r) {
        Place(left, r);
        Place(right, Mirror(r));
    }

    TwipsRect Mirror(const TwipsRect& r) const {
        return {info_.width - r.left - r.width, r.top, r.width, r.height};
    }

    void PlaceTellingRows() {
        const LayoutTellingRows& t = info_.telling;
        PlacePair(BoutElement::lblScore_Left, BoutElement::lblScore_Right, t.scoreLeft);
        At(BoutElement::lblScore_Left).font.size = t.scoreFont;
        At(BoutElement::lblScore_Right).font.size = t.scoreFont;
        for (const char* clock :
             {BoutElement::lblMins, BoutElement::lblColon, BoutElement::lblSecs}) {
            At(clock).font.size = t.clockFont;
        }
        PlacePair(BoutElement::imgTouchLeft, BoutElement::imgTouchRight, t.touchLeft);
        At(BoutElement::lblLeftName).font.size = t.nameFont;
        At(BoutElement::lblRightName).font.size = t.nameFont;
        Place(BoutElement::lblScoringDisarmed, t.banner);
        At(BoutElement::lblScoringDisarmed).font.size = t.bannerFont;
    }

    // Side bars at the outer edges of the lamps, blocking bars just below them to the middle,
    // names over the upper part of the lamps and countries over the lower part.
    void PlaceLampBand() {
        const TwipsRect lamp = info_.telling.touchLeft;
        const int bar = std::min(Twips(450 * info_.fontScale), lamp.left - 120);
        const TwipsRect side{lamp.left - 60 - bar, lamp.top, bar, lamp.height};
        PlacePair(BoutElement::shpLeftSBC, BoutElement::shpRightSBC, side);
        PlacePair(BoutElement::shpLeft_Blocking, BoutElement::shpRight_Blocking,
                  {side.left, lamp.top + lamp.height + 75, info_.width / 2 - 60 - side.left,
                   Twips(255 * sy_)});
        const auto over = [&](double from, double part) {
            return TwipsRect{lamp.left, lamp.top + Twips(lamp.height * from), lamp.width,
                             Twips(lamp.height * part)};
        };
        PlacePair(BoutElement::lblLeftName, BoutElement::lblRightName, over(0.157, 0.451));
        PlacePair(BoardElement::lblLeft_Country, BoardElement::lblRight_Country,
                  over(0.557, 0.302));
    }

    // Cards frame the scores, match counters sit at their outer side, priority labels and the
    // period frame stay clear of the cards.
    void PlaceScoreBand() {
        const TwipsRect score = info_.telling.scoreLeft;
        TwipsRect card{score.left - Twips(120 * sx_), score.top + Twips(60 * sy_),
                       score.width + Twips(270 * sx_), score.height + Twips(165 * sy_)};
        card.height = std::min(card.height, info_.height - card.top);
        PlacePair(BoutElement::shpCard_Left, BoutElement::shpCard_Right, card);
        const ElementDef& match = At(BoutElement::lblMatchLeft);
        PlacePair(BoutElement::lblMatchLeft, BoutElement::lblMatchRight,
                  {score.left + 60, score.top + Twips(240 * sy_), match.width, match.height});
        const int gap = Twips(75 * sx_);
        const ElementDef& priority = At(BoutElement::lblPriority_Left);
        const int inward = std::max(priority.left, card.left + card.width + gap);
        PlacePair(BoutElement::lblPriority_Left, BoutElement::lblPriority_Right,
                  {inward, priority.top, priority.width, priority.height});
        const int weapon = At(BoardElement::cmdWeapon_Select).left;
        for (const char* frame : {BoardElement::frmFormat, BoardElement::frmTeamRound}) {
            ElementDef& f = At(frame);
            f.left = inward;
            f.width = std::min(f.width, weapon - gap - inward);
        }
    }

    // The clock and the non-combat frame around it grow with the clock font (no faster than the
    // window grows across), standing on the frame's scaled bottom edge and keeping its middle.
    void PlaceClock() {
        constexpr double kDrawnClockFont = 96;
        constexpr TwipsRect kDrawnFrame{5640, 7800, 3795, 1515};
        const double k = std::min(info_.telling.clockFont / kDrawnClockFont, sx_);
        const double middle = (kDrawnFrame.left + kDrawnFrame.width / 2.0) * sx_;
        const double bottom = (kDrawnFrame.top + kDrawnFrame.height) * sy_;
        FormDef drawn = DrawnLayout1024x768();
        for (const char* name : {BoutElement::shpNonCombat, BoutElement::lblMins,
                                 BoutElement::lblColon, BoutElement::lblSecs}) {
            const ElementDef& d = *Find(drawn.elements, name);
            const double dx = d.left - (kDrawnFrame.left + kDrawnFrame.width / 2.0);
            const double dy = d.top - (kDrawnFrame.top + kDrawnFrame.height);
            const int left = Twips(middle + dx * k);
            const int top = Twips(bottom + dy * k);
            Place(name, {left, top, Twips(middle + (dx + d.width) * k) - left,
                         Twips(bottom + (dy + d.height) * k) - top});
        }
    }

    // The operator's frame right of the weapon button, keeping clear of the right card; in
    // the 1280x768 layout the strip box and the view button leave it for the lower right.
    void PlaceControls() {
        ElementDef& sounds = At(BoardElement::frmSounds);
        const ElementDef& weapon = At(BoardElement::cmdWeapon_Select);
        const ElementDef& rightCard = At(BoutElement::shpCard_Right);
        sounds.left = weapon.left + weapon.width + 75;
        const int room = rightCard.left - Twips(60 * sx_) - sounds.left;
        if (sounds.width > room) Narrow(sounds, static_cast<double>(room) / sounds.width);
        if (info_.name == "RepeatVek1280x768") MoveStripAndViewOut(sounds);
    }

    static void Narrow(ElementDef& frame, double factor) {
        frame.width = Twips(frame.width * factor);
        for (auto& child : frame.children) {
            const int right = Twips((child.left + child.width) * factor);
            child.left = Twips(child.left * factor);
            child.width = right - child.left;
        }
    }

    void MoveStripAndViewOut(ElementDef& sounds) {
        auto& children = sounds.children;
        const auto take = [&](std::string_view name) {
            auto it = std::find_if(children.begin(), children.end(),
                                   [&](const ElementDef& e) { return e.name == name; });
            ElementDef e = *it;
            children.erase(it);
            return e;
        };
        ElementDef strip = take(BoardElement::cboStripNum);
        ElementDef view = take(BoardElement::cmdView);
        // Between the right photograph and the right card, against the right edge.
        const ElementDef& card = At(BoutElement::shpCard_Right);
        view.left = info_.width - 240 - view.width;
        view.top = card.top - 60 - view.height;
        strip.left = view.left - 60 - strip.width;
        strip.top = view.top;
        form_.elements.push_back(std::move(strip));
        form_.elements.push_back(std::move(view));
    }

    FormDef& form_;
    const LayoutTableEntry& info_;
    double sx_;
    double sy_;
};

}  // namespace

std::span<const LayoutTableEntry> LayoutTable() {
    return kLayouts;
}

const LayoutTableEntry* FindLayoutEntry(std::string_view name) {
    for (const auto& info : kLayouts) {
        if (SameName(info.name, name)) return &info;
    }
    return nullptr;
}

std::optional<FormDef> LayoutFormByName(std::string_view name) {
    const LayoutTableEntry* info = FindLayoutEntry(name);
    if (info == nullptr) return std::nullopt;
    FormDef form = DrawnLayout1024x768();
    if (info->name != form.name) Deriver(form, *info).Run();
    return form;
}

}  // namespace vek
