// The pool sheet's logic on a pool window: clear, fill, results, ranking and the bout list.
#include "scoreboard/pool/PoolSheet.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>
#include <utility>

#include "scoreboard/shell/LiveBoxCaption.h"

namespace vek {
namespace {

// A pool of 16 has 120 bouts: the last of the 121 slots never holds a score.
constexpr int kScoredBoutSlots = kPoolBoutSlots - 1;

// Far beyond any sum of scores, small enough that the ranking key cannot overflow.
constexpr std::int64_t kValueLimit = 1'000'000'000'000;

// The integer at the start of `text` (spaces and a sign allowed), 0 when there is none.
std::int64_t LeadingInteger(std::string_view text) {
    std::size_t at = text.find_first_not_of(' ');
    if (at == std::string_view::npos) return 0;
    bool negative = false;
    if (text[at] == '-' || text[at] == '+') {
        negative = text[at] == '-';
        ++at;
    }
    std::int64_t value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        value = std::min(value * 10 + (text[at] - '0'), kValueLimit);
    }
    return negative ? -value : value;
}

std::string Decimal(std::int64_t value) {
    return std::to_string(value);
}

bool IsFenced(const PoolBout& bout) {
    return bout.FirstWon != 0 || bout.SecondWon != 0;
}

// The six boxes of the bout on the strip, the next bout and the one after it.
constexpr std::array<const char*, 6> kUpcomingBoxes = {"NowRt",  "NowLt",  "NextRt",
                                                       "NextLt", "HoleRt", "HoleLt"};
// The four result labels beside the victories box.
constexpr std::array<const char*, 4> kResultLabels = {"TS", "TR", "Ind", "Pl"};

}  // namespace

PoolSheet::PoolSheet(Form& window, ScoreSheetState& sheet, CaptionSource liveBoxCaption)
    : window_(window),
      sheet_(sheet),
      liveBoxCaption_(std::move(liveBoxCaption)),
      // A window's elements are fixed when it is made.
      lines_(std::min(static_cast<int>(window.Array("FName").size()), kMaxPoolLines)) {}

int PoolSheet::Lines() const {
    return lines_;
}

int PoolSheet::Positions() const {
    return std::clamp<int>(sheet_.SheetHeader.PoolSize, 0, Lines());
}

int PoolSheet::Bouts() const {
    return std::clamp<int>(sheet_.SheetHeader.PoolBoutCount, 0, kPoolBoutSlots);
}

int PoolSheet::SummedRows() const {
    return std::min(sheet_.SheetHeader.FencerCount <= 8 ? 8 : 16, Lines());
}

Element PoolSheet::Cell(int row, int column) const {
    const int lines = Lines();
    if (row < 1 || row > lines || column < 0 || column >= lines) return {};
    return window_.Element("bout" + std::to_string(row), column);
}

Element PoolSheet::Line(const char* name, int index) const {
    // Index -1 would name an element outside the arrays.
    if (index < 0) return {};
    return window_.Element(name, index);
}

bool PoolSheet::HasName(int index) const {
    return !Line("FName", index).Text().empty();
}

// ---- clear and fill ----------------------------------------------------------------------------

void PoolSheet::ClearPoolSheet() {
    const int lines = Lines();
    const int positions = Positions();
    for (int i = 0; i < positions; ++i) Line("FName", i).SetText("");
    for (int i = 0; i < positions; ++i) {
        Line("PoolNum", i).SetBackColour(PoolColours::kWindowBackground);
        Line("FName", i).SetBackColour(PoolColours::kWindowBackground);
        for (int row = 1; row <= lines; ++row) {
            Element cell = Cell(row, i);
            cell.SetBackColour(PoolColours::kWindowBackground);
            // No highlight text colour of an earlier sheet is left behind.
            cell.SetForeColour(PoolColours::kCellText);
            cell.SetText("");
            cell.SetLocked(true);
            cell.SetEnabled(true);
        }
        Element victories = Line("Vs", i);
        victories.SetText("");
        victories.SetLocked(true);
        victories.SetEnabled(true);
        for (const char* result : kResultLabels) Line(result, i).SetCaption("");
    }
    for (int row = 1; row <= lines; ++row) Cell(row, row - 1).SetBackColour(PoolColours::kDiagonal);
    for (const char* box : kUpcomingBoxes) window_.Element(box).SetText("");
}

