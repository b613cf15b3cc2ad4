// The table windows as data: the bracket from the geometry table, column by column, then the
// labels, buttons and live box around it.
#include "scoreboard/table/TableLayouts.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "form/NameKey.h"
#include "scoreboard/shell/LiveBoxLayout.h"
#include "scoreboard/shell/SheetLayoutParts.h"

namespace vek {
namespace {

const TableGeometry kGeometry[] = {
    {.name = TableWindows::k8LoRez,
     .size = 8,
     .width = 9480,
     .height = 6360,
     .left = 60,
     .top = 240,
     .rowHeight = 360,
     .matchGap = 360,
     .seedWidth = 270,
     .nameWidth = 1830,
     .scoreWidth = 360,
     .stub = 135,
     .names = Arial(9, true),
     .seeds = Arial(9.75, true),
     .matchTexts = Arial(8.25),
     .infoLeft = 120,
     .infoTop = 4740,
     .infoRows = 3,
     .infoStep = 390,
     .infoColumnStep = 3480,
     .infoTitleWidth = 960,
     .infoValueWidth = 2400,
     .info = Arial(9.75),
     .infoTitles = Arial(9.75, true),
     .buttonLeft = 7440,
     .buttonTop = 4740,
     .buttonWidth = 1800,
     .buttonHeight = 420,
     .buttonsStacked = true,
     .buttons = Arial(9.75)},
    {.name = TableWindows::k8Large,
     .size = 8,
     .large = true,
     .width = 20205,
     .height = 10485,
     .left = 120,
     .top = 300,
     .rowHeight = 660,
     .matchGap = 720,
     .seedWidth = 540,
     .nameWidth = 3960,
     .scoreWidth = 780,
     .stub = 300,
     .lineWidth = 3,
     .names = Arial(18, true),
     .seeds = Arial(18, true),
     .matchTexts = Arial(14.25, true),
     .infoLeft = 10620,
     .infoTop = 7680,
     .infoRows = 5,
     .infoStep = 540,
     .infoColumnStep = 0,
     .infoTitleWidth = 1380,
     .infoValueWidth = 2040,
     .info = Arial(15.75),
     .infoTitles = Arial(15.75, true),
     .buttonLeft = 15000,
     .buttonTop = 240,
     .buttonWidth = 2460,
     .buttonHeight = 600,
     .buttons = Arial(14.25)},
    {.name = TableWindows::k16LoRez,
     .size = 16,
     .width = 9480,
     .height = 6360,
     .left = 60,
     .top = 180,
     .rowHeight = 300,
     .matchGap = 60,
     .seedWidth = 360,
     .nameWidth = 2040,
     .scoreWidth = 390,
     .stub = 150,
     .matchWidth = 1680,
     .names = Arial(9, true),
     .seeds = Arial(9, true),
     .matchTexts = Arial(8.25),
     .infoLeft = 7080,
     .infoTop = 240,
     .infoRows = 5,
     .infoStep = 600,
     .infoColumnStep = 0,
     .infoTitleWidth = 2280,
     .infoValueWidth = 2280,
     .info = Arial(9.75),
     .infoTitles = Arial(9.75, true),
     .buttonLeft = 7080,
     .buttonTop = 4920,
     .buttonWidth = 2280,
     .buttonHeight = 420,
     .buttonsStacked = true,
     .buttons = Arial(9.75)},
    {.name = TableWindows::k16Large,
     .size = 16,
     .large = true,
     .width = 20205,
     .height = 10485,
     .left = 120,
     .top = 240,
     .rowHeight = 540,
     .matchGap = 120,
     .seedWidth = 600,
     .nameWidth = 4080,
     .scoreWidth = 720,
     .stub = 300,
     .matchWidth = 3120,
     .lineWidth = 3,
     .names = Arial(15.75, true),
     .seeds = Arial(15.75, true),
     .matchTexts = Arial(12, true),
     .infoLeft = 14160,
     .infoTop = 240,
     .infoRows = 5,
     .infoStep = 540,
     .infoColumnStep = 0,
     .infoTitleWidth = 1560,
     .infoValueWidth = 4320,
     .info = Arial(15.75),
     .infoTitles = Arial(15.75, true),
     .buttonLeft = 14160,
     .buttonTop = 3240,
     .buttonWidth = 2880,
     .buttonHeight = 600,
     .buttons = Arial(14.25)},
};

// The live box of the large-screen windows sits at the bottom right, clear of the bracket.
constexpr TwipsRect kBoxLarge{14040, 7680, 6015, 2655};

// Where the bracket puts things. Column 0 is the first round; each later column holds half
// as many rows, each level with the middle of the pair it is fed from.
class Bracket {
public:
    explicit Bracket(const TableGeometry& g) : g_(g) {}

