// The four table windows as data: their elements and index ranges, the seeds, the bracket's
// shape (every place level with the middle of the pair that feeds it), boxes that neither
// overlap nor leave the window, and the live box of the large-screen windows.
#include "scoreboard/table/TableLayouts.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "form/Form.h"
#include "scoreboard/shell/LiveBoxLayout.h"

namespace vek {
namespace {

// One element name with its member count; a count of 0 marks a single element that is not an
// array.
struct Range {
    const char* name;
    int count;  // 0: a single element
};

// Elements of a table of 8: three rounds of seed, name and score arrays, Name4 for the final's
// winner, the bracket lines, and one text box for each of the seven matches (4 + 2 + 1).
const std::vector<Range> kElementsOf8 = {
    {"Seed1", 8},  {"Name1", 8},  {"Score1", 8}, {"Seed2", 4},  {"Name2", 4},  {"Score2", 4},
    {"Seed3", 2},  {"Name3", 2},  {"Score3", 2}, {"Name4", 0},  {"Line1", 8},  {"Line2", 4},
    {"Line3", 4},  {"Line4", 2},  {"Line5", 2},  {"Line6", 0},  {"Line7", 0},  {"Match1", 0},
    {"Match2", 0}, {"Match3", 0}, {"Match4", 0}, {"Match5", 0}, {"Match6", 0}, {"Match7", 0},
};

// A table of 16 has only its first round and the eight places it feeds, plus a text box for each
// of its eight matches.
const std::vector<Range> kElementsOf16 = {
    {"Seed1", 16}, {"Name1", 16}, {"Score1", 16}, {"Name2", 8},  {"Line1", 16}, {"Line2", 8},
    {"Line3", 8},  {"Line4", 0},  {"Match1", 0},  {"Match2", 0}, {"Match3", 0}, {"Match4", 0},
    {"Match5", 0}, {"Match6", 0}, {"Match7", 0},  {"Match8", 0},
};

// Labels and buttons that every table window carries, whatever its size.
const std::vector<const char*> kShared = {
    "lblStripNum",  "lblPoolTabTitle", "lblPoolTab",      "lblStartTimeTitle",
    "lblStartTime", "lblRefNameTitle", "lblRefName",      "lblFormatTitle",
    "lblFormat",    "cmdDone",         "cmdShowControls",
};

struct WindowCase {
    std::string_view name;
    int size;
    bool large;
};

// Two sizes in each of two layout sets give the four windows the parameterised tests run on.
const WindowCase kWindows[] = {
    {TableWindows::k8LoRez, 8, false},
    {TableWindows::k8Large, 8, true},
    {TableWindows::k16LoRez, 16, false},
    {TableWindows::k16Large, 16, true},
};

class TableLayouts : public ::testing::TestWithParam<WindowCase> {};

TEST_P(TableLayouts, HasEveryElementOnceWithItsIndexRange) {
    const WindowCase& c = GetParam();
    // A Form built from the layout data alone, so these checks cover the layout tables themselves,
    // not any sheet logic.
    const Form window{TableWindowLayout(c.name)};
    EXPECT_EQ(window.Caption(), c.size == 16 ? kTableOf16Caption : kTableOf8Caption);
    EXPECT_TRUE(window.KeyPreview());
    for (const Range& r : c.size == 16 ? kElementsOf16 : kElementsOf8) {
        SCOPED_TRACE(r.name);
        const std::vector<Element> members = window.Array(r.name);
        // A single element must not also answer as an array, and it must be found by name.
        if (r.count == 0) {
            EXPECT_TRUE(members.empty());
            EXPECT_TRUE(window.Element(r.name).Exists());
            continue;
        }
        // ASSERT stops the test here, so the index loop below never reads past the members the
        // window actually has.
        ASSERT_EQ(static_cast<int>(members.size()), r.count);
        // Members carry indices 0 to count - 1 in order, with no gaps.
        for (int i = 0; i < r.count; ++i)
            EXPECT_EQ(members[static_cast<std::size_t>(i)].Index(), i);
    }
    for (const char* name : kShared) EXPECT_TRUE(window.Element(name).Exists()) << name;
    EXPECT_EQ(window.Element("cmdDone").Caption(), "Done");
    EXPECT_EQ(window.Element("cmdShowControls").Caption(), "Show Controls");
    EXPECT_EQ(window.Element("lblPoolTabTitle").Caption(), "Tableau:");
    EXPECT_EQ(window.Element("lblFormatTitle").Caption(), "Format:");
    // Match text boxes start hidden: 8 in a table of 16, 7 in a table of 8.
    for (int m = 1; m <= (c.size == 16 ? 8 : 7); ++m) {
        const Element text = window.Element("Match" + std::to_string(m));
        EXPECT_FALSE(text.Visible()) << m;
        EXPECT_EQ(text.Kind(), ElementKind::TextBox) << m;
    }
}

TEST_P(TableLayouts, SeedsReadInBracketOrder) {
    const WindowCase& c = GetParam();
    const Form window{TableWindowLayout(c.name)};
    // Each adjacent pair sums to size + 1, so the top seed meets the bottom one. In the table of
    // 8, 1 + 8, 5 + 4, 3 + 6 and 7 + 2 all make 9; in the table of 16, 1 + 16 and 9 + 8 make 17.
    const std::vector<std::string> first =
        c.size == 16 ? std::vector<std::string>{"1", "16", "9",  "8", "5", "12", "13", "4",
                                                "3", "14", "11", "6", "7", "10", "15", "2"}
                     : std::vector<std::string>{"1", "8", "5", "4", "3", "6", "7", "2"};
    std::vector<std::string> shown;
    for (const Element& seed : window.Array("Seed1")) shown.push_back(seed.Caption());
    EXPECT_EQ(shown, first);
    // Only the table of 8 has later-round seed arrays, and they pair the same way: 1 + 4 = 3 + 2 =
    // 5, then 1 + 2.
    if (c.size == 8) {
        shown.clear();
        for (const Element& seed : window.Array("Seed2")) shown.push_back(seed.Caption());
        EXPECT_EQ(shown, (std::vector<std::string>{"1", "4", "3", "2"}));
        shown.clear();
        for (const Element& seed : window.Array("Seed3")) shown.push_back(seed.Caption());
        EXPECT_EQ(shown, (std::vector<std::string>{"1", "2"}));
    }
}

// The vertical centre of an element, rounded down by integer division.
int Middle(const Element& e) {
    return e.Top() + e.Height() / 2;
}

// Each place of a later round sits level with the middle of its two feeding rows, right of
// them, and the line joining those rows runs from one middle to the other.
TEST_P(TableLayouts, EveryPlaceIsFedByTheLineJoiningItsPair) {
    const WindowCase& c = GetParam();
    const Form window{TableWindowLayout(c.name)};
    struct Step {
        const char* from;
        const char* to;
        const char* join;
        int places;
    };
    // Round-one names feed Name2 through Line2, one place for each pair, size / 2 places in all.
    // The table of 8 adds Name2 to Name3 through Line4, and Name3 to the single Name4 through
    // Line6.
    std::vector<Step> steps = {{"Name1", "Name2", "Line2", c.size / 2}};
    if (c.size == 8) {
        steps.push_back({"Name2", "Name3", "Line4", 2});
        steps.push_back({"Name3", "Name4", "Line6", 1});
    }
    for (const Step& s : steps) {
        for (int k = 0; k < s.places; ++k) {
            SCOPED_TRACE(std::string(s.to) + " " + std::to_string(k));
            // Rows 2k and 2k + 1 feed place k; for example, rows 2 and 3 feed place 1.
            const Element upper = window.Element(s.from, 2 * k);
            const Element lower = window.Element(s.from, 2 * k + 1);
            // A step with one place refers to a single element, not to member 0 of an array.
            const Element place = s.places == 1 ? window.Element(s.to) : window.Element(s.to, k);
            const Element join = s.places == 1 ? window.Element(s.join) : window.Element(s.join, k);
            // The upper row ends above the lower one, with one unit of slack.
            EXPECT_LE(upper.Top() + upper.Height(), lower.Top() + 1);
            EXPECT_NEAR(Middle(place), (Middle(upper) + Middle(lower)) / 2, 15);
            EXPECT_GT(place.Left(), upper.Left() + upper.Width());
            // The joining line is vertical: its two x coordinates match, and its ends sit at the
            // middles of the two rows it joins.
            EXPECT_EQ(join.Data().left, join.Data().x2);  // upright
            EXPECT_NEAR(join.Data().top, Middle(upper), 15);
            EXPECT_NEAR(join.Data().y2, Middle(lower), 15);
            EXPECT_LE(join.Data().left, place.Left());
        }
    }
    // Round-one lines use the bracket colour; in the table of 16, the single Line4 uses the
    // divider colour.
    for (const Element& line : window.Array("Line1")) {
        EXPECT_EQ(line.BorderColour(), TableColours::kBracket);
    }
    if (c.size == 16) {
        EXPECT_EQ(window.Element("Line4").BorderColour(), TableColours::kDivider);
    }
}

// An element's box in window coordinates; "what" names it for failure messages, with an index for
// array members.
struct Rect {
    std::string what;
    int left, top, right, bottom;
};

Rect RectOf(const Element& e) {
    const std::string what =
        e.Name() + (e.Index() >= 0 ? "(" + std::to_string(e.Index()) + ")" : "");
    return {what, e.FormLeft(), e.FormTop(), e.FormLeft() + e.Width(), e.FormTop() + e.Height()};
}

// Boxes, buttons, the texts around the bracket and the live box stay inside the window and
// clear of each other. Seed labels are left out: those of the later rounds show only while
// the round before is hidden, in its place.
TEST_P(TableLayouts, BoxesStayInsideTheWindowAndApart) {
    const WindowCase& c = GetParam();
    const Form window{TableWindowLayout(c.name)};
    std::vector<Rect> rects;
    // Elements inside a parent, those of the live box, are skipped. The frame that holds them is
    // checked as one box.
    for (int id = 0; id < window.ElementCount(); ++id) {
        const Element e = window.ElementAt(id);
        if (e.Parent().Exists()) continue;  // inside the live box
        const bool text = e.Kind() == ElementKind::TextBox || e.Kind() == ElementKind::Button ||
                          e.Kind() == ElementKind::Frame;
        // rfind with position 0 tests for the "Seed" prefix, which leaves every seed label out.
        const bool info = e.Kind() == ElementKind::Label && e.Name().rfind("Seed", 0) != 0;
        if (text || info) rects.push_back(RectOf(e));
    }
    // Each pair is compared once. Edges compare with <=, so boxes that touch count as apart.
    for (std::size_t a = 0; a < rects.size(); ++a) {
        const Rect& r = rects[a];
        EXPECT_GE(r.left, 0) << r.what;
        EXPECT_GE(r.top, 0) << r.what;
        EXPECT_LE(r.right, window.Width()) << r.what;
        EXPECT_LE(r.bottom, window.Height()) << r.what;
        for (std::size_t b = a + 1; b < rects.size(); ++b) {
            const Rect& o = rects[b];
            // Two boxes are apart when they are separated on either axis.
            const bool apart =
                r.right <= o.left || o.right <= r.left || r.bottom <= o.top || o.bottom <= r.top;
            EXPECT_TRUE(apart) << r.what << " overlaps " << o.what;
        }
    }
}

TEST_P(TableLayouts, LargeWindowsCarryTheLiveBox) {
    const WindowCase& c = GetParam();
    const Form window{TableWindowLayout(c.name)};
    const Element box = window.Element("fraBox");
    // Both checks ASSERT: the small windows end the test here, and the optional is dereferenced
    // below only when it holds a value.
    ASSERT_EQ(box.Exists(), c.large);
    ASSERT_EQ(TableLiveBoxPlaceFor(c.name).has_value(), c.large);
    if (!c.large) return;
    // The frame's left, top, width and height equal the place the live-box layout reports for this
    // window.
    const TwipsRect place = *TableLiveBoxPlaceFor(c.name);
    EXPECT_EQ(box.Left(), place.left);
    EXPECT_EQ(box.Top(), place.top);
    EXPECT_EQ(box.Width(), place.width);
    EXPECT_EQ(box.Height(), place.height);
    EXPECT_TRUE(window.Element("lblScore_Left").Exists());
    EXPECT_EQ(window.BackColour(), kBlack);
}

// The window's own name becomes the test's name, so each failure shows which window broke.
INSTANTIATE_TEST_SUITE_P(Windows, TableLayouts, ::testing::ValuesIn(kWindows),
                         [](const auto& param) { return std::string(param.param.name); });

// An upper-case name still finds its window. An unknown name yields a layout with no elements, and
// an empty geometry result.
TEST(TableLayouts, NamesAreFoundWhateverTheirCaseAndOthersGiveNothing) {
    EXPECT_EQ(TableWindowLayout("FRMDE16_720").name, TableWindows::k16Large);
    EXPECT_TRUE(TableWindowLayout("frmPool8_720").elements.empty());
    EXPECT_FALSE(TableGeometryFor("frmDE32_720"));
}

}  // namespace
}  // namespace vek