void PoolSheet::FillPoolSheet() {
    FillBoutScores();

    const int positions = Positions();
    for (int i = positions; i < Lines(); ++i) BlankFencerLine(i);

    Element list = window_.Element("lstBoutList");
    list.Clear();
    const PoolBoutOrder& order = sheet_.PoolBoutOrder;
    for (int k = 0; k < Bouts(); ++k) {
        const int a = order.At(k, 0);
        const int b = order.At(k, 1);
        if (a > 0 && b > 0) list.AddItem(Decimal(a) + "-" + Decimal(b));
    }

    for (int i = 0; i < positions; ++i) {
        Line("FName", i).SetText(sheet_.FencerList.Entry(i + 1).DisplayName);
    }
    for (int i = 0; i < positions; ++i) {
        if (sheet_.FencerList.Entry(i + 1).Absent == 0) continue;
        Element name = Line("FName", i);
        name.SetLocked(false);
        name.SetText("");
        BlankFencerLine(i);
    }
}

void PoolSheet::FillBoutScores() {
    for (int k = 0; k < kScoredBoutSlots; ++k) {
        const PoolBout& bout = sheet_.PoolBouts[static_cast<std::size_t>(k)];
        if (!IsFenced(bout)) continue;
        // Each cell sits in the row of its own fencer; a number the window lacks skips only
        // that cell.
        const std::pair<Element, int> cells[] = {
            {Cell(bout.FirstFencer, bout.SecondFencer - 1), bout.FirstScore},
            {Cell(bout.SecondFencer, bout.FirstFencer - 1), bout.SecondScore},
        };
        for (auto [cell, score] : cells) {
            cell.SetText(Decimal(score));
            cell.SetLocked(false);
        }
    }
}

void PoolSheet::BlankFencerLine(int index) {
    const int lines = Lines();
    if (index < 0 || index >= lines) return;
    const auto blank = [](Element cell) {
        cell.SetBackColour(PoolColours::kSilver);
        cell.SetText("");
        cell.SetEnabled(false);
    };
    Line("PoolNum", index).SetBackColour(PoolColours::kSilver);
    Element name = Line("FName", index);
    name.SetBackColour(PoolColours::kSilver);
    name.SetText("");
    // Only the pool's columns of the row: the rest is reached by the columns of the other
    // lines beyond the pool.
    for (int column = 0; column < Positions(); ++column) blank(Cell(index + 1, column));
    for (int row = 1; row <= lines; ++row) blank(Cell(row, index));
    Element victories = Line("Vs", index);
    victories.SetText("");
    victories.SetEnabled(false);
    for (const char* result : kResultLabels) Line(result, index).SetCaption("");
}

void PoolSheet::ResetGridColours() {
    const int positions = Positions();
    for (int a = 1; a <= positions; ++a) {
        for (int b = 1; b <= positions; ++b) {
            if (a == b) continue;
            Element cell = Cell(a, b - 1);
            cell.SetBackColour(PoolColours::kWindowBackground);
            cell.SetForeColour(PoolColours::kCellText);
        }
    }
}

// ---- update ------------------------------------------------------------------------------------

