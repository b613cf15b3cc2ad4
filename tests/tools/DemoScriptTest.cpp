// The demo bout's timeline, decoded with the programs' own decoder.
#include "tools/scoring-machine/DemoScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "link/BoutDecoder.h"
#include "link/BoutState.h"
#include "link/Text1252.h"

namespace vek {
namespace {

// Every message of a loop, decoded one by one, as a client decoding arrivals would.
struct Decoded : BoutAppliers {
    std::vector<IdentityMessage> Identities;
    std::vector<StatusMessage> Statuses;
    std::vector<TouchMessage> Touches;
    std::vector<ClockMessage> Clocks;
    std::vector<ScoreSheetMessage> Sheets;
    std::vector<RestPeriodMessage> Rests;
    int Discards = 0;

    void OnIdentity(const IdentityMessage& m) override { Identities.push_back(m); }
    void OnStatus(const StatusMessage& m) override { Statuses.push_back(m); }
    void OnTouch(const TouchMessage& m) override { Touches.push_back(m); }
    void OnClock(const ClockMessage& m) override { Clocks.push_back(m); }
    void OnScoreSheet(const ScoreSheetMessage& m) override { Sheets.push_back(m); }
    void OnRestPeriod(const RestPeriodMessage& m) override { Rests.push_back(m); }
    void OnDiscard(std::uint8_t, std::size_t) override { ++Discards; }
};

Decoded DecodeLoop(const DemoLoop& loop) {
    Decoded d;
    for (const DemoStep& step : loop.Steps) {
        MemoryByteSource source(step.Message);
        DecodeBoutStream(source, d);
    }
    return d;
}

DemoScript MakeScript(bool windowsPaths = false, double rate = 10) {
    return DemoScript(DemoScriptConfig{rate, 7, "7"}, DemoFolder("demo/VekTVdata", windowsPaths));
}

TEST(DemoScriptTest, LoopIsWholeMessagesInTimeOrder) {
    DemoScript script = MakeScript();
    const DemoLoop loop = script.NextLoop();
    ASSERT_FALSE(loop.Steps.empty());
    double last = 0;
    for (const DemoStep& step : loop.Steps) {
        EXPECT_GE(step.AtMs, last);
        last = step.AtMs;
        // One message per step, decoded whole: nothing is discarded.
        MemoryByteSource source(step.Message);
        Decoded d;
        DecodeBoutStream(source, d);
        EXPECT_EQ(d.Discards, 0);
        EXPECT_EQ(d.Identities.size() + d.Statuses.size() + d.Touches.size() + d.Clocks.size() +
                      d.Sheets.size() + d.Rests.size(),
                  1u);
    }
    EXPECT_GT(loop.LengthMs, last);
}

TEST(DemoScriptTest, ClockRunsAtTheRateWithHundredthsOnlyUnderTenSeconds) {
    for (const double rate : {10.0, 4.0}) {
        DemoScript script = MakeScript(false, rate);
        const DemoLoop loop = script.NextLoop();
        const Decoded d = DecodeLoop(loop);
        bool sawHundredths = false;
        bool sawMinutes = false;
        for (const ClockMessage& c : d.Clocks) {
            EXPECT_LT(c.Seconds, 60);
            if (c.Minutes > 0 || c.Seconds >= 10) {
                EXPECT_EQ(c.Hundredths, 0) << int(c.Minutes) << ":" << int(c.Seconds);
            }
            sawHundredths |= c.Hundredths != 0;
            sawMinutes |= c.Minutes != 0;
        }
        EXPECT_TRUE(sawHundredths);
        EXPECT_TRUE(sawMinutes);
        // While the clock runs, consecutive clock messages are 1/rate seconds apart.
        std::vector<double> clockTimes;
        for (const DemoStep& step : loop.Steps) {
            if (step.Message[0] == static_cast<std::uint8_t>(MessageKind::Clock)) {
                clockTimes.push_back(step.AtMs);
            }
        }
        std::vector<double> gaps;
        for (std::size_t i = 1; i < clockTimes.size(); ++i) {
            gaps.push_back(clockTimes[i] - clockTimes[i - 1]);
        }
        std::sort(gaps.begin(), gaps.end());
        EXPECT_NEAR(gaps[gaps.size() / 2], 1000.0 / rate, 1.0);
        // Each period ends on 0:00.00 with the "Time Expired" sound.
        const auto expired = std::count_if(d.Clocks.begin(), d.Clocks.end(), [](const auto& c) {
            return c.Minutes == 0 && c.Seconds == 0 && c.Hundredths == 0 && c.ClockSound == 9;
        });
        EXPECT_EQ(expired, 2);
    }
}

TEST(DemoScriptTest, RestPeriodCountsDownToItsEnd) {
    DemoScript script = MakeScript();
    const Decoded d = DecodeLoop(script.NextLoop());
    ASSERT_GE(d.Rests.size(), 3u);
    EXPECT_EQ(d.Rests.front().RawText, "01:00");
    EXPECT_EQ(d.Rests.front().RestText, "1:00");  // the leading zero is dropped
    EXPECT_EQ(d.Rests[1].RestText, "0:55");
    EXPECT_EQ(d.Rests.back().RawText, "00:00");
    EXPECT_EQ(d.Rests.back().RestText, kRestPeriodOver);
}

TEST(DemoScriptTest, LoopExercisesEveryStatusTouchAndClockField) {
    DemoScript script = MakeScript();
    std::set<CardState> left, right, nonCombat;
    std::set<int> weapons, matchTypes, teamRounds, sounds, lampBits;
    bool priorityLeft = false, priorityRight = false, swapped = false, unswappedAfter = false;
    bool disarmed = false, matchCounters = false, decrement = false;
    // Four loops: the priority minute goes to each side in turn.
    for (int i = 0; i < 4; ++i) {
        const Decoded d = DecodeLoop(script.NextLoop());
        int lastLeft = 0;
        for (const StatusMessage& s : d.Statuses) {
            left.insert(LeftCard(s.ByteA));
            right.insert(RightCard(s.ByteA));
            priorityLeft |= (s.ByteA & StatusByteA::PriorityLeft) != 0;
            priorityRight |= (s.ByteA & StatusByteA::PriorityRight) != 0;
            if (SidesSwappedOf(s.ByteB)) swapped = true;
            if (swapped && !SidesSwappedOf(s.ByteB)) unswappedAfter = true;
            teamRounds.insert(TeamRoundOf(s.ByteB));
            weapons.insert(s.Weapon);
            matchCounters |= s.MatchLeft > 0 && s.MatchRight > 0;
            decrement |= s.ScoreLeft < lastLeft && s.StatusSound == 7;
            lastLeft = s.ScoreLeft;
            sounds.insert(s.StatusSound);
        }
        for (const TouchMessage& t : d.Touches) {
            sounds.insert(t.TouchSound);
            for (int bit = 0; bit < 8; ++bit) {
                if (t.TouchLamps & (1 << bit)) lampBits.insert(bit);
            }
        }
        for (const ClockMessage& c : d.Clocks) {
            nonCombat.insert(*NonCombatOf(c.NonCombat));
            disarmed |= c.ScoringDisarmed != 0;
            sounds.insert(c.ClockSound);
        }
        for (const IdentityMessage& m : d.Identities) matchTypes.insert(m.MatchType);
    }
    const std::set<CardState> all{CardState::None, CardState::Yellow, CardState::Red};
    EXPECT_EQ(left, all);
    EXPECT_EQ(right, all);
    EXPECT_EQ(nonCombat, all);
    EXPECT_TRUE(priorityLeft && priorityRight);
    EXPECT_TRUE(swapped && unswappedAfter);
    EXPECT_TRUE(disarmed);
    EXPECT_TRUE(matchCounters);
    EXPECT_TRUE(decrement);
    EXPECT_EQ(weapons, (std::set<int>{0, 1, 2}));
    EXPECT_TRUE(matchTypes.contains(5) && matchTypes.contains(7) && matchTypes.contains(3));
    for (int round = 0; round <= 9; ++round) EXPECT_TRUE(teamRounds.contains(round)) << round;
    EXPECT_EQ(lampBits.size(), 8u);
    for (int code = 0; code < SoundCount; ++code) EXPECT_TRUE(sounds.contains(code)) << code;
    EXPECT_TRUE(sounds.contains(StopHitSoundsCode));
    EXPECT_TRUE(std::any_of(sounds.begin(), sounds.end(), [](int code) {
        return code >= SoundCount && code != StopHitSoundsCode && code != kNoSound;
    }));
}

TEST(DemoScriptTest, IdentityNamesTheSheetsFencersAndTheirPictures) {
    for (const bool windowsPaths : {false, true}) {
        DemoScript script = MakeScript(windowsPaths);
        const ScoreSheetState before = script.Sheet();
        const Decoded d = DecodeLoop(script.NextLoop());
        ASSERT_FALSE(d.Identities.empty());
        const IdentityMessage& bout = d.Identities.front();
        EXPECT_EQ(bout.Left.Name,
                  before.FencerList.Entry(before.SheetHeader.PoolValueA).DisplayName);
        EXPECT_EQ(bout.Right.Name,
                  before.FencerList.Entry(before.SheetHeader.PoolValueB).DisplayName);
        const std::string folder = script.Folder().Local().string();
        if (windowsPaths) {
            EXPECT_EQ(bout.LogoFile, "C:\\VekTVdata\\pix\\logo.jpg");
            EXPECT_EQ(bout.Left.PhotoFile, "C:\\VekTVdata\\pix\\photo-" +
                                               std::to_string(before.SheetHeader.PoolValueA) +
                                               ".jpg");
        } else {
            EXPECT_EQ(bout.LogoFile, folder + "/pix/logo.jpg");
            EXPECT_EQ(bout.Right.FlagFile,
                      folder + "/pix/flag-" +
                          before.FencerList.Entry(before.SheetHeader.PoolValueB).CountryCode +
                          ".bmp");
        }
        EXPECT_NE(folder.find("/demo/VekTVdata"), std::string::npos);
    }
    // The pool's names need Windows-1252 on the wire, and come back as they were.
    DemoScript script = MakeScript();
    bool accented = false;
    for (int i = 0; i < 8; ++i) {
        for (const IdentityMessage& m : DecodeLoop(script.NextLoop()).Identities) {
            for (const std::string* name : {&m.Left.Name, &m.Right.Name}) {
                accented |= Utf8ToWindows1252(*name).size() < name->size();
                EXPECT_EQ(name->find('?'), std::string::npos) << *name;
            }
        }
    }
    EXPECT_TRUE(accented);
}

TEST(DemoScriptTest, EachBoutIsRecordedOnTheSheetItAnnounces) {
    DemoScript script = MakeScript();
    int poolsStarted = 0;
    // A pool of 8 has 28 bouts: enough loops to fence it to the end and start again.
    for (int i = 0; i < 30; ++i) {
        const ScoreSheetState before = script.Sheet();
        if (before.SheetHeader.PoolValueA == 0) ++poolsStarted;
        const DemoLoop loop = script.NextLoop();
        // The sheet goes out as the bout begins and again once it is recorded.
        const auto hasSheet = [](const DemoStep& s) { return s.Sheet.has_value(); };
        const auto firstSheet = std::find_if(loop.Steps.begin(), loop.Steps.end(), hasSheet);
        ASSERT_NE(firstSheet, loop.Steps.end());
        const auto last = std::find_if(loop.Steps.rbegin(), loop.Steps.rend(), hasSheet);
        ASSERT_NE(last, loop.Steps.rend());
        const auto sheetStep = std::prev(last.base());
        ASSERT_NE(firstSheet, sheetStep);
        EXPECT_EQ(sheetStep->SheetPath, script.Folder().LocalPath("strip7.veks"));
        const Decoded d = DecodeLoop(DemoLoop{{*sheetStep}, 0});
        ASSERT_EQ(d.Sheets.size(), 1u);
        EXPECT_EQ(d.Sheets[0].ScoreSheetFile, sheetStep->SheetPath.string());

        const ScoreSheetState& after = *sheetStep->Sheet;
        EXPECT_EQ(after.SheetHeader.StripNumber, "7");
        EXPECT_EQ(after.SheetHeader.SheetKind, SheetKinds::Pool);
        auto fenced = [](const ScoreSheetState& s) {
            return std::count_if(s.PoolBouts.begin(), s.PoolBouts.end(), [](const PoolBout& b) {
                return b.FirstWon != 0 || b.SecondWon != 0;
            });
        };
        // One bout more than the pool the loop started from (a fresh pool when it was done).
        const ScoreSheetState start = before.SheetHeader.PoolValueA == 0 ? DemoPool("7") : before;
        EXPECT_EQ(fenced(after), fenced(start) + 1) << "loop " << i;
        EXPECT_EQ(fenced(*firstSheet->Sheet), fenced(start)) << "loop " << i;
        // The final score of the bout is the one the last individual status carried.
        const auto& bout =
            std::find_if(after.PoolBouts.begin(), after.PoolBouts.end(), [&](const PoolBout& b) {
                return b.FirstFencer == start.SheetHeader.PoolValueA &&
                       b.SecondFencer == start.SheetHeader.PoolValueB;
            });
        ASSERT_NE(bout, after.PoolBouts.end());
        EXPECT_EQ(std::abs(bout->FirstScore - bout->SecondScore), 1);
    }
    EXPECT_GE(poolsStarted, 1);
}

}  // namespace
}  // namespace vek
