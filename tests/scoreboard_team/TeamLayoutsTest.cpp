// The two team windows as data: every element the logic addresses, the name rows and their
// numbers, the first look, places inside the window and its frames, and the live box of the
// large-screen window.
#include "scoreboard/team/TeamLayouts.h"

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
    bool large;
};

void PrintTo(const WindowCase& c, std::ostream* out) {
    *out << c.name;
}

class TeamLayoutTest : public ::testing::TestWithParam<WindowCase> {
protected:
    Form window{TeamWindowLayout(GetParam().name)};
    Element E(std::string_view name) const { return window.Element(name); }
};

// Elements the team sheet, the sheet window commands and the loader write, once each.
TEST_P(TeamLayoutTest, HasEveryElementTheSheetAddresses) {
    for (const char* name :
         {"fraTeamA",      "fraTeamB",          "txtTeamScoreA", "txtTeamScoreB",
          "txtTeamAUp",    "txtTeamBUp",        "txtTeamANext",  "txtTeamBNext",
          "lblTeamA",      "lblTeamB",          "Label1",        "lblRound",
          "lblRoundPair",  "lstOrderTeamBouts", "lblStripNum",   "lblStartTimeTitle",
          "lblStartTime",  "lblRefNameTitle",   "lblRefName",    "lblFormatTitle",
          "lblTeamFormat", "lblAll9",           "cmdDone",       "cmdShowControls"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(E(name).Exists());
        EXPECT_EQ(E(name).Index(), -1);
    }
    // The fencer boxes sit inside their team's frame.
    for (const char* name : {"txtTeamScoreA", "txtTeamAUp", "txtTeamANext", "lblTeamA"}) {
        EXPECT_EQ(E(name).Parent().Id(), E("fraTeamA").Id()) << name;
    }
    for (const char* name : {"txtTeamScoreB", "txtTeamBUp", "txtTeamBNext", "lblTeamB"}) {
        EXPECT_EQ(E(name).Parent().Id(), E("fraTeamB").Id()) << name;
    }
}

TEST_P(TeamLayoutTest, NameRowsAreNumberedByTeam) {
    struct Team {
        const char* names;
        const char* numbers;
        const char* frame;
        std::vector<std::string> captions;
    };
    for (const Team& team : {Team{"NameA", "lblNumA", "fraTeamA", {"1", "2", "3"}},
                             Team{"NameB", "lblNumB", "fraTeamB", {"4", "5", "6"}}}) {
        SCOPED_TRACE(team.names);
        const std::vector<Element> names = window.Array(team.names);
        ASSERT_EQ(names.size(), static_cast<std::size_t>(kTeamNameRows));
        for (int row = 0; row < kTeamNameRows; ++row) {
            const Element name = names[static_cast<std::size_t>(row)];
            EXPECT_EQ(name.Index(), row);
            EXPECT_EQ(name.Parent().Id(), E(team.frame).Id());
            EXPECT_TRUE(name.Locked());
            if (row > 0) {
                EXPECT_GT(name.Top(), names[static_cast<std::size_t>(row) - 1].Top());
            }
        }
        const std::vector<Element> numbers = window.Array(team.numbers);
        ASSERT_EQ(numbers.size(), team.captions.size());
        for (std::size_t row = 0; row < numbers.size(); ++row) {
            EXPECT_EQ(numbers[row].Caption(), team.captions[row]);
            // Beside its name row.
            EXPECT_EQ(numbers[row].Top(), names[row].Top());
            EXPECT_LT(numbers[row].Left(), names[row].Left());
        }
    }
}

TEST_P(TeamLayoutTest, FirstLook) {
    EXPECT_EQ(window.Caption(), "Team Round");
    EXPECT_EQ(window.BackColour(), kBlack);
    EXPECT_TRUE(window.KeyPreview());
    EXPECT_FALSE(window.Visible());

    struct Look {
        const char* name;
        const char* caption;
        Colour fore;
    };
    for (const Look& l :
         {Look{"fraTeamA", "Team A", kWhite}, Look{"fraTeamB", "Team B", kWhite},
          Look{"lblTeamA", "Team A", kWhite}, Look{"lblTeamB", "Team B", kWhite},
          Look{"txtTeamScoreA", "0", TeamColours::kScoreA},
          Look{"txtTeamScoreB", "0", TeamColours::kScoreB}, Look{"Label1", "Team Round", kWhite},
          Look{"lblRound", "1", TeamColours::kRound},
          Look{"lblRoundPair", "  vs  ", TeamColours::kRound},
          Look{"lblStartTimeTitle", "Time:", kWhite}, Look{"lblRefNameTitle", "Referee:", kWhite},
          Look{"lblFormatTitle", "Team Format:", kWhite}, Look{"lblAll9", "Fence All 9", 0xFFFF00},
          Look{"cmdDone", "Done", kBlack}, Look{"cmdShowControls", "Show Controls", kBlack}}) {
        SCOPED_TRACE(l.name);
        EXPECT_EQ(E(l.name).Caption(), l.caption);
        EXPECT_EQ(E(l.name).ForeColour(), l.fore);
    }
    EXPECT_EQ(E("fraTeamA").BackColour(), TeamColours::kFrame);
    EXPECT_EQ(E("fraTeamB").BackColour(), TeamColours::kFrame);
    EXPECT_TRUE(E("lblRoundPair").Data().bordered);
    EXPECT_TRUE(E("txtTeamAUp").Font().bold);
    EXPECT_TRUE(E("txtTeamBUp").Font().bold);
    // Titles of empty values and "Fence All 9" wait for a sheet.
    EXPECT_FALSE(E("lblStartTimeTitle").Visible());
    EXPECT_FALSE(E("lblRefNameTitle").Visible());
    EXPECT_FALSE(E("lblAll9").Visible());
    // Team A stands left at first.
    EXPECT_LT(E("fraTeamA").Left(), E("fraTeamB").Left());
    EXPECT_EQ(E("lstOrderTeamBouts").ListCount(), 0);
}

// Every element lies inside the window, the children of a frame inside the frame, and no two
// elements side by side cover each other (the frames swap places, so they must not either).
TEST_P(TeamLayoutTest, ElementsFitAndDoNotOverlap) {
    struct Box {
        int left, top, right, bottom;
    };
    const auto box = [](const Element& e) {
        return Box{e.Left(), e.Top(), e.Left() + e.Width(), e.Top() + e.Height()};
    };
    std::vector<std::vector<Element>> siblings(static_cast<std::size_t>(window.ElementCount()) + 1);
    for (int id = 0; id < window.ElementCount(); ++id) {
        const Element e = window.ElementAt(id);
        const Element parent = e.Parent();
        if (parent.Exists() && parent.Name() == "fraBox") continue;  // the live box's own layout
        SCOPED_TRACE(e.Name() + "(" + std::to_string(e.Index()) + ")");
        const Box b = box(e);
        const int width = parent.Exists() ? parent.Width() : window.Width();
        const int height = parent.Exists() ? parent.Height() : window.Height();
        EXPECT_GE(b.left, 0);
        EXPECT_GE(b.top, 0);
        EXPECT_LE(b.right, width);
        EXPECT_LE(b.bottom, height);
        EXPECT_GT(e.Width(), 0);
        EXPECT_GT(e.Height(), 0);
        siblings[static_cast<std::size_t>(parent.Exists() ? parent.Id() + 1 : 0)].push_back(e);
    }
    for (const std::vector<Element>& group : siblings) {
        for (std::size_t i = 0; i < group.size(); ++i) {
            for (std::size_t j = i + 1; j < group.size(); ++j) {
                const Box a = box(group[i]);
                const Box b = box(group[j]);
                const bool apart = a.right <= b.left || b.right <= a.left || a.bottom <= b.top ||
                                   b.bottom <= a.top;
                EXPECT_TRUE(apart) << group[i].Name() << "(" << group[i].Index() << ") and "
                                   << group[j].Name() << "(" << group[j].Index() << ")";
            }
        }
    }
}

TEST_P(TeamLayoutTest, OnlyTheLargeScreenWindowCarriesTheLiveBox) {
    const Element frame = E("fraBox");
    ASSERT_EQ(frame.Exists(), GetParam().large);
    if (!GetParam().large) return;
    EXPECT_EQ(frame.Left(), kTeamLiveBoxPlace.left);
    EXPECT_EQ(frame.Top(), kTeamLiveBoxPlace.top);
    EXPECT_EQ(frame.Width(), kTeamLiveBoxPlace.width);
    EXPECT_EQ(frame.Height(), kTeamLiveBoxPlace.height);
    EXPECT_EQ(frame.Caption(), kLiveBoxCaption);
    for (const char* name : {"lblScore_Left", "lblScore_Right", "lblPriority_Left",
                             "lblPriority_Right", "lblLeftName", "lblMins"}) {
        EXPECT_EQ(E(name).Parent().Id(), frame.Id()) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, TeamLayoutTest,
                         ::testing::Values(WindowCase{TeamWindows::kLoRez, false},
                                           WindowCase{TeamWindows::kLarge, true}));

TEST(TeamLayouts, NamesIgnoreLetterCase) {
    EXPECT_EQ(TeamWindowLayout("FRMTEAM_720").name, TeamWindows::kLarge);
    EXPECT_EQ(TeamWindowLayout("frmteam_lorez").name, TeamWindows::kLoRez);
    EXPECT_TRUE(TeamWindowLayout("frmTeam").elements.empty());
    EXPECT_TRUE(IsLowResolutionTeamWindow("FRMTEAM_LOREZ"));
    EXPECT_FALSE(IsLowResolutionTeamWindow(TeamWindows::kLarge));
    EXPECT_TRUE(IsTeamWindow(TeamWindows::kLarge));
    EXPECT_FALSE(IsTeamWindow("frmPool8_720"));
}

}  // namespace
}  // namespace vek
