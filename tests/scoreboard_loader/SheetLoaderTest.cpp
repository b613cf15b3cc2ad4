// The score-sheet loader: which window a sheet goes to, the header in the bout state, the format
// labels, the relay order, a file without a sheet, the live message's path, and reads that are
// superseded or find no file. Files are written by the stand-in's sheet writer into a folder of
// the test and read on real worker threads.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <memory>
#include <optional>

#include "base/qt/QtWorkerThreads.h"
#include "scoreboard/loader/SheetLoader.h"
#include "scoreboard/pool/PoolLayouts.h"
#include "scoreboard/shell/LiveBoxLayout.h"
#include "scoreboard/table/TableLayouts.h"
#include "sheets/SheetWriter.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/WaitUntil.h"
#include "tools/sheetgen/SampleSheets.h"

namespace vek {
namespace {

using testing::WaitUntil;

// The table and team windows with the elements the loader writes; the pool windows are the
// program's own.
SheetLayoutSource Layouts() {
    return [](std::string_view name) -> std::optional<FormDef> {
        FormDef pool = PoolWindowLayout(name);
        if (!pool.name.empty()) return pool;
        FormDef table = TableWindowLayout(name);
        if (!table.name.empty()) {
            for (ElementDef& e : table.elements) {
                if (e.name == "lblFormat") e.caption = "design";
            }
            return table;
        }
        const bool wide = name.ends_with("_720");
        FormDef window{.name = std::string(name), .width = 9000, .height = 9000};
        if (name.starts_with("frmTeam")) {
            window.elements.push_back({.name = "lblTeamFormat", .caption = "design"});
            window.elements.push_back({.name = "lblAll9", .caption = "Fence All 9"});
            window.elements.push_back({.name = "lstOrderTeamBouts",
                                       .kind = ElementKind::List,
                                       .items = {"old 1", "old 2"}});
        } else {
            return std::nullopt;
        }
        if (wide) window.elements.push_back(LiveBoxFrame(60, 5000));
        return window;
    };
}

class Rig final : public SheetLoaderHost {
public:
    explicit Rig(bool lowResolution, SheetKindFills kinds = {})
        : lowResolution_(lowResolution),
          windows(lowResolution, Layouts(), {}, nullptr),
          loader(SheetLoaderParts{.sheet = sheet,
                                  .state = state,
                                  .windows = windows,
                                  .box = box,
                                  .loRezBoxWindow = loRez,
                                  .lowResolutionMode = lowResolution,
                                  .host = *this,
                                  .workers = workers,
                                  .files = std::make_shared<DiskFileLookup>(DataRoot()),
                                  .tables = &tables,
                                  .kinds = std::move(kinds)}) {
        TestApp();
    }

    std::string DataRoot() const { return dir.path().toStdString() + "/NetRepData/"; }
    std::string Write(const std::string& name, const ScoreSheetState& content) const {
        const std::string path = dir.path().toStdString() + "/" + name;
        EXPECT_TRUE(WriteScoreSheet(path, content));
        return path;
    }
    // Loads a saved file and waits for it to be shown.
    void Load(const std::string& path) {
        bool done = false;
        loader.LoadSavedFile(path, [&] { done = true; });
        ASSERT_TRUE(WaitUntil([&] { return done; }));
    }
    Form& Window(SheetSlot slot) { return *windows.Window(slot); }

    void ResetBox() override { ++resets; }
    void ShowControlWindow() override { ++controlShown; }
    bool LiveBoxWanted() const override { return wanted; }
    void SetCurrentStripText(std::string text) override { stripText = std::move(text); }
    void LetPendingEventsRun() override { ++pumps; }

