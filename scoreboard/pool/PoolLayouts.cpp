// The pool windows as data: the grid, names and results from the geometry table, the rest of
// each window placed by hand around them.
#include "scoreboard/pool/PoolLayouts.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "form/NameKey.h"
#include "scoreboard/shell/LiveBoxLayout.h"
#include "scoreboard/shell/SheetLayoutParts.h"

namespace vek {
namespace {

using namespace PoolColours;

const PoolGeometry kGeometry[] = {
    {.name = PoolWindows::k8LoRez,
     .positions = 8,
     .width = 9180,
     .height = 6345,
     .x0 = 2220,
     .y0 = 780,
     .pitch = 420,
     .cell = 375,
     .numberX = 120,
     .numberWidth = 375,
     .nameX = 540,
     .nameWidth = 1575,
     .resultX = {5640, 6060, 6540, 7020, 7620},
     .resultWidth = {375, 435, 435, 555, 375},
     .names = Arial(12),
     .cells = Arial(12),
     .headings = Arial(9.75, true)},
    {.name = PoolWindows::k8Large,
     .positions = 8,
     .large = true,
     .width = 20205,
     .height = 10485,
     .x0 = 5520,
     .y0 = 720,
     .pitch = 840,
     .cell = 750,
     .numberX = 120,
     .numberWidth = 750,
     .nameX = 960,
     .nameWidth = 4470,
     .resultX = {12240, 13080, 14040, 15000, 16200},
     .resultWidth = {750, 870, 870, 1110, 750},
     .names = Arial(27.75),
     .cells = Arial(30),
     .headings = Arial(18, true)},
    {.name = PoolWindows::k16LoRez,
     .positions = 16,
     .width = 8565,
     .height = 6360,
     .x0 = 2220,
     .y0 = 780,
     .pitch = 420,
     .cell = 375,
     .numberX = 120,
     .numberWidth = 375,
     .nameX = 540,
     .nameWidth = 1575,
     .resultX = {9000, 9420, 9900, 10380, 10980},
     .resultWidth = {375, 435, 435, 555, 375},
     .names = Arial(12),
     .cells = Arial(12),
     .headings = Arial(9.75, true)},
    {.name = PoolWindows::k16Large,
     .positions = 16,
     .large = true,
     .width = 20205,
     .height = 10485,
     .x0 = 3360,
     .y0 = 480,
     .pitch = 480,
     .cell = 450,
     .numberX = 120,
     .numberWidth = 450,
     .nameX = 600,
     .nameWidth = 2715,
     .resultX = {11040, 11520, 12120, 12720, 13440},
     .resultWidth = {450, 555, 555, 695, 480},
     .names = Arial(15.75),
     .cells = Arial(15.75),
     .headings = Arial(14.25, true)},
};

// The live box of the large-screen windows sits at the bottom right, in an area of its own
// size rather than the box's usual one.
constexpr TwipsRect kBox8Large{13080, 7680, 6495, 2655};
constexpr TwipsRect kBox16Large{14040, 7680, 6015, 2655};

std::vector<std::string> Numbers(int from, int count) {
    std::vector<std::string> numbers;
    for (int k = 0; k < count; ++k) numbers.push_back(std::to_string(from + k));
    return numbers;
}

// A locked text box for one fencer of an upcoming bout, the name drawn smaller to fit.
ElementDef FencerBox(const char* name, int left, int top, int width, const Font& font) {
    return {.name = name,
            .kind = ElementKind::TextBox,
            .left = left,
            .top = top,
            .width = width,
            .height = LineHeight(font) + 60,
            .back = kWindowBackground,
            .font = font,
            .locked = true,
            .shrinkToFit = true};
}

ElementDef BoutList(int left, int top, int width, int height, const Font& font) {
    return {.name = "lstBoutList",
            .kind = ElementKind::List,
            .left = left,
            .top = top,
            .width = width,
            .height = height,
            .font = font};
}

// One element per line: `positions` members from index 0, `pitch` apart downwards.
ElementDef Column(const PoolGeometry& g, const char* name, ElementKind kind, int left, int width,
                  const Font& font) {
    const bool label = kind == ElementKind::Label;
    return {.name = name,
            .kind = kind,
            .left = left,
            .top = g.y0,
            .width = width,
            .height = g.cell,
            .back = kWindowBackground,
            .font = font,
            .align = Alignment::Centre,
            .locked = !label,
            .bordered = label ? std::optional<bool>(true) : std::nullopt,
            .index = 0,
            .count = g.positions,
            .dy = g.pitch};
}

// Row r of the grid (1-based): the array `bout<r>`, white cells with the diagonal one black.
void AddGridRow(const PoolGeometry& g, int row, std::vector<ElementDef>& out) {
    const int diagonal = row - 1;
    ElementDef cell{.name = "bout" + std::to_string(row),
                    .kind = ElementKind::TextBox,
                    .left = g.x0,
                    .top = g.y0 + diagonal * g.pitch,
                    .width = g.cell,
                    .height = g.cell,
                    .back = kWindowBackground,
                    .font = g.cells,
                    .align = Alignment::Centre,
                    .locked = true,
                    .dx = g.pitch};
    if (diagonal > 0) {
        ElementDef before = cell;
        before.index = 0;
        before.count = diagonal;
        out.push_back(std::move(before));
    }
    ElementDef black = cell;
    black.index = diagonal;
    black.left = g.x0 + diagonal * g.pitch;
    black.back = kDiagonal;
    out.push_back(std::move(black));
    if (row < g.positions) {
        ElementDef after = cell;
        after.index = row;
        after.count = g.positions - row;
        after.left = g.x0 + row * g.pitch;
        out.push_back(std::move(after));
    }
}

// Everything the geometry table places, inside the grid frame: position numbers, names, the
// grid rows, the results and the headings over the columns.
std::vector<ElementDef> GridElements(const PoolGeometry& g, const SheetLook& look) {
    std::vector<ElementDef> out;
    ElementDef numbers =
        Column(g, "PoolNum", ElementKind::Label, g.numberX, g.numberWidth, g.cells);
    numbers.captions = Numbers(1, g.positions);
    out.push_back(std::move(numbers));
    ElementDef names = Column(g, "FName", ElementKind::TextBox, g.nameX, g.nameWidth, g.names);
    names.align = Alignment::Left;
    names.shrinkToFit = true;
    out.push_back(std::move(names));
    for (int row = 1; row <= g.positions; ++row) AddGridRow(g, row, out);

    static constexpr const char* kHeadings[] = {"V", "TS", "TR", "Ind", "Pl"};
    static constexpr const char* kHeadingNames[] = {"Label1", "Label2", "Label3", "Label4",
                                                    "Label5"};
    const int headingTop = g.y0 - LineHeight(g.headings) - 30;
    for (std::size_t k = 0; k < kPoolResultColumns.size(); ++k) {
        const std::string name(kPoolResultColumns[k]);
        const bool victories = k == 0;
        ElementDef result = Column(g, "", victories ? ElementKind::TextBox : ElementKind::Label,
                                   g.resultX[k], g.resultWidth[k], g.cells);
        result.name = name;
        if (victories) result.back = kVictories;
        out.push_back(std::move(result));
        out.push_back(look.Label(kHeadingNames[k], kHeadings[k], g.resultX[k], headingTop,
                                 g.resultWidth[k], g.headings, Alignment::Centre));
    }
    // Column numbers over the grid: "1" to "8" in `Label7`, "9" to "16" in `Label12`.
    for (int block = 0; block * 8 < g.positions; ++block) {
        ElementDef heading =
            look.Label(block == 0 ? "Label7" : "Label12", "", g.x0 + block * 8 * g.pitch,
                       headingTop, g.cell, g.headings, Alignment::Centre);
        heading.index = 0;
        heading.count = 8;
        heading.dx = g.pitch;
        heading.captions = Numbers(block * 8 + 1, 8);
        out.push_back(std::move(heading));
    }
    return out;
}

FormDef Window(const PoolGeometry& g) {
    return SheetWindowDef(g.name, kPoolSheetCaption, g.width, g.height,
                          g.large ? kBlack : kButtonFace);
}

FormDef Pool8LoRez(const PoolGeometry& g) {
    const SheetLook look{};
    const Font small = Arial(9.75);
    const Font bold = Arial(9.75, true);
    FormDef window = Window(g);
    std::vector<ElementDef> grid = GridElements(g, look);
    grid.push_back(look.Label("lblStripNum", "#1", 120, 240, 1500, Arial(12, true)));
    window.elements.push_back({.name = "Frame1",
                               .kind = ElementKind::Frame,
                               .left = 60,
                               .top = 0,
                               .width = 8100,
                               .height = 4260,
                               .caption = "Strip",
                               .font = bold,
                               .children = std::move(grid)});
    // One heading over the three upcoming bouts, spaced by blanks: at this size each title
    // falls over its pair of boxes.
    window.elements.push_back(look.Label(
        "Label6", " On Strip Now:                           Next:                Followed By:", 60,
        4335, 7080, Arial(11.25, true)));
    const int boxWidth = 2220;
    const int columns[] = {120, 2460, 4800};
    const char* right[] = {"NowRt", "NextRt", "HoleRt"};
    const char* left[] = {"NowLt", "NextLt", "HoleLt"};
    for (int k = 0; k < 3; ++k) {
        window.elements.push_back(FencerBox(right[k], columns[k], 4650, boxWidth, small));
        window.elements.push_back(FencerBox(left[k], columns[k], 5010, boxWidth, small));
    }
    window.elements.push_back(look.Label("Label8", "Bout Number", 120, 5460, 1260, bold));
    window.elements.push_back(look.Label("lblBoutNumber", "", 1440, 5460, 600, bold));
    window.elements.push_back(look.Label("Label9", "Remaining:", 2280, 5460, 1140, bold));
    window.elements.push_back(look.Label("lblNumBouts", "", 3480, 5460, 600, bold));
    window.elements.push_back(look.Label("lblRefNameTitle", "Referee:", 120, 5880, 900, bold));
    window.elements.push_back(look.Label("lblRefName", "", 1080, 5880, 1680, small));
    window.elements.push_back(look.Label("lblStartTimeTitle", "Time:", 2880, 5880, 600, bold));
    window.elements.push_back(look.Label("lblStartTime", "", 3540, 5880, 1020, small));
    window.elements.push_back(look.Label("lblPoolTabTitle", "Pool:", 4680, 5880, 600, bold));
    window.elements.push_back(look.Label("lblPoolTab", "", 5340, 5880, 900, small));
    ElementDef listHeading = look.Label("Label10", "Bouts to Go", 8220, 60, 900, bold);
    listHeading.wordWrap = true;
    listHeading.height = 510;
    window.elements.push_back(std::move(listHeading));
    window.elements.push_back(BoutList(8220, 600, 900, 4440, Arial(12)));
    window.elements.push_back(
        SheetWindowButton("cmdShowControls", "Controls", 7980, 5160, 1140, 420, Arial(9.75)));
    window.elements.push_back(
        SheetWindowButton("cmdDone", "Done", 7980, 5700, 1140, 420, Arial(9.75)));
    return window;
}

FormDef Pool16LoRez(const PoolGeometry& g) {
    const SheetLook look{};
    const Font small = Arial(9.75);
    const Font bold = Arial(9.75, true);
    FormDef window = Window(g);
    std::vector<ElementDef> grid = GridElements(g, look);
    grid.push_back(look.Label("Label6", "Strip", 120, 240, 540, bold));
    grid.push_back(look.Label("lblStripNum", "#1", 660, 195, 1440, Arial(12, true)));
    window.elements.push_back({.name = "Picture1",
                               .kind = ElementKind::Picture,
                               .left = 0,
                               .top = 0,
                               .width = kPoolViewportWidth,
                               .height = kPoolViewportHeight,
                               .back = kButtonFace,
                               .bordered = true,
                               .children = {{.name = "Frame1",
                                             .kind = ElementKind::Frame,
                                             .width = kPoolScrolledFrameWidth,
                                             .height = kPoolScrolledFrameHeight,
                                             .font = bold,
                                             .bordered = false,
                                             .children = std::move(grid)}}});
    window.elements.push_back({.name = "VScroll1",
                               .kind = ElementKind::ScrollBar,
                               .left = kPoolViewportWidth,
                               .top = 0,
                               .width = 255,
                               .height = kPoolViewportHeight,
                               .max = kPoolScrolledFrameHeight - kPoolViewportHeight,
                               .smallChange = 100,
                               .largeChange = kPoolViewportHeight});
    window.elements.push_back({.name = "HScroll1",
                               .kind = ElementKind::ScrollBar,
                               .left = 0,
                               .top = kPoolViewportHeight,
                               .width = kPoolViewportWidth,
                               .height = 255,
                               .max = kPoolScrolledFrameWidth - kPoolViewportWidth,
                               .smallChange = 100,
                               .largeChange = kPoolViewportWidth});
    const int columns[] = {120, 2400, 4680};
    const char* headings[] = {"Label13", "Label14", "Label15"};
    const char* captions[] = {"On Strip Now:", "Next:", "Followed By:"};
    const char* right[] = {"NowRt", "NextRt", "HoleRt"};
    const char* left[] = {"NowLt", "NextLt", "HoleLt"};
    for (int k = 0; k < 3; ++k) {
        window.elements.push_back(
            look.Label(headings[k], captions[k], columns[k], 4500, 2160, bold));
        window.elements.push_back(FencerBox(right[k], columns[k], 4800, 2160, small));
        window.elements.push_back(FencerBox(left[k], columns[k], 5160, 2160, small));
    }
    window.elements.push_back(look.Label("Label8", "Bout Number", 120, 5640, 1260, bold));
    window.elements.push_back(look.Label("lblBoutNumber", "", 1440, 5640, 600, bold));
    window.elements.push_back(look.Label("Label9", "Remaining:", 2400, 5640, 1140, bold));
    window.elements.push_back(look.Label("lblNumBouts", "", 3600, 5640, 600, bold));
    window.elements.push_back(look.Label("lblRefNameTitle", "Ref:", 120, 6000, 480, bold));
    window.elements.push_back(look.Label("lblRefName", "", 660, 6000, 1620, small));
    window.elements.push_back(
        look.Label("lblStartTimeTitle", "Start Time:", 2400, 6000, 1140, bold));
    window.elements.push_back(look.Label("lblStartTime", "", 3600, 6000, 960, small));
    window.elements.push_back(look.Label("lblPoolTabTitle", "Pool:", 4680, 6000, 600, bold));
    window.elements.push_back(look.Label("lblPoolTab", "", 5340, 6000, 900, small));
    ElementDef listHeading = look.Label("Label10", "Bouts to Go", 7620, 60, 885, bold);
    listHeading.wordWrap = true;
    listHeading.height = 510;
    window.elements.push_back(std::move(listHeading));
    window.elements.push_back(BoutList(7620, 600, 885, 4320, Arial(9.75)));
    window.elements.push_back(
        SheetWindowButton("cmdShowControls", "Controls", 7080, 5160, 1425, 420, Arial(9.75)));
    window.elements.push_back(
        SheetWindowButton("cmdDone", "Done", 7080, 5700, 1425, 420, Arial(9.75)));
    return window;
}

// The large-screen window's places outside the geometry table.
struct LargePlaces {
    int frameLeft = 0;
    int frameWidth = 0;
    int frameHeight = 0;
    bool captionedFrame = false;  // "Strip" as the frame's caption, or `Label6` before the number
    int listLeft = 0;
    int listWidth = 0;
    int panelLeft = 0;
    int bandTop = 0;  // the bottom band, left of the live box
    Font list{};
    Font panel{};  // the upcoming boxes and the referee
    Font band{};
};

FormDef LargeWindow(const PoolGeometry& g, const LargePlaces& p, const TwipsRect& box) {
    const SheetLook look{.text = kWhite};
    FormDef window = Window(g);

    std::vector<ElementDef> grid = GridElements(g, look);
    const Font strip{g.cells.name, g.cells.size * 0.9, true};
    if (p.captionedFrame) {
        // Beside the frame's caption, above the first line.
        ElementDef number = look.Label("lblStripNum", "#1", 1320, 0, 3600, strip);
        number.height = g.y0 - 30;
        grid.push_back(std::move(number));
    } else {
        grid.push_back(look.Label("Label6", "Strip", g.numberX, 60, 1020, g.headings));
        grid.push_back(look.Label("lblStripNum", "#1", g.numberX + 1080, 30, 1800, strip));
    }
    window.elements.push_back({.name = "Frame1",
                               .kind = ElementKind::Frame,
                               .left = p.frameLeft,
                               .top = 0,
                               .width = p.frameWidth,
                               .height = p.frameHeight,
                               .caption = p.captionedFrame ? "Strip" : "",
                               .fore = kWhite,
                               .back = kBlack,
                               .font = g.headings,
                               .children = std::move(grid)});

    // "Bouts to Go" over the list, on two lines when the list is too narrow for one.
    const Font listHeading = Arial(g.headings.size * 0.7, true);
    ElementDef heading = look.Label("Label10", "Bouts to Go", p.listLeft, 60, p.listWidth,
                                    listHeading, Alignment::Centre);
    const bool twoLines = 11 * listHeading.size * 20 * 0.5 > p.listWidth;
    heading.wordWrap = twoLines;
    heading.height *= twoLines ? 2 : 1;
    const int listTop = 60 + heading.height + 60;
    window.elements.push_back(std::move(heading));
    // The list and the side panel end above the live box.
    const int sideHeight = box.top - 120;
    window.elements.push_back(
        BoutList(p.listLeft, listTop, p.listWidth, sideHeight - listTop, p.list));

    // The side panel: upcoming bouts, the referee and the two buttons, black on silver.
    const SheetLook panelLook{};
    const int panelWidth = g.width - 60 - p.panelLeft;
    const int inner = panelWidth - 240;
    const int line = LineHeight(p.panel);
    const int boxStep = line + 120;
    std::vector<ElementDef> panel;
    const char* headings[] = {"Label13", "Label14", "Label15"};
    const char* captions[] = {"On Strip Now:", "Next:", "Followed By:"};
    const char* right[] = {"NowRt", "NextRt", "HoleRt"};
    const char* left[] = {"NowLt", "NextLt", "HoleLt"};
    int y = 120;
    for (int k = 0; k < 3; ++k) {
        panel.push_back(panelLook.Label(headings[k], captions[k], 120, y, inner, p.panel));
        y += line + 30;
        panel.push_back(FencerBox(right[k], 120, y, inner, p.panel));
        y += boxStep;
        panel.push_back(FencerBox(left[k], 120, y, inner, p.panel));
        y += boxStep + 150;
    }
    panel.push_back(panelLook.Label("lblRefNameTitle", "Referee:", 120, y, inner, p.panel));
    y += line;
    ElementDef referee = panelLook.Label("lblRefName", "", 120, y, inner, p.panel);
    referee.font.bold = false;
    panel.push_back(std::move(referee));
    const int buttonHeight = line + 150;
    const Font buttons{p.panel.name, p.panel.size, false};
    panel.push_back(SheetWindowButton("cmdShowControls", "Show Controls", 120,
                                      sideHeight - 2 * buttonHeight - 240, inner, buttonHeight,
                                      buttons));
    panel.push_back(SheetWindowButton("cmdDone", "Done", 120, sideHeight - buttonHeight - 120,
                                      inner, buttonHeight, buttons));
    window.elements.push_back({.name = "fraSidePanel",
                               .kind = ElementKind::Frame,
                               .left = p.panelLeft,
                               .top = 0,
                               .width = panelWidth,
                               .height = sideHeight,
                               .back = kSilver,
                               .children = std::move(panel)});

    // The bottom band: bout number and remaining on the left, start time and pool beside them,
    // white on the window's black.
    const int row = LineHeight(p.band) + 120;
    const int top = p.bandTop + 240;
    const int valueLeft = 240 + static_cast<int>(p.band.size * 20 * 7.5);
    const int second = box.left / 2;
    const int secondValue = second + static_cast<int>(p.band.size * 20 * 6.5);
    window.elements.push_back(
        look.Label("Label8", "Bout Number:", 240, top, valueLeft - 300, p.band));
    window.elements.push_back(
        look.Label("lblBoutNumber", "", valueLeft, top, second - valueLeft - 120, p.band));
    window.elements.push_back(
        look.Label("Label9", "Remaining:", 240, top + row, valueLeft - 300, p.band));
    window.elements.push_back(
        look.Label("lblNumBouts", "", valueLeft, top + row, second - valueLeft - 120, p.band));
    window.elements.push_back(look.Label("lblStartTimeTitle", "Start Time:", second, top,
                                         secondValue - second - 60, p.band));
    window.elements.push_back(
        look.Label("lblStartTime", "", secondValue, top, box.left - secondValue - 120, p.band));
    window.elements.push_back(look.Label("lblPoolTabTitle", "Pool:", second, top + row,
                                         secondValue - second - 60, p.band));
    window.elements.push_back(
        look.Label("lblPoolTab", "", secondValue, top + row, box.left - secondValue - 120, p.band));

    window.elements.push_back(LiveBoxFrame(box.left, box.top, box.width, box.height));
    return window;
}

FormDef Pool8Large(const PoolGeometry& g) {
    return LargeWindow(g,
                       {.frameLeft = 60,
                        .frameWidth = 17040,
                        .frameHeight = 7500,
                        .captionedFrame = true,
                        .listLeft = 17160,
                        .listWidth = 780,
                        .panelLeft = 18000,
                        .bandTop = 7560,
                        .list = Arial(18),
                        .panel = Arial(11.25, true),
                        .band = Arial(18, true)},
                       kBox8Large);
}

FormDef Pool16Large(const PoolGeometry& g) {
    return LargeWindow(g,
                       {.frameLeft = 0,
                        .frameWidth = 13980,
                        .frameHeight = 8250,
                        .listLeft = 14100,
                        .listWidth = 1200,
                        .panelLeft = 15420,
                        .bandTop = 8280,
                        .list = Arial(14.25),
                        .panel = Arial(15.75, true),
                        .band = Arial(15.75, true)},
                       kBox16Large);
}

}  // namespace

std::span<const PoolGeometry> PoolGeometryTable() {
    return kGeometry;
}

std::optional<PoolGeometry> PoolGeometryFor(std::string_view window) {
    return FindByName(PoolGeometryTable(), window);
}

std::optional<TwipsRect> PoolLiveBoxPlaceFor(std::string_view window) {
    if (SameName(window, PoolWindows::k8Large)) return kBox8Large;
    if (SameName(window, PoolWindows::k16Large)) return kBox16Large;
    return std::nullopt;
}

FormDef PoolWindowLayout(std::string_view name) {
    const std::optional<PoolGeometry> g = PoolGeometryFor(name);
    if (!g) return {};
    if (g->name == PoolWindows::k8LoRez) return Pool8LoRez(*g);
    if (g->name == PoolWindows::k8Large) return Pool8Large(*g);
    if (g->name == PoolWindows::k16LoRez) return Pool16LoRez(*g);
    return Pool16Large(*g);
}

void InstallPoolViewport(Form& window) {
    Element picture = window.Element("Picture1");
    const Element frame = window.Element("Frame1");
    if (!picture.Exists() || !frame.Exists() || frame.Parent().Id() != picture.Id()) return;
    picture.SetLeft(0);
    Element vertical = window.Element("VScroll1");
    Element horizontal = window.Element("HScroll1");
    vertical.SetRange(0, std::max(0, frame.Height() - picture.Height()));
    vertical.SetSteps(100, picture.Height());
    horizontal.SetRange(0, std::max(0, frame.Width() - picture.Width()));
    horizontal.SetSteps(100, picture.Width());
    // The handlers live in the window, so the window outlives them.
    window.On("VScroll1", Event::Change, [&window] {
        window.Element("Frame1").SetTop(-window.Element("VScroll1").Value());
        window.SetFocus("");
    });
    window.On("HScroll1", Event::Change, [&window] {
        window.Element("Frame1").SetLeft(-window.Element("HScroll1").Value());
        window.SetFocus("");
    });
}

}  // namespace vek