void PoolSheet::UpdatePoolSheet() {
    SheetHeader& header = sheet_.SheetHeader;

    // The referee, start time and pool titles show only beside a value.
    const std::pair<const char*, const char*> titled[] = {
        {"lblPoolTab", "lblPoolTabTitle"},
        {"lblStartTime", "lblStartTimeTitle"},
        {"lblRefName", "lblRefNameTitle"},
    };
    for (auto [value, title] : titled) {
        window_.Element(title).SetVisible(!window_.Element(value).Caption().empty());
    }

    window_.Element("lblStripNum")
        .SetCaption(StripLabelFromCaption(liveBoxCaption_ ? liveBoxCaption_() : std::string()));

    Element list = window_.Element("lstBoutList");
    if (list.ListCount() == 0) header.BoutSelected = 0;
    if (header.BoutSelected > 0) {
        const int index = header.BoutListIndex;
        list.SetListIndex(index >= 0 && index < list.ListCount() ? index : -1);
    }

    const int bouts = Bouts();
    window_.Element("lblBoutNumber")
        .SetCaption(header.CurrentBout <= bouts ? Decimal(header.CurrentBout) : "");
    window_.Element("lblNumBouts").SetCaption(Decimal(list.ListCount()));

    ShowUpcomingBouts();

    const auto first = sheet_.PoolBouts.begin();
    if (std::none_of(first, first + bouts, IsFenced)) return;

    const int positions = Positions();
    for (int i = 0; i < positions; ++i) {
        Line("TS", i).SetCaption("0");
        Line("TR", i).SetCaption("0");
        Line("Ind", i).SetCaption("");
    }
    SumTouchesScored(SummedRows());
    SumTouchesReceived(SummedRows());
    for (int i = 0; i < positions; ++i) {
        if (HasName(i)) {
            Line("Ind", i).SetCaption(Decimal(LeadingInteger(Line("TS", i).Caption()) -
                                              LeadingInteger(Line("TR", i).Caption())));
        } else {
            Line("TR", i).SetCaption("");
        }
    }

    RankPool();
    ResetGridColours();

    // The bout on the strip: the first fencer's cell green, the second's dark red. Both must
    // be positions of the pool, and two different ones.
    const int a = header.PoolValueA;
    const int b = header.PoolValueB;
    if (a >= 1 && a <= positions && b >= 1 && b <= positions && a != b) {
        const std::pair<Element, Colour> cells[] = {
            {Cell(a, b - 1), PoolColours::kFirstOfBout},
            {Cell(b, a - 1), PoolColours::kSecondOfBout},
        };
        for (auto [cell, colour] : cells) {
            cell.SetBackColour(colour);
            cell.SetForeColour(PoolColours::kHighlightText);
        }
    }
}

void PoolSheet::ShowUpcomingBouts() {
    for (const char* box : kUpcomingBoxes) window_.Element(box).SetText("");
    const Element list = window_.Element("lstBoutList");
    const int count = list.ListCount();
    if (count >= 1) {
        // Without a selection the first entry, the next bout to fence, is the one on the strip.
        const int selected = list.ListIndex();
        ShowBoutNames(selected >= 0 && selected < count ? selected : 0, "NowLt", "NowRt");
    }
    if (count >= 2) ShowBoutNames(1, "NextLt", "NextRt");
    if (count >= 3) ShowBoutNames(2, "HoleLt", "HoleRt");
}

void PoolSheet::ShowBoutNames(int entry, const char* left, const char* right) {
    const std::string text = window_.Element("lstBoutList").List(entry);
    const std::size_t dash = text.find('-');
    if (dash == std::string::npos) return;
    const std::string_view view(text);
    const std::pair<std::int64_t, const char*> sides[] = {
        {LeadingInteger(view.substr(0, dash)), left},
        {LeadingInteger(view.substr(dash + 1)), right},
    };
    for (auto [number, box] : sides) {
        if (number < 1 || number > FencerList::kSeats) continue;
        window_.Element(box).SetText(sheet_.FencerList.Entry(static_cast<int>(number)).DisplayName);
    }
}