    QTemporaryDir dir;
    bool lowResolution_;
    ScoreSheetState sheet;
    BoutState state;
    SheetWindows windows;
    Form loRez{LoRezLiveBoxLayout()};
    LiveBox box{loRez, state, {}};
    TableSheet tables{*windows.Window(SheetSlot::Table8), *windows.Window(SheetSlot::Table16),
                      sheet, [this] { return box.Window().Element("fraBox").Caption(); }};
    int resets = 0;
    int controlShown = 0;
    int pumps = 0;
    bool wanted = true;
    std::string stripText;
    SheetLoader loader;
    QtWorkerThreads workers;  // after the loader: gone first
};

TEST(SheetLoaderTest, APoolGoesToTheWindowOfItsSizeWithTheLiveBox) {
    struct Case {
        int fencers;
        bool lowResolution;
        SheetSlot window;
    };
    const Case cases[] = {
        {8, true, SheetSlot::Pool8},
        {9, true, SheetSlot::Pool16},
        {5, false, SheetSlot::Pool8},
        {16, false, SheetSlot::Pool16},
    };
    for (const Case& c : cases) {
        Rig rig(c.lowResolution);
        rig.loRez.Element("fraBox").SetCaption("Vek-TV Strip # 7");
        rig.Load(rig.Write("pool.veks", SamplePool(c.fencers)));
        Form& pool = rig.Window(c.window);
        EXPECT_TRUE(pool.Visible()) << c.fencers;
        EXPECT_EQ(rig.windows.CurrentPool(), c.window);
        EXPECT_EQ(pool.Element("FName(0)").Text(),
                  SamplePool(c.fencers).FencerList.Entry(1).DisplayName);
        // The box is where the sheet is, in the large-screen windows, with the strip.
        EXPECT_EQ(&rig.box.Window(), c.lowResolution ? &rig.loRez : &pool);
        EXPECT_EQ(rig.box.Window().Element("fraBox").Caption(), "Vek-TV Strip # 7");
        EXPECT_EQ(pool.Element("lblStripNum").Caption(), " 7");
        EXPECT_EQ(rig.loRez.Visible(), c.lowResolution);
        EXPECT_EQ(rig.resets, 0);
    }
}

TEST(SheetLoaderTest, TheHeaderGoesToTheBoutStateAndTheStripText) {
    Rig rig(true);
    ScoreSheetState sheet = SamplePool(6);
    sheet.SheetHeader.ClockMs = 3 * 60'000 + 5'500;
    sheet.SheetHeader.Period = 2;
    sheet.SheetHeader.FormatPeriods = 3;
    sheet.SheetHeader.TeamRound = 4;
    sheet.SheetHeader.StripNumber = "12";
    rig.Load(rig.Write("pool.veks", sheet));
    EXPECT_EQ(rig.state.Clock.Minutes, 3);
    EXPECT_EQ(rig.state.Clock.Seconds, 5);
    EXPECT_EQ(rig.state.Clock.Period, 2);
    EXPECT_EQ(rig.state.Status.FormatPeriods, 3);
    EXPECT_EQ(rig.state.Status.TeamRound, 4);
    EXPECT_EQ(rig.stripText, "12");
}

TEST(SheetLoaderTest, AFileWithoutASheetHidesEverySheetAndBringsTheControlWindowBack) {
    for (const std::int16_t kind : {SheetKinds::Pool, SheetKinds::None}) {
        Rig rig(false);
        rig.Load(rig.Write("pool.veks", SamplePool(8)));
        ASSERT_TRUE(rig.Window(SheetSlot::Pool8).Visible());
        rig.Window(SheetSlot::Team).Show();

        ScoreSheetState empty = SamplePool(8);
        empty.SheetHeader.SheetKind = kind;
        if (kind == SheetKinds::Pool) empty.SheetHeader.FencerCount = 0;
        empty.SheetHeader.MatchType = MatchTypes::TwoPeriods;
        rig.Load(rig.Write("empty.veks", empty));
        for (SheetSlot slot : {SheetSlot::Pool8, SheetSlot::Pool16, SheetSlot::Table8,
                               SheetSlot::Table16, SheetSlot::Team}) {
            EXPECT_FALSE(rig.Window(slot).Visible()) << static_cast<int>(slot);
        }
        EXPECT_EQ(rig.resets, 1);
        EXPECT_EQ(rig.controlShown, 1);
        // No format labels for a file without a sheet.
        EXPECT_EQ(rig.Window(SheetSlot::Table8).Element("lblFormat").Caption(), "design");
    }
}

TEST(SheetLoaderTest, FormatLabelsByMatchType) {
    struct Case {
        std::int16_t matchType;
        std::int16_t allNine;
        std::string table;  // both tables' lblFormat
        std::string team;   // lblTeamFormat
        bool all9Shown;
    };
    const Case cases[] = {
        {3, 0, "3 Periods", "design", true},    {4, 0, "2 Periods", "design", true},
        {5, 0, "Best 2 of 3", "design", true},  {8, 0, "2 Periods - Y10", "design", true},
        {6, 1, "design", "Relay", false},       {7, 1, "design", "Best 5 of 9", true},
        {7, 0, "design", "Best 5 of 9", false}, {9, 1, "design", "design", true},
    };
    for (const Case& c : cases) {
        Rig rig(true);
        // A kind the loader does not know still gets its labels.
        ScoreSheetState sheet = SamplePool(8);
        sheet.SheetHeader.SheetKind = 5;
        sheet.SheetHeader.MatchType = c.matchType;
        sheet.SheetHeader.AllNineBouts = c.allNine;
        rig.Load(rig.Write("sheet.veks", sheet));
        EXPECT_EQ(rig.Window(SheetSlot::Table8).Element("lblFormat").Caption(), c.table)
            << c.matchType;
        EXPECT_EQ(rig.Window(SheetSlot::Table16).Element("lblFormat").Caption(), c.table);
        EXPECT_EQ(rig.Window(SheetSlot::Team).Element("lblTeamFormat").Caption(), c.team);
        EXPECT_EQ(rig.Window(SheetSlot::Team).Element("lblAll9").Visible(), c.all9Shown)
            << c.matchType;
        EXPECT_FALSE(rig.Window(SheetSlot::Pool8).Visible());
    }
}

TEST(SheetLoaderTest, ATableTakesThePlaceOfTheOtherTableWithTheLiveBox) {
    Rig rig(false);
    // The header says 8, the fencers say 16: the table of 16 is shown, with the box in it.
    ScoreSheetState sixteen = SampleTable(16);
    sixteen.SheetHeader.TableSize = 8;
    rig.Window(SheetSlot::Table8).Show();
    rig.Window(SheetSlot::Table8)
        .Move(3000, 2000, rig.Window(SheetSlot::Table8).Width(),
              rig.Window(SheetSlot::Table8).Height());
    rig.Load(rig.Write("table.veks", sixteen));
    Form& table16 = rig.Window(SheetSlot::Table16);
    EXPECT_TRUE(table16.Visible());
    EXPECT_FALSE(rig.Window(SheetSlot::Table8).Visible());
    EXPECT_EQ(table16.Left(), 3000);
    EXPECT_EQ(table16.Top(), 2000);
    EXPECT_EQ(&rig.box.Window(), &table16);
    EXPECT_EQ(rig.sheet.SheetHeader.TableSize, 16);

    rig.Load(rig.Write("table8.veks", SampleTable(8)));
    EXPECT_TRUE(rig.Window(SheetSlot::Table8).Visible());
    EXPECT_FALSE(table16.Visible());
    EXPECT_EQ(rig.Window(SheetSlot::Table8).Left(), 3000);
}

TEST(SheetLoaderTest, EachTableLoadShowsItsOwnRoundAndMatchTexts) {
    // A "Best 2 of 3" table near its end, then a plain table of 8 just begun, then a table of
    // 16: no window is activated between the loads, and nothing of the table before stays.
    ScoreSheetState bestOfThree = SampleTable(8);
    bestOfThree.SheetHeader.MatchType = MatchTypes::BestTwoOfThree;
    for (int match : {5, 6}) ASSERT_TRUE(RecordTableMatch(bestOfThree, match, 2, 1));
    ScoreSheetState plain = SampleTable(8);
    plain.SheetHeader.MatchType = MatchTypes::ThreePeriods;
    plain.SheetHeader.NextMatch8 = 1;
    struct Step {
        const ScoreSheetState* sheet;
        SheetSlot window;
        std::string round;
        bool matchTextsShown;
    };
    const ScoreSheetState sixteen = SampleTable(16);
    const Step steps[] = {
        {&bestOfThree, SheetSlot::Table8, "T2", true},
        {&plain, SheetSlot::Table8, "T8", false},
        {&bestOfThree, SheetSlot::Table8, "T2", true},
        {&sixteen, SheetSlot::Table16, "T16", false},
    };
    for (bool lowResolution : {true, false}) {
        Rig rig(lowResolution);
        for (const Step& step : steps) {
            rig.Load(rig.Write("table.veks", *step.sheet));
            Form& table = rig.Window(step.window);
            ASSERT_TRUE(table.Visible());
            EXPECT_EQ(table.Element("lblPoolTab").Caption(), step.round) << step.round;
            bool shown = false;
            for (SheetSlot slot : {SheetSlot::Table8, SheetSlot::Table16}) {
                for (int match = 1; match <= 8; ++match) {
                    const Element text = rig.Window(slot).Element("Match" + std::to_string(match));
                    shown = shown || (text.Exists() && text.Visible());
                }
            }
            EXPECT_EQ(shown, step.matchTextsShown) << step.round;
        }
    }
}

TEST(SheetLoaderTest, ATeamGoesToItsWindowThroughItsFill) {
    int teams = 0;
    SheetKindFills fills;
    fills.ShowTeam = [&] { ++teams; };
    Rig rig(false, fills);

    ScoreSheetState team = SampleTeam(MatchTypes::Relay);
    for (std::size_t i = 0; i < team.TeamOrder.size(); ++i) {
        team.TeamOrder[i] = "bout " + std::to_string(i + 1);
    }
    rig.Load(rig.Write("team.veks", team));
    EXPECT_EQ(teams, 1);
    EXPECT_EQ(rig.pumps, 1);
    EXPECT_EQ(&rig.box.Window(), &rig.Window(SheetSlot::Team));
    const Element order = rig.Window(SheetSlot::Team).Element("lstOrderTeamBouts");
    ASSERT_EQ(order.ListCount(), 9);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(order.List(i), "bout " + std::to_string(i + 1));
}

TEST(SheetLoaderTest, TheLiveSheetPathIsRebasedOntoTheDataFolderOnceTheLogoDecides) {
    Rig rig(true);
    // The scoring machine names its files under a folder of its drive that the share does not
    // have; the data folder is found at the root of the drive, letter case aside.
    QDir().mkpath(QString::fromStdString(rig.DataRoot() + "drives/d/VekTVdata"));
    rig.Write("NetRepData/drives/d/VekTVdata/logo.jpg", SamplePool(4));  // any file will do
    rig.Write("NetRepData/drives/d/VekTVdata/Strip7.veks", SamplePool(7));
    rig.state.Identity.LogoFile = "D:\\Fencing\\VekTVdata\\logo.jpg";

    ScoreSheetMessage message;
    message.ScoreSheetFile = "D:\\Fencing\\VekTVdata\\STRIP7.veks";
    rig.loader.OnScoreSheet(message);
    ASSERT_TRUE(WaitUntil([&] { return !rig.loader.Busy(); }));
    EXPECT_EQ(rig.state.PicturePath, PicturePathMode::DataFolder);
    EXPECT_TRUE(rig.state.PicturePathDecided);
    EXPECT_TRUE(rig.Window(SheetSlot::Pool8).Visible());
    EXPECT_EQ(rig.sheet.SheetHeader.PoolSize, 7);
    EXPECT_EQ(rig.loader.CurrentLiveSheetPath(), "");
}

TEST(SheetLoaderTest, ASupersededReadShowsNothingAndAMissingFileKeepsWhatWasRead) {
    Rig rig(true);
    const std::string pool = rig.Write("pool.veks", SamplePool(6));
    rig.loader.LoadSavedFile(pool);
    rig.loader.Supersede();  // the link closed meanwhile
    ASSERT_TRUE(WaitUntil([&] { return !rig.loader.Busy(); }));
    EXPECT_FALSE(rig.Window(SheetSlot::Pool8).Visible());
    EXPECT_EQ(rig.sheet.SheetHeader.FencerCount, 0);

    rig.Load(pool);
    ASSERT_TRUE(rig.Window(SheetSlot::Pool8).Visible());
    ASSERT_EQ(rig.stripText, SamplePool(6).SheetHeader.StripNumber);
    // A file that cannot be read is read as an empty one: the header's strings are emptied,
    // everything else stays, and the sheet is shown again from what the state holds.
    rig.Window(SheetSlot::Pool8).Hide();
    rig.Load(rig.dir.path().toStdString() + "/gone.veks");
    EXPECT_EQ(rig.sheet.SheetHeader.FencerCount, 6);
    EXPECT_EQ(rig.stripText, "");
    EXPECT_TRUE(rig.Window(SheetSlot::Pool8).Visible());
}

}  // namespace
}  // namespace vek
