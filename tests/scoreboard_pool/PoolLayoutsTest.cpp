// The four pool windows as data: their elements and index ranges, the geometry of the grid
// and result columns, the live box of the large-screen windows, and the scrolled viewport.
#include "scoreboard/pool/PoolLayouts.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "form/Form.h"
#include "scoreboard/shell/LiveBoxLayout.h"

namespace vek {
namespace {

struct WindowCase {
    std::string_view name;
    int positions;
    bool large;
    // Headings that differ between the windows.
    std::vector<std::pair<const char*, const char*>> captions;
};

const std::vector<WindowCase> kWindows = {
    {PoolWindows::k8LoRez,
     8,
     false,
     {{"Label6", " On Strip Now:                           Next:                Followed By:"},
      {"Label8", "Bout Number"},
      {"lblRefNameTitle", "Referee:"},
      {"lblStartTimeTitle", "Time:"},
      {"lblPoolTabTitle", "Pool:"},
      {"Frame1", "Strip"},
      {"cmdShowControls", "Controls"}}},
    {PoolWindows::k8Large,
     8,
     true,
     {{"Label13", "On Strip Now:"},
      {"Label14", "Next:"},
      {"Label15", "Followed By:"},
      {"Label8", "Bout Number:"},
      {"lblRefNameTitle", "Referee:"},
      {"lblStartTimeTitle", "Start Time:"},
      {"lblPoolTabTitle", "Pool:"},
      {"Frame1", "Strip"},
      {"cmdShowControls", "Show Controls"}}},
    {PoolWindows::k16LoRez,
     16,
     false,
     {{"Label13", "On Strip Now:"},
      {"Label14", "Next:"},
      {"Label15", "Followed By:"},
      {"Label8", "Bout Number"},
      {"lblRefNameTitle", "Ref:"},
      {"lblStartTimeTitle", "Start Time:"},
      {"lblPoolTabTitle", "Pool:"},
      {"Label6", "Strip"},
      {"Frame1", ""},
      {"cmdShowControls", "Controls"}}},
    {PoolWindows::k16Large,
     16,
     true,
     {{"Label13", "On Strip Now:"},
      {"Label14", "Next:"},
      {"Label15", "Followed By:"},
      {"Label8", "Bout Number:"},
      {"lblRefNameTitle", "Referee:"},
      {"lblStartTimeTitle", "Start Time:"},
      {"lblPoolTabTitle", "Pool:"},
      {"Label6", "Strip"},
      {"Frame1", ""},
      {"cmdShowControls", "Show Controls"}}},
};

void PrintTo(const WindowCase& c, std::ostream* out) {
    *out << c.name;
}

// Elements every pool window has once.
constexpr const char* kSingles[] = {
    "Label1",
    "Label2",
    "Label3",
    "Label4",
    "Label5",
    "Label8",
    "Label9",
    "Label10",
    "lblStripNum",
    "lstBoutList",
    "NowRt",
    "NowLt",
    "NextRt",
    "NextLt",
    "HoleRt",
    "HoleLt",
    "lblBoutNumber",
    "lblNumBouts",
    "lblRefName",
    "lblStartTime",
    "lblPoolTab",
    "lblRefNameTitle",
    "lblStartTimeTitle",
    "lblPoolTabTitle",
    "cmdDone",
    "cmdShowControls",
    "Frame1",
};

std::vector<std::string> LineArrays(int positions) {
    std::vector<std::string> names{"PoolNum", "FName", "Vs", "TS", "TR", "Ind", "Pl"};
    for (int row = 1; row <= positions; ++row) names.push_back("bout" + std::to_string(row));
    return names;
}

class PoolWindowTest : public ::testing::TestWithParam<WindowCase> {};

TEST_P(PoolWindowTest, HasEveryElementWithItsIndexRange) {
    const WindowCase& c = GetParam();
    Form window{PoolWindowLayout(c.name)};
    EXPECT_EQ(window.Name(), c.name);
    EXPECT_EQ(window.Caption(), "Pool Score Sheet");
    EXPECT_TRUE(window.KeyPreview());
    EXPECT_EQ(window.BackColour(), c.large ? kBlack : kButtonFace);

    for (const std::string& name : LineArrays(c.positions)) {
        const std::vector<Element> members = window.Array(name);
        ASSERT_EQ(static_cast<int>(members.size()), c.positions) << name;
        for (int i = 0; i < c.positions; ++i) EXPECT_EQ(members[i].Index(), i) << name;
    }
    // No row beyond the window's positions.
    EXPECT_FALSE(window.Element("bout" + std::to_string(c.positions + 1), 0).Exists());
    for (const char* name : kSingles) EXPECT_TRUE(window.Element(name).Exists()) << name;
    for (const auto& [name, caption] : c.captions) {
        ASSERT_TRUE(window.Element(name).Exists()) << name;
        EXPECT_EQ(window.Element(name).Caption(), caption) << name;
    }
    EXPECT_EQ(window.Element("Label10").Caption(), "Bouts to Go");
    EXPECT_EQ(window.Element("Label9").Caption(), "Remaining:");
    EXPECT_EQ(window.Element("cmdDone").Caption(), "Done");
    EXPECT_EQ(window.Element("lblStripNum").Caption(), "#1");
    EXPECT_EQ(window.Element("lblRefName").Caption(), "");

    // Column headings: "V" to "Pl" over the results, the opponents' numbers over the grid.
    const char* results[] = {"V", "TS", "TR", "Ind", "Pl"};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(window.Element("Label" + std::to_string(k + 1)).Caption(), results[k]);
    }
    for (int col = 0; col < c.positions; ++col) {
        const Element number = window.Element(col < 8 ? "Label7" : "Label12", col % 8);
        ASSERT_TRUE(number.Exists()) << col;
        EXPECT_EQ(number.Caption(), std::to_string(col + 1));
        EXPECT_EQ(number.Left(), window.Element("bout1", col).Left());
    }
    EXPECT_EQ(window.Element("Label12", 0).Exists(), c.positions == 16);
}

TEST_P(PoolWindowTest, LinesAndCellsHaveTheirDesignLook) {
    const WindowCase& c = GetParam();
    Form window{PoolWindowLayout(c.name)};
    for (int i = 0; i < c.positions; ++i) {
        const Element number = window.Element("PoolNum", i);
        EXPECT_EQ(number.Kind(), ElementKind::Label);
        EXPECT_EQ(number.Caption(), std::to_string(i + 1));
        EXPECT_TRUE(number.Data().bordered);
        EXPECT_EQ(number.BackColour(), PoolColours::kWindowBackground);
        const Element name = window.Element("FName", i);
        EXPECT_EQ(name.Kind(), ElementKind::TextBox);
        EXPECT_TRUE(name.Locked());
        EXPECT_EQ(name.BackColour(), PoolColours::kWindowBackground);
        const Element victories = window.Element("Vs", i);
        EXPECT_EQ(victories.Kind(), ElementKind::TextBox);
        EXPECT_TRUE(victories.Locked());
        EXPECT_EQ(victories.BackColour(), kButtonFace);
        for (const char* result : {"TS", "TR", "Ind", "Pl"}) {
            const Element box = window.Element(result, i);
            EXPECT_EQ(box.Kind(), ElementKind::Label) << result;
            EXPECT_TRUE(box.Data().bordered) << result;
            EXPECT_EQ(box.Alignment(), Alignment::Centre) << result;
        }
        for (int col = 0; col < c.positions; ++col) {
            const Element cell = window.Element("bout" + std::to_string(i + 1), col);
            EXPECT_EQ(cell.Kind(), ElementKind::TextBox);
            EXPECT_EQ(cell.Alignment(), Alignment::Centre);
            EXPECT_EQ(cell.BackColour(), col == i ? kBlack : PoolColours::kWindowBackground)
                << "row " << i + 1 << " column " << col;
        }
    }
    for (const char* box : {"NowRt", "NowLt", "NextRt", "NextLt", "HoleRt", "HoleLt"}) {
        EXPECT_EQ(window.Element(box).Kind(), ElementKind::TextBox) << box;
        EXPECT_TRUE(window.Element(box).Locked()) << box;
    }
    // Right above left in each upcoming bout.
    EXPECT_LT(window.Element("NowRt").Top(), window.Element("NowLt").Top());
    EXPECT_EQ(window.Element("lstBoutList").Kind(), ElementKind::List);
}

// Every element lies inside its frame (or the window), and no two elements of one frame
// cover each other. The viewport's grid frame is larger than its picture box by design.
TEST_P(PoolWindowTest, ElementsLieInsideTheirFrameWithoutOverlapping) {
    const WindowCase& c = GetParam();
    Form window{PoolWindowLayout(c.name)};
    ASSERT_GT(window.ElementCount(), 0);
    for (int id = 0; id < window.ElementCount(); ++id) {
        const Element e = window.ElementAt(id);
        const Element parent = e.Parent();
        if (e.Name() == "Frame1" && parent.Exists() && parent.Name() == "Picture1") continue;
        const int width = parent.Exists() ? parent.Width() : window.Width();
        const int height = parent.Exists() ? parent.Height() : window.Height();
        EXPECT_GE(e.Left(), 0) << e.Name() << "(" << e.Index() << ")";
        EXPECT_GE(e.Top(), 0) << e.Name() << "(" << e.Index() << ")";
        EXPECT_LE(e.Left() + e.Width(), width) << e.Name() << "(" << e.Index() << ")";
        EXPECT_LE(e.Top() + e.Height(), height) << e.Name() << "(" << e.Index() << ")";

        for (int other = id + 1; other < window.ElementCount(); ++other) {
            const Element o = window.ElementAt(other);
            if (o.Data().parent != e.Data().parent) continue;
            const bool apart = e.Left() + e.Width() <= o.Left() ||
                               o.Left() + o.Width() <= e.Left() ||
                               e.Top() + e.Height() <= o.Top() || o.Top() + o.Height() <= e.Top();
            // The live box is laid out by its own rules.
            if (e.Parent().Exists() && e.Parent().Name() == "fraBox") continue;
            EXPECT_TRUE(apart) << e.Name() << "(" << e.Index() << ") and " << o.Name() << "("
                               << o.Index() << ")";
        }
    }
}

TEST_P(PoolWindowTest, LargeWindowsCarryTheLiveBox) {
    const WindowCase& c = GetParam();
    Form window{PoolWindowLayout(c.name)};
    const Element frame = window.Element("fraBox");
    ASSERT_EQ(frame.Exists(), c.large);
    if (!c.large) return;
    const TwipsRect place = *PoolLiveBoxPlaceFor(c.name);
    EXPECT_EQ(frame.Left(), place.left);
    EXPECT_EQ(frame.Top(), place.top);
    EXPECT_EQ(frame.Width(), place.width);
    EXPECT_EQ(frame.Height(), place.height);
    EXPECT_EQ(frame.Caption(), kLiveBoxCaption);

    // Every element of the box, as the separate box window has it, inside this frame.
    Form reference{LoRezLiveBoxLayout()};
    const int boxId = reference.Element("fraBox").Id();
    int found = 0;
    for (int id = 0; id < reference.ElementCount(); ++id) {
        const Element want = reference.ElementAt(id);
        if (want.Data().parent != boxId) continue;
        ++found;
        const Element got = window.Element(want.Name());
        ASSERT_TRUE(got.Exists()) << want.Name();
        EXPECT_EQ(got.Parent().Id(), frame.Id()) << want.Name();
        EXPECT_EQ(got.Kind(), want.Kind()) << want.Name();
        EXPECT_EQ(got.Caption(), want.Caption()) << want.Name();
        EXPECT_EQ(got.Visible(), want.Visible()) << want.Name();
    }
    EXPECT_GT(found, 0);
}

INSTANTIATE_TEST_SUITE_P(Windows, PoolWindowTest, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<WindowCase>& window) {
                             return std::string(window.param.name.substr(3));
                         });

