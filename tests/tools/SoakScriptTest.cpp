// The soak's compressed day and its final state, decoded with the programs' own decoder.
#include "tools/standin/SoakScript.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "link/BoutDecoder.h"
#include "link/BoutState.h"

namespace vek {
namespace {

std::vector<std::uint8_t> DayBytes(std::uint64_t count, std::uint64_t seed) {
    SoakScript script(SoakConfig{count, seed, 9, "9"}, DemoFolder("soak/VekTVdata", false));
    std::vector<std::uint8_t> bytes;
    while (std::optional<DemoStep> step = script.Next()) {
        bytes.insert(bytes.end(), step->Message.begin(), step->Message.end());
    }
    EXPECT_EQ(script.Given(), count);
    return bytes;
}

TEST(SoakScriptTest, TheSeedFixesTheDayAndTheCountItsLength) {
    const std::vector<std::uint8_t> day = DayBytes(20'000, 1);
    EXPECT_EQ(DayBytes(20'000, 1), day);
    EXPECT_NE(DayBytes(20'000, 2), day);
    EXPECT_TRUE(DayBytes(0, 1).empty());
}

// Every message of the day on its own, as the programs would decode it.
struct DayDecoded : BoutAppliers {
    int Messages = 0;
    int Discards = 0;
    std::set<int> Kinds;
    std::set<int> HundredthsShown;
    std::set<std::uint8_t> LampBytes;
    bool SidesSwapped = false;
    bool RedCard = false;
    bool RestOver = false;
    bool PhotoNamed = false;
    std::vector<std::string> SheetFiles;

    void OnIdentity(const IdentityMessage& m) override {
        ++Messages;
        Kinds.insert(1);
        PhotoNamed = PhotoNamed || !m.Left.PhotoFile.empty();
    }
    void OnStatus(const StatusMessage& m) override {
        ++Messages;
        Kinds.insert(2);
        SidesSwapped = SidesSwapped || SidesSwappedOf(m.ByteB);
        RedCard = RedCard || LeftCard(m.ByteA) == CardState::Red;
    }
    void OnTouch(const TouchMessage& m) override {
        ++Messages;
        Kinds.insert(3);
        LampBytes.insert(m.TouchLamps);
    }
    void OnClock(const ClockMessage& m) override {
        ++Messages;
        Kinds.insert(4);
        if (m.Minutes == 0 && m.Seconds < 10) HundredthsShown.insert(m.Hundredths);
    }
    void OnScoreSheet(const ScoreSheetMessage& m) override {
        ++Messages;
        Kinds.insert(6);
        SheetFiles.push_back(m.ScoreSheetFile);
    }
    void OnRestPeriod(const RestPeriodMessage& m) override {
        ++Messages;
        Kinds.insert(7);
        RestOver = RestOver || m.RestText == kRestPeriodOver;
    }
    void OnDiscard(std::uint8_t, std::size_t) override {
        ++Messages;
        ++Discards;
    }
};

TEST(SoakScriptTest, TheDayIsWholeMessagesOfEveryKindWithEachSheetToItsFile) {
    SoakScript script(SoakConfig{150'000, 1, 9, "9"}, DemoFolder("soak/VekTVdata", false));
    DayDecoded decoded;
    std::vector<std::int16_t> sheetKinds;
    while (std::optional<DemoStep> step = script.Next()) {
        MemoryByteSource source(step->Message);
        const std::size_t before = decoded.SheetFiles.size();
        const int messages = decoded.Messages;
        DecodeBoutStream(source, decoded);
        ASSERT_EQ(decoded.Messages, messages + 1);  // one whole message a step
        if (step->Sheet) {
            // The sheet written is the one the message names, each kind to its own file.
            ASSERT_EQ(decoded.SheetFiles.size(), before + 1);
            const std::int16_t kind = step->Sheet->SheetHeader.SheetKind;
            EXPECT_EQ(step->SheetPath, script.Folder().LocalPath(SoakSheetFile(9, kind)));
            EXPECT_EQ(decoded.SheetFiles.back(), step->SheetPath.string());
            if (sheetKinds.empty() || sheetKinds.back() != kind) sheetKinds.push_back(kind);
        }
    }
    EXPECT_EQ(decoded.Discards, 0);
    EXPECT_EQ(decoded.Kinds, (std::set<int>{1, 2, 3, 4, 6, 7}));
    // The clock runs at 100 messages a second of bout time: every hundredth shows.
    EXPECT_EQ(decoded.HundredthsShown.size(), 100u);
    // The extras light every kind of lamp byte, not only the demo's few.
    EXPECT_GT(decoded.LampBytes.size(), 100u);
    EXPECT_TRUE(decoded.SidesSwapped && decoded.RedCard && decoded.RestOver && decoded.PhotoNamed);
    // Pool, table, team and the pool again.
    ASSERT_GE(sheetKinds.size(), 4u);
    EXPECT_EQ(std::vector<std::int16_t>(sheetKinds.begin(), sheetKinds.begin() + 4),
              (std::vector<std::int16_t>{SheetKinds::Pool, SheetKinds::Table, SheetKinds::Team,
                                         SheetKinds::Pool}));
}

TEST(SoakScriptTest, FinalStateIsAPoolSheetAndAHaltedBoutWithTheLampsOff) {
    const DemoFolder folder("soak/VekTVdata", false);
    const std::vector<DemoStep> final = SoakFinalState(folder, 9, "9");
    struct Appliers : BoutAppliers {
        BoutState State;
        std::vector<std::string> Sheets;
        std::string Rest = "none";
        void OnIdentity(const IdentityMessage& m) override { StoreIdentity(State, m); }
        void OnStatus(const StatusMessage& m) override { StoreStatus(State, m); }
        void OnTouch(const TouchMessage& m) override { StoreTouch(State, m); }
        void OnClock(const ClockMessage& m) override { StoreClock(State, m); }
        void OnScoreSheet(const ScoreSheetMessage& m) override {
            Sheets.push_back(m.ScoreSheetFile);
        }
        void OnRestPeriod(const RestPeriodMessage& m) override { Rest = m.RestText; }
    } a;
    // A lit lamp and a running clock before it: the final state puts them out and halts it.
    a.State.Touch.TouchLamps = 0xFF;
    a.State.Status.ClockWhite = true;
    for (const DemoStep& step : final) {
        MemoryByteSource source(step.Message);
        DecodeBoutStream(source, a);
    }
    ASSERT_TRUE(final.front().Sheet.has_value());
    EXPECT_EQ(final.front().Sheet->SheetHeader.SheetKind, SheetKinds::Pool);
    EXPECT_EQ(final.front().Sheet->SheetHeader.ClockMs, 83'000);
    EXPECT_EQ(final.front().SheetPath, folder.LocalPath(SoakSheetFile(9, SheetKinds::Pool)));
    EXPECT_EQ(a.Sheets, std::vector<std::string>{final.front().SheetPath.string()});
    EXPECT_FALSE(a.State.Identity.Left.PhotoFile.empty());
    EXPECT_FALSE(a.State.Identity.Left.Name.empty());
    EXPECT_EQ(a.State.Status.ScoreLeft, 4);
    EXPECT_EQ(a.State.Status.ScoreRight, 3);
    EXPECT_EQ(a.State.Status.CardLeft, CardState::Yellow);
    EXPECT_FALSE(a.State.Status.ClockWhite);
    EXPECT_FALSE(a.State.Status.SidesSwapped);
    EXPECT_EQ(a.State.Clock.Minutes, 1);
    EXPECT_EQ(a.State.Clock.Seconds, 23);
    EXPECT_EQ(a.State.Clock.Period, 2);
    EXPECT_EQ(a.State.Touch.TouchLamps, 0);
    EXPECT_EQ(a.Rest, kRestPeriodOver);
}

}  // namespace
}  // namespace vek