void PoolSheet::SumTouchesScored(int rows) {
    const int positions = Positions();
    rows = std::min({rows, Lines(), positions});
    for (int row = 1; row <= rows; ++row) {
        Element scored = Line("TS", row - 1);
        // A line without a name has no results, whatever its row holds.
        if (!HasName(row - 1)) {
            scored.SetCaption("");
            continue;
        }
        bool any = false;
        std::int64_t sum = 0;
        for (int column = 0; column < positions; ++column) {
            if (!HasName(column)) continue;
            const std::string& text = Cell(row, column).Text();
            if (text.empty()) continue;
            any = true;
            sum += LeadingInteger(text);
        }
        if (any) scored.SetCaption(Decimal(LeadingInteger(scored.Caption()) + sum));
    }
    for (int i = rows; i < positions; ++i) {
        if (!HasName(i)) Line("TS", i).SetCaption("");
    }
}

void PoolSheet::SumTouchesReceived(int rows) {
    rows = std::min(rows, Lines());
    for (int column = 0; column < Positions(); ++column) {
        bool any = false;
        std::int64_t sum = 0;
        for (int row = 1; row <= rows; ++row) {
            if (row == column + 1) continue;
            const std::string& text = Cell(row, column).Text();
            if (text.empty()) continue;
            any = true;
            sum += LeadingInteger(text);
        }
        Element received = Line("TR", column);
        if (any) received.SetCaption(Decimal(LeadingInteger(received.Caption()) + sum));
    }
}

void PoolSheet::RankPool() {
    const int positions = Positions();
    // Victories count the first B + 1 bout slots, within the array.
    const int lastSlot = std::min(Bouts(), kPoolBoutSlots - 1);
    for (int i = 0; i < positions; ++i) {
        const int number = i + 1;
        int victories = 0;
        for (int k = 0; k <= lastSlot; ++k) {
            const PoolBout& bout = sheet_.PoolBouts[static_cast<std::size_t>(k)];
            if (bout.FirstFencer == number && bout.FirstWon != 0) ++victories;
            if (bout.SecondFencer == number && bout.SecondWon != 0) ++victories;
        }
        Line("Vs", i).SetText(HasName(i) ? Decimal(victories) : "");
    }

    std::array<int, kMaxPoolLines> order{};
    std::array<PoolRank, kMaxPoolLines> keys{};
    std::array<int, kMaxPoolLines> places{};
    for (int i = 0; i < positions; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        order[slot] = i;
        // Read back from what the line shows, as the places are to match it.
        if (HasName(i)) {
            keys[slot] = PoolRank{.named = true,
                                  .victories = LeadingInteger(Line("Vs", i).Text()),
                                  .indicator = LeadingInteger(Line("Ind", i).Caption()),
                                  .touchesScored = LeadingInteger(Line("TS", i).Caption())};
        }
    }
    // Highest rank first; equal ranks keep pool order.
    const auto end = order.begin() + positions;
    std::stable_sort(order.begin(), end, [&keys](int x, int y) {
        return keys[static_cast<std::size_t>(x)] > keys[static_cast<std::size_t>(y)];
    });
    // Competition ranking: a tie shares the place and the next place is skipped (1, 2, 2, 4).
    for (int g = 0; g < positions; ++g) {
        const auto slot = static_cast<std::size_t>(g);
        const bool tied = g > 0 && keys[static_cast<std::size_t>(order[slot])] ==
                                       keys[static_cast<std::size_t>(order[slot - 1])];
        places[slot] = tied ? places[slot - 1] : g + 1;
    }
    for (int g = 0; g < positions; ++g) {
        const auto slot = static_cast<std::size_t>(g);
        const int j = order[slot];
        if (sheet_.FencerList.Entry(j + 1).Absent != 0) continue;
        if (places[slot] > sheet_.SheetHeader.FencerCount + 1) continue;
        Line("Pl", j).SetCaption(Decimal(places[slot]));
    }
}

}  // namespace vek