    int Block() const { return 2 * g_.rowHeight + g_.matchGap; }

    int Centre(int column, int row) const {
        if (column <= 0) {
            return g_.top + (row / 2) * Block() + (row % 2) * g_.rowHeight + g_.rowHeight / 2;
        }
        return (Centre(column - 1, 2 * row) + Centre(column - 1, 2 * row + 1)) / 2;
    }
    int Top(int column, int row) const { return Centre(column, row) - g_.rowHeight / 2; }

    int NameLeft(int column) const {
        return g_.left + g_.seedWidth + column * (g_.nameWidth + g_.scoreWidth + g_.stub + kJoin);
    }
    int ScoreLeft(int column) const { return NameLeft(column) + g_.nameWidth; }
    // The line joining a pair of rows, just left of the box they feed.
    int JoinX(int column) const { return NameLeft(column + 1) - kJoin; }

private:
    // Room between a joining line and the box right of it, so the line stays in sight.
    static constexpr int kJoin = 45;
    const TableGeometry& g_;
};

ElementDef Box(const char* name, int index, int left, int top, int width, int height,
               const Font& font, Alignment align = Alignment::Left) {
    return {.name = name,
            .kind = ElementKind::TextBox,
            .left = left,
            .top = top,
            .width = width,
            .height = height,
            .fore = TableColours::kBoxText,
            .back = TableColours::kBox,
            .font = font,
            .align = align,
            .locked = true,
            .index = index};
}

// A fencer's box, the name drawn smaller to fit.
ElementDef NameBox(const char* name, int index, int left, int top, int width, int height,
                   const Font& font) {
    ElementDef box = Box(name, index, left, top, width, height, font);
    box.shrinkToFit = true;
    return box;
}

ElementDef Line(const char* name, int index, int x1, int y1, int x2, int y2, Colour colour,
                int width) {
    return {.name = name,
            .kind = ElementKind::Line,
            .left = x1,
            .top = y1,
            .border = colour,
            .borderWidth = width,
            .x2 = x2,
            .y2 = y2,
            .index = index};
}

// One round of the bracket: `rows` boxes in `column`, each with its seed label, score box and
// the line out of it, and the lines joining each pair (when `join` names them).
struct Round {
    int column = 0;
    int rows = 0;
    const char* seed = nullptr;  // no seed labels when null
    const int* seeds = nullptr;
    const char* name = nullptr;
    const char* score = nullptr;  // no score boxes when null
    const char* out = nullptr;    // the line out of each row
    const char* join = nullptr;   // the line joining each pair; none when null
    int firstJoin = -1;           // -1: the joining lines form an array; else a single line
};

void AddRound(const TableGeometry& g, const Bracket& b, const SheetLook& look, const Round& r,
              std::vector<ElementDef>& out) {
    const int height = g.rowHeight;
    const int nameLeft = b.NameLeft(r.column);
    const int outLeft = r.score ? b.ScoreLeft(r.column) + g.scoreWidth : nameLeft + g.nameWidth;
    const int joinX = outLeft + g.stub;
    for (int row = 0; row < r.rows; ++row) {
        const int top = b.Top(r.column, row);
        const int centre = b.Centre(r.column, row);
        if (r.seed) {
            ElementDef seed =
                look.Label(r.seed, std::to_string(r.seeds[row]), nameLeft - g.seedWidth, top,
                           g.seedWidth - 45, g.seeds, Alignment::Right);
            seed.top = centre - seed.height / 2;
            seed.index = row;
            out.push_back(std::move(seed));
        }
        out.push_back(NameBox(r.name, row, nameLeft, top, g.nameWidth, height, g.names));
        if (r.score) {
            out.push_back(Box(r.score, row, b.ScoreLeft(r.column), top, g.scoreWidth, height,
                              g.names, Alignment::Centre));
        }
        out.push_back(
            Line(r.out, row, outLeft, centre, joinX, centre, TableColours::kBracket, g.lineWidth));
    }
    if (!r.join) return;
    for (int pair = 0; pair < r.rows / 2; ++pair) {
        const int index = r.firstJoin < 0 ? pair : -1;
        out.push_back(Line(r.join, index, joinX, b.Centre(r.column, 2 * pair), joinX,
                           b.Centre(r.column, 2 * pair + 1), TableColours::kBracket, g.lineWidth));
    }
}

// A hidden match text box.
ElementDef MatchBox(const TableGeometry& g, int match, int left, int top, int width) {
    const int height = LineHeight(g.matchTexts) + 30;
    ElementDef box = Box("", -1, left, top, width, height, g.matchTexts, Alignment::Centre);
    box.name = "Match" + std::to_string(match);
    box.visible = false;
    return box;
}

std::vector<ElementDef> BracketOf8(const TableGeometry& g, const SheetLook& look) {
    const Bracket b(g);
    std::vector<ElementDef> out;
    AddRound(g, b, look,
             {.column = 0,
              .rows = 8,
              .seed = "Seed1",
              .seeds = kSeedsOf8,
              .name = "Name1",
              .score = "Score1",
              .out = "Line1",
              .join = "Line2"},
             out);
    AddRound(g, b, look,
             {.column = 1,
              .rows = 4,
              .seed = "Seed2",
              .seeds = kSemiFinalSeeds,
              .name = "Name2",
              .score = "Score2",
              .out = "Line3",
              .join = "Line4"},
             out);
    AddRound(g, b, look,
             {.column = 2,
              .rows = 2,
              .seed = "Seed3",
              .seeds = kFinalSeeds,
              .name = "Name3",
              .score = "Score3",
              .out = "Line5",
              .join = "Line6",
              .firstJoin = 0},
             out);
    // The winner, level with the middle of the final.
    const int joinX = b.ScoreLeft(2) + g.scoreWidth + g.stub;
    const int centre = b.Centre(3, 0);
    out.push_back(Line("Line7", -1, joinX, centre, joinX + g.stub, centre, TableColours::kBracket,
                       g.lineWidth));
    const int winnerLeft = joinX + g.stub;
    const int winnerWidth = std::min(g.nameWidth, g.width - winnerLeft - 180);
    out.push_back(NameBox("Name4", -1, winnerLeft, centre - g.rowHeight / 2, winnerWidth,
                          g.rowHeight, g.names));
    ElementDef title = look.Label("lblWinnerTitle", "Winner", winnerLeft, 0, winnerWidth, g.seeds,
                                  Alignment::Centre);
    title.top = centre - g.rowHeight / 2 - title.height - 30;
    out.push_back(std::move(title));

    // Each match text under the lower row of its match, as wide as name and score.
    const int width = g.nameWidth + g.scoreWidth;
    const int below = g.rowHeight + 30;
    for (int m = 1; m <= 4; ++m) {
        out.push_back(MatchBox(g, m, b.NameLeft(0), b.Top(0, 2 * m - 1) + below, width));
    }
    for (int m = 5; m <= 6; ++m) {
        out.push_back(MatchBox(g, m, b.NameLeft(1), b.Top(1, 2 * m - 9) + below, width));
    }
    out.push_back(MatchBox(g, 7, b.NameLeft(2), b.Top(2, 1) + below, width));
    return out;
}

std::vector<ElementDef> BracketOf16(const TableGeometry& g, const SheetLook& look) {
    const Bracket b(g);
    std::vector<ElementDef> out;
    AddRound(g, b, look,
             {.column = 0,
              .rows = 16,
              .seed = "Seed1",
              .seeds = kSeedsOf16,
              .name = "Name1",
              .score = "Score1",
              .out = "Line1",
              .join = "Line2"},
             out);
    AddRound(g, b, look, {.column = 1, .rows = 8, .name = "Name2", .out = "Line3"}, out);
    // Each match text beyond the line out of the place its winner goes to.
    const int matchLeft = b.NameLeft(1) + g.nameWidth + g.stub + 60;
    for (int m = 1; m <= 8; ++m) {
        ElementDef box = MatchBox(g, m, matchLeft, 0, g.matchWidth);
        box.top = b.Centre(1, m - 1) - box.height / 2;
        out.push_back(std::move(box));
    }
    // Between the upper and the lower half of the table.
    const int middle = b.Top(0, 8) - g.matchGap / 2;
    out.push_back(Line("Line4", -1, g.left, middle, matchLeft + g.matchWidth, middle,
                       TableColours::kDivider, g.lineWidth));
    return out;
}

// The five title and value pairs, and the two buttons.
void AddInfo(const TableGeometry& g, const SheetLook& look, std::vector<ElementDef>& out) {
    struct Pair {
        const char* title;
        const char* caption;
        const char* value;
    };
    static constexpr Pair kPairs[] = {
        {"lblStripTitle", "Strip: ", "lblStripNum"},
        {"lblPoolTabTitle", "Tableau:", "lblPoolTab"},
        {"lblStartTimeTitle", "Time:", "lblStartTime"},
        {"lblRefNameTitle", "Referee:", "lblRefName"},
        {"lblFormatTitle", "Format:", "lblFormat"},
    };
    // A title as wide as the value sits above it; a narrower one beside it.
    const bool above = g.infoTitleWidth >= g.infoValueWidth;
    int k = 0;
    for (const Pair& pair : kPairs) {
        const int left = g.infoLeft + (k / g.infoRows) * g.infoColumnStep;
        const int top = g.infoTop + (k % g.infoRows) * g.infoStep;
        ++k;
        out.push_back(
            look.Label(pair.title, pair.caption, left, top, g.infoTitleWidth, g.infoTitles));
        const int valueLeft = above ? left : left + g.infoTitleWidth;
        const int valueTop = above ? top + LineHeight(g.infoTitles) : top;
        ElementDef value =
            look.Label(pair.value, "", valueLeft, valueTop, g.infoValueWidth, g.info);
        value.shrinkToFit = true;
        out.push_back(std::move(value));
    }
    const int step = g.buttonsStacked ? g.buttonHeight + 120 : 0;
    const int across = g.buttonsStacked ? 0 : g.buttonWidth + 120;
    out.push_back(SheetWindowButton("cmdShowControls", "Show Controls", g.buttonLeft, g.buttonTop,
                                    g.buttonWidth, g.buttonHeight, g.buttons));
    out.push_back(SheetWindowButton("cmdDone", "Done", g.buttonLeft + across, g.buttonTop + step,
                                    g.buttonWidth, g.buttonHeight, g.buttons));
}

FormDef Window(const TableGeometry& g) {
    const SheetLook look{.text = g.large ? kWhite : kBlack};
    FormDef window = SheetWindowDef(g.name, g.size == 16 ? kTableOf16Caption : kTableOf8Caption,
                                    g.width, g.height, g.large ? kBlack : kButtonFace);
    window.elements = g.size == 16 ? BracketOf16(g, look) : BracketOf8(g, look);
    AddInfo(g, look, window.elements);
    if (const auto box = TableLiveBoxPlaceFor(g.name)) {
        window.elements.push_back(LiveBoxFrame(box->left, box->top, box->width, box->height));
    }
    return window;
}

}  // namespace

std::span<const TableGeometry> TableGeometryTable() {
    return kGeometry;
}

std::optional<TableGeometry> TableGeometryFor(std::string_view window) {
    return FindByName(TableGeometryTable(), window);
}

std::optional<TwipsRect> TableLiveBoxPlaceFor(std::string_view window) {
    const std::optional<TableGeometry> g = TableGeometryFor(window);
    if (!g || !g->large) return std::nullopt;
    return kBoxLarge;
}

FormDef TableWindowLayout(std::string_view name) {
    const std::optional<TableGeometry> g = TableGeometryFor(name);
    if (!g) return {};
    return Window(*g);
}

}  // namespace vek
