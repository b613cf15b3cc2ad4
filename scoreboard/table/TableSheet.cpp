// The direct-elimination sheet's logic on the two table windows.
#include "scoreboard/table/TableSheet.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "scoreboard/shell/LiveBoxCaption.h"
#include "scoreboard/table/TableLayouts.h"

namespace vek {
namespace {

constexpr int kMatchesOf8 = 7;
constexpr int kMatchesOf16 = 8;
constexpr int kFinalOf8 = 7;

int MatchesOf(int tableSize) {
    return tableSize == 16 ? kMatchesOf16 : kMatchesOf8;
}

// The seat number a seed label shows; 0 when it shows none.
int SeedNumber(const Element& seed) {
    const std::string& caption = seed.Caption();
    int value = 0;
    const auto [end, error] =
        std::from_chars(caption.data(), caption.data() + caption.size(), value);
    return error == std::errc() && end == caption.data() + caption.size() ? value : 0;
}

void ForEach(const Form& window, std::initializer_list<const char*> arrays,
             const std::function<void(Element&)>& apply) {
    for (const char* name : arrays) {
        for (Element e : window.Array(name)) apply(e);
    }
}

void SetArraysVisible(const Form& window, std::initializer_list<const char*> arrays, bool visible) {
    ForEach(window, arrays, [visible](Element& e) { e.SetVisible(visible); });
}

// The priority mark of a bout: who won a tie. A bout still at 0-0 has not been fenced: its
// winner field holds 0, which would otherwise name the fencer at position 0.
std::int16_t PriorityMark(std::int16_t first, std::int16_t second, std::int16_t winner,
                          const TableMatch& match) {
    if (first != second || first == 0) return 0;
    if (winner == match.FirstFencer) return -1;
    if (winner == match.SecondFencer) return 1;
    return 0;
}

}  // namespace

std::string MatchTextFor(const MatchScores& scores, bool secondWon) {
    const int leadingMark = secondWon ? 1 : -1;
    std::string text;
    for (int bout = 0; bout < 3; ++bout) {
        const int first = scores[static_cast<std::size_t>(bout)];
        const int second = scores[static_cast<std::size_t>(3 + bout)];
        const int mark = scores[static_cast<std::size_t>(6 + bout)];
        if (bout == 2 && first == 0 && second == 0 && mark == 0) break;
        const int leading = secondWon ? second : first;
        const int other = secondWon ? first : second;
        if (!text.empty()) text += ", ";
        text += std::to_string(leading);
        if (mark != 0 && mark == leadingMark) {
            text += "p-" + std::to_string(other);
        } else if (mark != 0 && mark == -leadingMark) {
            text += "-" + std::to_string(other) + "p";
        } else {
            text += "-" + std::to_string(other);
        }
    }
    return text;
}

// Where match m sits in the bracket: its two rows and the place its winner goes to.
struct TableSheet::Places {
    const char* name = nullptr;
    const char* score = nullptr;
    int upper = 0;
    int lower = 0;
    const char* winner = nullptr;
    int winnerIndex = -1;  // -1: a single box

