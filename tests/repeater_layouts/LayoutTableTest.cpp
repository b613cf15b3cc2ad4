// The ten layouts: one set of element names, the telling rows, and an arrangement that keeps
// apart what the 1024x768 layout keeps apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "form/Form.h"
#include "form/NameKey.h"
#include "repeater/board/LayoutTable.h"

namespace vek {
namespace {

// Collects every element name lower-cased by LowerName, so two layouts compare equal when names
// differ only in letter case; the set holds each name once.
std::set<std::string> Names(const Form& form) {
    std::set<std::string> names;
    for (int id = 0; id < form.ElementCount(); ++id) {
        names.insert(LowerName(form.ElementAt(id).Name()));
    }
    return names;
}

// An element's rectangle in window coordinates, with right and bottom exclusive (left plus width,
// top plus height), tagged with its lower-cased name for lookup and failure messages.
struct Box {
    std::string name;
    int left, top, right, bottom;
};

// The comparisons are strict, so boxes that only share an edge do not overlap: a box ending at
// right 100 and one starting at left 100 pass.
bool Overlap(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The drawn elements with their places in the window (the weapon stores are never shown).
std::vector<Box> Boxes(const Form& form) {
    std::vector<Box> boxes;
    for (int id = 0; id < form.ElementCount(); ++id) {
        const Element e = form.ElementAt(id);
        // Timers and zero-width elements take no room on screen, so they get no box.
        if (e.Kind() == ElementKind::Timer || e.Width() == 0) continue;
        // A hidden picture with no parent lying at 0,0 is skipped; all four conditions must hold,
        // so a hidden picture placed elsewhere still counts.
        if (e.Kind() == ElementKind::Picture && !e.Visible() && e.Parent().Exists() == false &&
            e.Left() == 0 && e.Top() == 0) {
            continue;
        }
        // FormLeft and FormTop are used rather than Left and Top, so elements inside frames land
        // in window coordinates and compare fairly with elements outside them.
        boxes.push_back({LowerName(e.Name()), e.FormLeft(), e.FormTop(), e.FormLeft() + e.Width(),
                         e.FormTop() + e.Height()});
    }
    return boxes;
}

// value() throws when the name is unknown, so a bad layout name fails the test instead of giving
// an empty form.
Form Layout(std::string_view name) {
    return Form(LayoutFormByName(name).value());
}

// Left, top, width and height relative to the element's container, in twips, in the same order as
// the telling rows.
TwipsRect Place(const Form& form, std::string_view name) {
    const Element e = form.Element(name);
    return {e.Left(), e.Top(), e.Width(), e.Height()};
}

TEST(LayoutTable, TenLayoutsWithTheWindowSizesAndGroups) {
    const auto table = LayoutTable();
    // Exactly ten entries, each checked for name, window size and the window settings all layouts
    // share.
    ASSERT_EQ(table.size(), 10u);
    for (const auto& info : table) {
        SCOPED_TRACE(std::string(info.name));
        const Form form = Layout(info.name);
        EXPECT_EQ(form.Name(), info.name);
        EXPECT_EQ(form.Width(), info.width);
        EXPECT_EQ(form.Height(), info.height);
        EXPECT_EQ(form.Caption(), "Vek Network Repeater");
        EXPECT_EQ(form.BackColour(), kBlack);
        EXPECT_EQ(form.BorderStyle(), BorderStyle::Fixed);
        EXPECT_TRUE(form.KeyPreview());
        EXPECT_FALSE(form.Design().maxButton);
        EXPECT_FALSE(form.Visible());
        // Each layout name is "RepeatVek" followed by its screen text; screen "1280x1024" gives
        // "RepeatVek1280x1024".
        EXPECT_EQ(info.name, "RepeatVek" + std::string(info.screen));
    }
    // Spot checks on the table entries themselves, apart from the forms built from them.
    EXPECT_EQ(FindLayoutEntry("RepeatVek1920x1080")->width, 28665);
    EXPECT_EQ(FindLayoutEntry("RepeatVek1920x1080")->group, LayoutGroup::Wide);
    EXPECT_EQ(FindLayoutEntry("RepeatVek1280x1024")->group, LayoutGroup::Normal);
}

TEST(LayoutTable, LookupIgnoresLetterCaseAndRefusesUnknownNames) {
    // The lookup matches without regard to case but returns the table's spelling; an unlisted
    // resolution gives an empty optional, and an empty name a null entry.
    EXPECT_EQ(LayoutFormByName("repeatvek1360X768")->name, "RepeatVek1360x768");
    EXPECT_FALSE(LayoutFormByName("RepeatVek1366x768").has_value());
    EXPECT_EQ(FindLayoutEntry(""), nullptr);
    // The 1024x768 layout is the drawn one, untouched.
    const FormDef drawn = DrawnLayout1024x768();
    const FormDef looked = *LayoutFormByName("RepeatVek1024x768");
    ASSERT_EQ(looked.elements.size(), drawn.elements.size());
    for (std::size_t i = 0; i < drawn.elements.size(); ++i) {
        EXPECT_EQ(looked.elements[i].left, drawn.elements[i].left);
        EXPECT_EQ(looked.elements[i].width, drawn.elements[i].width);
        EXPECT_EQ(looked.elements[i].font, drawn.elements[i].font);
    }
}

TEST(LayoutTable, EveryLayoutHasExactlyTheElementNamesOfThe1024x768One) {
    // The drawn form's names are the reference every layout, itself included, must match exactly,
    // no more and no fewer.
    const std::set<std::string> expected = Names(Form(DrawnLayout1024x768()));
    for (const auto& info : LayoutTable()) {
        EXPECT_EQ(Names(Layout(info.name)), expected) << info.name;
    }
}

TEST(LayoutTable, TellingRowsStandWhereTheyWereDrawn) {
    // One row per layout: the left score's place and font, the clock font, the left lamp's place,
    // the name font, and the disarmed banner's place and font; places are left, top, width,
    // height.
    struct Row {
        const char* layout;
        TwipsRect score;
        double scoreFont, clockFont;
        TwipsRect touch;
        double nameFont;
        TwipsRect banner;
        double bannerFont;
    };
    const Row rows[] = {
        {"RepeatVek640x480",
         {180, 4680, 1845, 1410},
         72,
         60,
         {360, 60, 4365, 1965},
         26.25,
         {360, 960, 9195, 855},
         42},
        {"RepeatVek1024x600",
         {300, 6120, 2745, 1530},
         84,
         96,
         {660, 60, 6855, 2865},
         42,
         {60, 1080, 14970, 1725},
         72},
        {"RepeatVek1280x768",
         {300, 8280, 3825, 2370},
         140.25,
         120,
         {720, 120, 8775, 3825},
         54,
         {60, 1950, 18765, 1725},
         84},
        {"RepeatVek1280x1024",
         {360, 10680, 3825, 3330},
         159.75,
         140.25,
         {720, 60, 8775, 5205},
         54,
         {60, 2700, 18765, 2205},
         96},
        {"RepeatVek1920x1080",
         {360, 11640, 3825, 3330},
         159.75,
         180,
         {660, 60, 13635, 5685},
         78,
         {120, 2760, 28545, 2685},
         120},
        {"RepeatVek1024x768",
         {300, 8580, 2745, 2010},
         108,
         96,
         {720, 60, 6855, 3825},
         42,
         {120, 1890, 14970, 1725},
         72},
    };
    // Each row is checked against both the built form and the telling rows stored in the table
    // entry, so the two cannot drift apart.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.layout);
        const Form form = Layout(row.layout);
        EXPECT_EQ(Place(form, "lblScore_Left"), row.score);
        // Both scores share one size, as do both names and the three clock parts.
        EXPECT_EQ(form.Element("lblScore_Left").Font().size, row.scoreFont);
        EXPECT_EQ(form.Element("lblScore_Right").Font().size, row.scoreFont);
        for (const char* clock : {"lblMins", "lblColon", "lblSecs"}) {
            EXPECT_EQ(form.Element(clock).Font().size, row.clockFont) << clock;
        }
        EXPECT_EQ(Place(form, "imgTouchLeft"), row.touch);
        EXPECT_EQ(form.Element("lblLeftName").Font().size, row.nameFont);
        EXPECT_EQ(form.Element("lblRightName").Font().size, row.nameFont);
        EXPECT_EQ(Place(form, "lblScoringDisarmed"), row.banner);
        EXPECT_EQ(form.Element("lblScoringDisarmed").Font().size, row.bannerFont);
        // The table that derives the layouts says the same.
        const LayoutTellingRows& t = FindLayoutEntry(row.layout)->telling;
        EXPECT_EQ(t.scoreLeft, row.score);
        EXPECT_EQ(t.touchLeft, row.touch);
    }
}

TEST(LayoutTable, LooksAndFontsFollowTheDesign) {
    for (const auto& info : LayoutTable()) {
        SCOPED_TRACE(std::string(info.name));
        const Form form = Layout(info.name);
        // The score font is bold Courier New at the entry's telling size, so the form follows its
        // table entry.
        EXPECT_EQ(form.Element("lblScore_Left").Font(),
                  (Font{"Courier New", info.telling.scoreFont, true}));
        EXPECT_EQ(form.Element("lblMins").Font().name, "Courier New");
        EXPECT_EQ(form.Element("lblLeft_Country").Font().name, "Arial");
        EXPECT_TRUE(form.Element("lblLeft_Country").Font().bold);
        EXPECT_EQ(form.Element("lblScoringDisarmed").Font().name, "Courier New");
        EXPECT_EQ(form.Element("lblScoringDisarmed").Caption(), "Scoring Disarmed");
        EXPECT_FALSE(form.Element("lblScoringDisarmed").Visible());
        EXPECT_EQ(form.Element("cmdView").Caption(), "Front");
        EXPECT_EQ(form.Element("Quit").ToolTip(), "Quit Vek");
        EXPECT_EQ(form.Element("cmdSound_Config").ToolTip(), "Sound Configuration");
        EXPECT_EQ(form.Element("lblStrip").Caption(), "Strip");
        // The derived layouts take sizes a 96-dpi screen draws exactly.
        if (info.name == "RepeatVek1024x768") continue;
        for (int id = 0; id < form.ElementCount(); ++id) {
            const double size = form.ElementAt(id).Font().size;
            // At 96 dpi a point draws as 4/3 pixel, so size divided by 0.75 is the pixel height;
            // 26.25 gives 35 and 159.75 gives 213, both whole.
            EXPECT_DOUBLE_EQ(size / 0.75, std::round(size / 0.75)) << form.ElementAt(id).Name();
        }
    }
}

TEST(LayoutTable, ScoreFontsGrowWithTheLayoutUpTo159_75) {
    // Layouts ordered by window area in twips, the product taken in long.
    std::vector<const LayoutTableEntry*> byArea;
    for (const auto& info : LayoutTable()) byArea.push_back(&info);
    std::sort(byArea.begin(), byArea.end(), [](const auto* a, const auto* b) {
        return static_cast<long>(a->width) * a->height < static_cast<long>(b->width) * b->height;
    });
    double previous = 0;
    // Walking from smallest to largest, the score font may never shrink or pass kLargestScoreFont,
    // and the largest layout must reach it exactly.
    for (const auto* info : byArea) {
        const double font = Layout(info->name).Element("lblScore_Right").Font().size;
        EXPECT_GE(font, previous) << info->name;
        EXPECT_LE(font, kLargestScoreFont) << info->name;
        previous = font;
    }
    EXPECT_EQ(previous, kLargestScoreFont);
}

TEST(LayoutTable, RightHandTwinsMirrorTheLeftOnes) {
    // Each pair is a left element and its right-hand twin.
    const std::pair<const char*, const char*> pairs[] = {
        {"lblScore_Left", "lblScore_Right"}, {"imgTouchLeft", "imgTouchRight"},
        {"shpCard_Left", "shpCard_Right"},   {"shpLeftSBC", "shpRightSBC"},
        {"lblLeftName", "lblRightName"},     {"lblLeft_Country", "lblRight_Country"},
    };
    for (const auto& info : LayoutTable()) {
        if (info.name == "RepeatVek1024x768") continue;  // drawn by hand, nearly symmetric
        const Form form = Layout(info.name);
        for (const auto& [l, r] : pairs) {
            const TwipsRect a = Place(form, l);
            const TwipsRect b = Place(form, r);
            // The twin is the left element reflected about the window's middle: same top and size,
            // left = window width − left − width. In 1920x1080 a score at left 360, width 3825
            // puts its twin at 28665 − 360 − 3825 = 24480.
            EXPECT_EQ(b, (TwipsRect{info.width - a.left - a.width, a.top, a.width, a.height}))
                << info.name << " " << r;
        }
        // Names and countries lie over the lamps, the lamps over the blocking bars.
        const TwipsRect lamp = Place(form, "imgTouchLeft");
        const TwipsRect name = Place(form, "lblLeftName");
        const TwipsRect country = Place(form, "lblLeft_Country");
        const TwipsRect blocking = Place(form, "shpLeft_Blocking");
        // A name starts no higher than its lamp, a country ends inside the lamp's bottom, and the
        // blocking bar starts strictly below the lamp.
        EXPECT_GE(name.top, lamp.top);
        EXPECT_LE(country.top + country.height, lamp.top + lamp.height) << info.name;
        EXPECT_GT(blocking.top, lamp.top + lamp.height) << info.name;
    }
}

// Whatever the 1024x768 layout keeps apart stays apart, and everything stays in the window.
TEST(LayoutTable, ArrangementKeepsApartWhatTheDrawnLayoutKeepsApart) {
    // The drawn layout's boxes decide which pairs may overlap in every other layout.
    const std::vector<Box> drawn = Boxes(Form(DrawnLayout1024x768()));
    // Looks a box up by lower-cased name; the element-names test shows every layout's names are
    // present in the drawn set.
    const auto drawnBox = [&](const std::string& name) {
        return *std::find_if(drawn.begin(), drawn.end(),
                             [&](const Box& b) { return b.name == name; });
    };
    for (const auto& info : LayoutTable()) {
        SCOPED_TRACE(std::string(info.name));
        const std::vector<Box> boxes = Boxes(Layout(info.name));
        // Same box count as the drawn layout, so each box has a drawn counterpart; ASSERT ends
        // this layout's checks on a mismatch.
        ASSERT_EQ(boxes.size(), drawn.size());
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const Box& a = boxes[i];
            // Every box must lie wholly inside the window; touching the border is allowed.
            EXPECT_TRUE(a.left >= 0 && a.top >= 0 && a.right <= info.width &&
                        a.bottom <= info.height)
                << a.name;
            // Starting j after i checks each unordered pair once.
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                const Box& b = boxes[j];
                // Pairs that overlap in the drawn layout may overlap here too; every other pair
                // must stay apart.
                if (Overlap(drawnBox(a.name), drawnBox(b.name))) continue;
                EXPECT_FALSE(Overlap(a, b)) << a.name << " / " << b.name;
            }
        }
    }
}