// Places from the geometry table, in the grid frame.
struct PlaceCase {
    std::string_view window;
    const char* element;
    int index;
    int left, top, width, height;
};

TEST(PoolGeometryTest, CellsNamesAndResultsSitWhereTheTableSays) {
    const PlaceCase cases[] = {
        {PoolWindows::k8LoRez, "bout1", 0, 2220, 780, 375, 375},
        {PoolWindows::k8LoRez, "bout3", 5, 2220 + 5 * 420, 780 + 2 * 420, 375, 375},
        {PoolWindows::k8LoRez, "FName", 7, 540, 780 + 7 * 420, 1575, 375},
        {PoolWindows::k8LoRez, "Ind", 4, 7020, 780 + 4 * 420, 555, 375},
        {PoolWindows::k8Large, "bout8", 7, 5520 + 7 * 840, 720 + 7 * 840, 750, 750},
        {PoolWindows::k8Large, "PoolNum", 2, 120, 720 + 2 * 840, 750, 750},
        {PoolWindows::k8Large, "TS", 1, 13080, 720 + 840, 870, 750},
        {PoolWindows::k8Large, "Pl", 0, 16200, 720, 750, 750},
        {PoolWindows::k16LoRez, "bout16", 14, 2220 + 14 * 420, 780 + 15 * 420, 375, 375},
        {PoolWindows::k16LoRez, "Vs", 15, 9000, 780 + 15 * 420, 375, 375},
        {PoolWindows::k16LoRez, "Pl", 9, 10980, 780 + 9 * 420, 375, 375},
        {PoolWindows::k16Large, "bout9", 3, 3360 + 3 * 480, 480 + 8 * 480, 450, 450},
        {PoolWindows::k16Large, "FName", 12, 600, 480 + 12 * 480, 2715, 450},
        {PoolWindows::k16Large, "Ind", 0, 12720, 480, 695, 450},
        {PoolWindows::k16Large, "TR", 15, 12120, 480 + 15 * 480, 555, 450},
    };
    for (const PlaceCase& c : cases) {
        Form window{PoolWindowLayout(c.window)};
        const Element e = window.Element(c.element, c.index);
        ASSERT_TRUE(e.Exists()) << c.window << " " << c.element << "(" << c.index << ")";
        EXPECT_EQ(e.Parent().Name(), "Frame1") << c.element;
        EXPECT_EQ(e.Left(), c.left) << c.window << " " << c.element << "(" << c.index << ")";
        EXPECT_EQ(e.Top(), c.top) << c.window << " " << c.element << "(" << c.index << ")";
        EXPECT_EQ(e.Width(), c.width) << c.window << " " << c.element;
        EXPECT_EQ(e.Height(), c.height) << c.window << " " << c.element;
    }
}