    static std::optional<Places> Of(int tableSize, int m) {
        if (m < 1 || m > MatchesOf(tableSize)) return std::nullopt;
        if (tableSize == 16 || m <= 4)
            return Places{"Name1", "Score1", 2 * m - 2, 2 * m - 1, "Name2", m - 1};
        if (m <= 6) return Places{"Name2", "Score2", 2 * m - 10, 2 * m - 9, "Name3", m - 5};
        return Places{"Name3", "Score3", 0, 1, "Name4", -1};
    }
};

TableSheet::TableSheet(Form& table8, Form& table16, ScoreSheetState& sheet,
                       CaptionSource liveBoxCaption)
    : table8_(table8),
      table16_(table16),
      sheet_(sheet),
      liveBoxCaption_(std::move(liveBoxCaption)) {}

Form& TableSheet::Window(int tableSize) const {
    return tableSize == 16 ? table16_ : table8_;
}

const FencerEntry* TableSheet::Fencer(int position) const {
    return sheet_.FencerList.Find(position + 1);
}

std::string TableSheet::SeatName(int seat) const {
    const FencerEntry* entry = sheet_.FencerList.Find(seat);
    if (!entry) return {};
    return entry->Absent != 0 ? std::string(kByeName) : entry->DisplayName;
}

// ---- reset and seeding ------------------------------------------------------------------------

void TableSheet::ResetTableOf8() {
    ForEach(table8_, {"Name1", "Score1", "Name2", "Score2", "Name3", "Score3"},
            [](Element& e) { e.SetText(""); });
    Element winner = table8_.Element("Name4");
    winner.SetText("");
    winner.SetEnabled(true);
    ForEach(table8_, {"Name1", "Name2", "Name3"}, [](Element& e) { e.SetEnabled(true); });
    for (int row = 0; row < 8; ++row) {
        table8_.Element("Seed1", row).SetCaption(std::to_string(kSeedsOf8[row]));
    }
    ForEach(table8_, {"Score1", "Score2", "Score3"}, [](Element& e) { e.SetLocked(true); });
}

void TableSheet::ResetTableOf16() {
    ForEach(table16_, {"Name1", "Score1", "Name2"}, [](Element& e) { e.SetText(""); });
    ForEach(table16_, {"Name1", "Name2"}, [](Element& e) { e.SetEnabled(true); });
    ForEach(table16_, {"Score1"}, [](Element& e) { e.SetLocked(true); });
}

void TableSheet::SeedTables() {
    SheetHeader& h = sheet_.SheetHeader;
    const auto seedBySeedLabels = [this](Form& window) {
        for (Element seed : window.Array("Seed1")) {
            const int seat = SeedNumber(seed);
            if (sheet_.FencerList.Find(seat)) {
                window.Element("Name1", seed.Index()).SetText(SeatName(seat));
            }
        }
    };
    const auto byesInEmptyRows = [](Form& window) {
        for (Element name : window.Array("Name1")) {
            if (name.Text().empty()) name.SetText(kByeName);
        }
    };

    if (h.FencerCount >= 9) {
        h.TableSize = 16;
        ResetTableOf16();
        seedBySeedLabels(table16_);
        byesInEmptyRows(table16_);
        return;
    }

    h.TableSize = 8;
    ResetTableOf8();
    if (h.StartCount >= 9) {
        // The table of 8 goes on from a table of 16: its rows are the winners of matches 1 to
        // 8 in order. A match without a winner leaves its row to become a bye rather than
        // repeat the row above.
        for (int i = 1; i <= 8; ++i) {
            const TableMatch& match = sheet_.TableOf16[static_cast<std::size_t>(i)];
            std::optional<int> position;
            if (match.FirstWon != 0) position = match.FirstFencer;
            if (match.SecondWon != 0) position = match.SecondFencer;
            if (position && Fencer(*position)) {
                table8_.Element("Name1", i - 1).SetText(SeatName(*position + 1));
            }
        }
    } else {
        seedBySeedLabels(table8_);
    }
    byesInEmptyRows(table8_);
    h.SheetKind = SheetKinds::Table;
    h.LastSeat = static_cast<std::int16_t>(h.FencerCount - 1);
    ShowColumnsOf8(h.FencerCount);
}

void TableSheet::ShowColumnsOf8(int fencerCount) {
    SetArraysVisible(table8_,
                     {"Seed1", "Name1", "Score1", "Line1", "Line2", "Seed2", "Name2", "Score2",
                      "Line3", "Line4"},
                     false);
    SetArraysVisible(table8_, {"Seed3"}, fencerCount < 3);
    if (fencerCount > 2) {
        SetArraysVisible(table8_, {"Name2", "Score2", "Line3", "Line4"}, true);
        if (fencerCount < 5) SetArraysVisible(table8_, {"Seed2"}, true);
    }
    if (fencerCount >= 5) {
        SetArraysVisible(table8_, {"Seed1", "Name1", "Score1", "Line1", "Line2"}, true);
    }
}

// ---- the detail fills -------------------------------------------------------------------------

void TableSheet::FillTableOf8() {
    FillTable(table8_, 8);
}

void TableSheet::FillTableOf16() {
    FillTable(table16_, 16);
}

void TableSheet::FillTable(Form& window, int tableSize) {
    window.Element("lblStripNum")
        .SetCaption(StripLabelFromCaption(liveBoxCaption_ ? liveBoxCaption_() : std::string()));
    const auto& matches = tableSize == 16 ? std::span<const TableMatch>(sheet_.TableOf16)
                                          : std::span<const TableMatch>(sheet_.TableOf8);
    for (int m = 1; m <= MatchesOf(tableSize); ++m) {
        ApplyMatch(window, tableSize, m, matches[static_cast<std::size_t>(m)]);
    }
    if (tableSize == 16) {
        ForEach(window, {"Name1"}, [](Element& e) { e.SetBackColour(TableColours::kBox); });
    } else {
        ForEach(window, {"Name1", "Name2", "Name3"},
                [](Element& e) { e.SetBackColour(TableColours::kBox); });
    }
    const SheetHeader& h = sheet_.SheetHeader;
    ShowCurrentMatch(window, tableSize, tableSize == 16 ? h.NextMatch16 : h.NextMatch8);
    ShowTitles(window);
}

void TableSheet::ApplyMatch(Form& window, int tableSize, int match, const TableMatch& m) {
    const std::optional<Places> p = Places::Of(tableSize, match);
    if (!p) return;
    Element upperName = window.Element(p->name, p->upper);
    Element lowerName = window.Element(p->name, p->lower);
    Element upperScore = window.Element(p->score, p->upper);
    Element lowerScore = window.Element(p->score, p->lower);
    Element winner =
        p->winnerIndex < 0 ? window.Element(p->winner) : window.Element(p->winner, p->winnerIndex);
    const int next =
        tableSize == 16 ? sheet_.SheetHeader.NextMatch16 : sheet_.SheetHeader.NextMatch8;

    const auto writeWinner = [&](int position) {
        if (const FencerEntry* fencer = Fencer(position)) winner.SetText(fencer->DisplayName);
    };
    const auto lockScores = [&](bool locked) {
        upperScore.SetLocked(locked);
        lowerScore.SetLocked(locked);
    };
    const auto won = [&](int position) {
        upperScore.SetText(std::to_string(m.SecondTotal));
        lowerScore.SetText(std::to_string(m.FirstTotal));
        writeWinner(position);
        if (tableSize != 16 && match == kFinalOf8) {
            lockScores(false);
            return;
        }
        if (match < next && winner.Text().empty()) winner.SetText(kByeName);
        lockScores(upperName.Text() == kByeName || lowerName.Text() == kByeName);
    };

    if (m.SecondWon != 0) won(m.SecondFencer);
    if (m.FirstWon != 0) won(m.FirstFencer);
    if (m.SecondDefaulted != 0) {
        upperName.SetText(kDefaultedName);
        writeWinner(m.FirstFencer);
        lockScores(true);
    }
    if (m.FirstDefaulted != 0) {
        lowerName.SetText(kDefaultedName);
        writeWinner(m.SecondFencer);
        lockScores(true);
    }
}

void TableSheet::ShowCurrentMatch(Form& window, int tableSize, int current) {
    const std::optional<Places> p = Places::Of(tableSize, current);
    if (!p) return;
    window.Element(p->name, p->upper).SetBackColour(TableColours::kUpperRow);
    window.Element(p->name, p->lower).SetBackColour(TableColours::kLowerRow);
    Element text = window.Element("Match" + std::to_string(current));
    text.SetText("");
    text.Hide();
}

void TableSheet::ShowTitles(Form& window) {
    static constexpr std::pair<const char*, const char*> kTitles[] = {
        {"lblPoolTab", "lblPoolTabTitle"},
        {"lblStartTime", "lblStartTimeTitle"},
        {"lblRefName", "lblRefNameTitle"},
        {"lblFormat", "lblFormatTitle"},
    };
    for (const auto& [value, title] : kTitles) {
        window.Element(title).SetVisible(!window.Element(value).Caption().empty());
    }
}

// ---- match texts ------------------------------------------------------------------------------

void TableSheet::BuildMatchScores(int tableSize, int match) {
    MatchScores& s = sheet_.MatchScores;
    s = {};
    if (match < 1 || match > MatchesOf(tableSize)) return;
    const TableMatch& m = tableSize == 16 ? sheet_.TableOf16[static_cast<std::size_t>(match)]
                                          : sheet_.TableOf8[static_cast<std::size_t>(match)];
    s = {m.Bout1First,
         m.Bout2First,
         m.Bout3First,
         m.Bout1Second,
         m.Bout2Second,
         m.Bout3Second,
         PriorityMark(m.Bout1First, m.Bout1Second, m.Bout1Winner, m),
         PriorityMark(m.Bout2First, m.Bout2Second, m.Bout2Winner, m),
         PriorityMark(m.Bout3First, m.Bout3Second, m.Bout3Winner, m)};
}

std::string TableSheet::MatchText(bool secondWon) const {
    return MatchTextFor(sheet_.MatchScores, secondWon);
}

void TableSheet::ShowMatchTexts() {
    for (int size : {8, 16}) {
        for (int match = 1; match <= MatchesOf(size); ++match) {
            Element text = Window(size).Element("Match" + std::to_string(match));
            text.Hide();
            text.SetText("");
        }
    }
    const SheetHeader& h = sheet_.SheetHeader;
    if (h.MatchType != MatchTypes::BestTwoOfThree) return;
    const int tableSize = h.TableSize == 16 ? 16 : 8;
    const int next = tableSize == 16 ? h.NextMatch16 : h.NextMatch8;
    const int last = std::min(next - 1, MatchesOf(tableSize));
    Form& window = Window(tableSize);
    for (int match = 1; match <= last; ++match) {
        BuildMatchScores(tableSize, match);
        const TableMatch& m = tableSize == 16 ? sheet_.TableOf16[static_cast<std::size_t>(match)]
                                              : sheet_.TableOf8[static_cast<std::size_t>(match)];
        Element text = window.Element("Match" + std::to_string(match));
        text.SetVisible(m.FirstTotal != 0 || m.SecondTotal != 0);
        text.SetText(MatchText(m.SecondWon != 0));
    }
}

// ---- activation -------------------------------------------------------------------------------

void TableSheet::ShowRoundOf8() {
    const int next = sheet_.SheetHeader.NextMatch8;
    table8_.Element("lblPoolTab").SetCaption(next > 6 ? "T2" : next > 4 ? "T4" : "T8");
    table8_.Element("cmdDone").SetEnabled(true);
}

void TableSheet::ShowRoundOf16() {
    Element round = table16_.Element("lblPoolTab");
    if (round.Caption().empty()) round.SetCaption("T16");
    table16_.Element("cmdDone").SetEnabled(true);
}

void TableSheet::ActivateTableOf8() {
    ShowRoundOf8();
    FillTableOf8();
}

void TableSheet::ActivateTableOf16() {
    ShowRoundOf16();
    FillTableOf16();
}

bool TableSheet::Activate(const Form& window) {
    if (&window == &table8_) {
        ActivateTableOf8();
        return true;
    }
    if (&window == &table16_) {
        ActivateTableOf16();
        return true;
    }
    return false;
}

}  // namespace vek