TEST(LayoutTable, StripBoxAndViewButtonLeaveTheSoundFrameOnlyIn1280x768) {
    for (const auto& info : LayoutTable()) {
        SCOPED_TRACE(std::string(info.name));
        const Form form = Layout(info.name);
        const Element sounds = form.Element("frmSounds");
        for (const char* name : {"cboStripNum", "cmdView"}) {
            const Element e = form.Element(name);
            // Only 1280x768 takes the strip box and view button out of the sound frame, placing
            // them in the window's lower right quarter; every other layout keeps them in the
            // frame.
            if (info.name == "RepeatVek1280x768") {
                EXPECT_FALSE(e.Parent().Exists()) << name;
                EXPECT_GT(e.FormLeft(), info.width / 2) << name;
                EXPECT_GT(e.FormTop(), info.height / 2) << name;
            } else {
                EXPECT_EQ(e.Parent().Id(), sounds.Id()) << name;
            }
        }
        // These controls stay in the sound frame in every layout.
        for (const char* name :
             {"lblStrip", "sldSound_Volume", "cmdSound_Config", "Quit", "imgSpeaker"}) {
            EXPECT_EQ(form.Element(name).Parent().Id(), sounds.Id()) << name;
        }
    }
    const Form wide = Layout("RepeatVek1280x768");
    const Element view = wide.Element("cmdView");
    const Element strip = wide.Element("cboStripNum");
    // The view button's left must be at or past the strip box's right edge (left plus width), so
    // they share no column; equal tops put them on one row.
    EXPECT_GT(view.Left(), strip.Left() + strip.Width() - 1);
    EXPECT_EQ(view.Top(), strip.Top());
}

}  // namespace
}  // namespace vek