TEST(PoolGeometryTest, FontsFollowTheWindow) {
    struct FontCase {
        std::string_view window;
        const char* element;
        double size;
    };
    const FontCase cases[] = {
        {PoolWindows::k8LoRez, "FName", 12},      {PoolWindows::k8LoRez, "bout2", 12},
        {PoolWindows::k8LoRez, "Label3", 9.75},   {PoolWindows::k8Large, "FName", 27.75},
        {PoolWindows::k8Large, "bout2", 30},      {PoolWindows::k8Large, "TS", 30},
        {PoolWindows::k8Large, "Label1", 18},     {PoolWindows::k16LoRez, "Pl", 12},
        {PoolWindows::k16Large, "FName", 15.75},  {PoolWindows::k16Large, "bout5", 15.75},
        {PoolWindows::k16Large, "Label5", 14.25},
    };
    for (const FontCase& c : cases) {
        Form window{PoolWindowLayout(c.window)};
        const std::string name = std::string(c.element).starts_with("Label")
                                     ? std::string(c.element)
                                     : std::string(c.element) + "(0)";
        const Element e = window.Element(name);
        ASSERT_TRUE(e.Exists()) << c.window << " " << name;
        EXPECT_EQ(e.Font().name, "Arial") << c.window << " " << name;
        EXPECT_DOUBLE_EQ(e.Font().size, c.size) << c.window << " " << name;
    }
}

TEST(PoolGeometryTest, WindowsAreFoundByNameWithoutRegardToCase) {
    EXPECT_EQ(PoolWindowLayout("FRMPOOL16_720").name, PoolWindows::k16Large);
    EXPECT_EQ(PoolWindowLayout("frmDE8_720").name, "");
    EXPECT_TRUE(PoolWindowLayout("frmPool12_720").elements.empty());
    EXPECT_FALSE(PoolLiveBoxPlaceFor(PoolWindows::k8LoRez).has_value());
}

// --- The viewport of the low-resolution window for 16 fencers -----------------------------

TEST(PoolViewportTest, ScrollBarsMoveTheGridFrameAndGiveBackTheFocus) {
    Form window{PoolWindowLayout(PoolWindows::k16LoRez)};
    window.Element("Picture1").SetLeft(300);
    InstallPoolViewport(window);
    EXPECT_EQ(window.Element("Picture1").Left(), 0);
    EXPECT_EQ(window.Element("VScroll1").Max(), 3390);
    EXPECT_EQ(window.Element("HScroll1").Max(), 4140);
    EXPECT_EQ(window.Element("VScroll1").SmallChange(), 100);
    EXPECT_EQ(window.Element("VScroll1").LargeChange(), 4185);
    EXPECT_EQ(window.Element("HScroll1").SmallChange(), 100);
    EXPECT_EQ(window.Element("HScroll1").LargeChange(), 7275);

    struct Case {
        const char* bar;
        int value;
        int left, top;
    };
    const Case cases[] = {
        {"VScroll1", 1200, 0, -1200},
        {"HScroll1", 4140, -4140, -1200},
        {"VScroll1", 3390, -4140, -3390},
        {"HScroll1", 0, 0, -3390},
        {"VScroll1", 0, 0, 0},
    };
    for (const Case& c : cases) {
        window.SetFocus(c.bar);
        window.Element(c.bar).SetValue(c.value);
        const Element frame = window.Element("Frame1");
        EXPECT_EQ(frame.Left(), c.left) << c.bar << " " << c.value;
        EXPECT_EQ(frame.Top(), c.top) << c.bar << " " << c.value;
        EXPECT_FALSE(window.Focused().Exists()) << c.bar << " " << c.value;
        // The grid moves with its frame.
        EXPECT_EQ(window.Element("bout1", 0).FormTop(), frame.FormTop() + 780);
    }
}

TEST(PoolViewportTest, WindowsWithoutTheViewportAreLeftAlone) {
    for (std::string_view name : {PoolWindows::k8LoRez, PoolWindows::k16Large}) {
        Form window{PoolWindowLayout(name)};
        const Element frame = window.Element("Frame1");
        const int left = frame.Left();
        InstallPoolViewport(window);
        window.Element("VScroll1").SetValue(100);
        EXPECT_EQ(frame.Left(), left) << name;
        EXPECT_EQ(frame.Top(), 0) << name;
    }
}

}  // namespace
}  // namespace vek
