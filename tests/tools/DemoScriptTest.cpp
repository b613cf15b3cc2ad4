// The demo bout's timeline, decoded with the programs' own decoder.
#include "tools/standin/DemoScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "base/Text1252.h"
#include "link/BoutDecoder.h"
#include "link/BoutState.h"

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

TEST(DemoScriptTest, EveryLoopIsWholeMessagesInTimeOrder) {
    DemoScript script = MakeScript();
    // A whole round: the pool, the table and the team.
    while (script.RoundsDone() == 0) {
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
    // Two rounds: the priority minute goes to each side in turn.
    while (script.RoundsDone() < 2) {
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
    EXPECT_EQ(matchTypes, (std::set<int>{MatchTypes::ThreePeriods, MatchTypes::BestTwoOfThree,
                                         MatchTypes::Relay}));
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

// The sheets a loop announces: the first as its bout begins, the last once it is recorded.
struct AnnouncedSheets {
    const DemoStep* first = nullptr;
    const DemoStep* last = nullptr;
};

AnnouncedSheets SheetsOf(const DemoLoop& loop) {
    AnnouncedSheets found;
    for (const DemoStep& step : loop.Steps) {
        if (!step.Sheet) continue;
        if (found.first == nullptr) found.first = &step;
        found.last = &step;
    }
    return found;
}

int FencedPoolBouts(const ScoreSheetState& s) {
    return static_cast<int>(
        std::count_if(s.PoolBouts.begin(), s.PoolBouts.end(),
                      [](const PoolBout& b) { return b.FirstWon != 0 || b.SecondWon != 0; }));
}

TEST(DemoScriptTest, GoesFromThePoolToTheTableToTheTeamAndStartsOverWithAFreshPool) {
    DemoScript script = MakeScript();
    std::vector<DemoStage> stages;
    std::vector<std::int16_t> kinds;
    std::vector<std::int16_t> tableFormats;
    while (script.RoundsDone() < 2) {
        stages.push_back(script.Stage());
        const DemoLoop loop = script.NextLoop();
        const AnnouncedSheets sheets = SheetsOf(loop);
        ASSERT_NE(sheets.first, nullptr);
        kinds.push_back(sheets.first->Sheet->SheetHeader.SheetKind);
        if (stages.back() == DemoStage::Table && kinds.size() >= 2 &&
            kinds[kinds.size() - 2] != SheetKinds::Table) {
            tableFormats.push_back(sheets.first->Sheet->SheetHeader.MatchType);
        }
    }
    // A round: the pool's bouts, the table's semi-finals and final, the nine relay bouts.
    std::vector<DemoStage> round(kDemoPoolBouts, DemoStage::Pool);
    round.insert(round.end(), 3, DemoStage::Table);
    round.insert(round.end(), 9, DemoStage::Team);
    std::vector<DemoStage> twice = round;
    twice.insert(twice.end(), round.begin(), round.end());
    EXPECT_EQ(stages, twice);
    const std::map<DemoStage, std::int16_t> kindOf{{DemoStage::Pool, SheetKinds::Pool},
                                                   {DemoStage::Table, SheetKinds::Table},
                                                   {DemoStage::Team, SheetKinds::Team}};
    for (std::size_t i = 0; i < stages.size(); ++i) EXPECT_EQ(kinds[i], kindOf.at(stages[i])) << i;
    // "Best 2 of 3" the first time, plain the next.
    EXPECT_EQ(tableFormats,
              (std::vector<std::int16_t>{MatchTypes::BestTwoOfThree, MatchTypes::ThreePeriods}));
    // The next round starts on a fresh pool again.
    EXPECT_EQ(script.Stage(), DemoStage::Pool);
    EXPECT_EQ(script.Sheet().PoolBouts, DemoPool("7").PoolBouts);
}

// Every loop of the script's rounds: the sheet goes out as the bout begins and again with the
// bout recorded on it.
void ExpectEachBoutRecordedOnTheSheetItAnnounces(DemoScript script) {
    std::set<DemoStage> seen;
    while (script.RoundsDone() < 2) {
        const DemoStage stage = script.Stage();
        seen.insert(stage);
        const ScoreSheetState before = script.Sheet();
        const DemoLoop loop = script.NextLoop();
        const std::string where = "loop " + std::to_string(script.LoopsDone());
        // The sheet goes out as the bout begins and again once it is recorded.
        const AnnouncedSheets sheets = SheetsOf(loop);
        ASSERT_NE(sheets.first, nullptr) << where;
        ASSERT_NE(sheets.first, sheets.last) << where;
        for (const DemoStep* step : {sheets.first, sheets.last}) {
            EXPECT_EQ(step->SheetPath, script.Folder().LocalPath("strip7.veks"));
            DemoLoop one;
            one.Steps = {*step};
            const Decoded d = DecodeLoop(one);
            ASSERT_EQ(d.Sheets.size(), 1u);
            EXPECT_EQ(d.Sheets[0].ScoreSheetFile, step->SheetPath.string());
            EXPECT_EQ(step->Sheet->SheetHeader.StripNumber, "7");
        }
        const ScoreSheetState& start = *sheets.first->Sheet;
        const ScoreSheetState& after = *sheets.last->Sheet;
        const Decoded d = DecodeLoop(loop);
        ASSERT_FALSE(d.Identities.empty());
        ASSERT_FALSE(d.Statuses.empty());
        const IdentityMessage& identity = d.Identities.front();
        // The last status with the bout's scores (the team's closing one carries them too).
        const StatusMessage& final = d.Statuses.back();
        EXPECT_EQ(start.FencerList, before.FencerList) << where;

        switch (stage) {
            case DemoStage::Pool: {
                EXPECT_EQ(after.SheetHeader.SheetKind, SheetKinds::Pool);
                const int a = before.SheetHeader.PoolValueA;
                const int b = before.SheetHeader.PoolValueB;
                EXPECT_EQ(identity.Left.Name, before.FencerList.Entry(a).DisplayName);
                EXPECT_EQ(identity.Right.Name, before.FencerList.Entry(b).DisplayName);
                EXPECT_EQ(FencedPoolBouts(start), FencedPoolBouts(before)) << where;
                EXPECT_EQ(FencedPoolBouts(after), FencedPoolBouts(before) + 1) << where;
                // The final score of the bout is the one the last individual status carried.
                const auto bout = std::find_if(
                    after.PoolBouts.begin(), after.PoolBouts.end(),
                    [&](const PoolBout& p) { return p.FirstFencer == a && p.SecondFencer == b; });
                ASSERT_NE(bout, after.PoolBouts.end());
                EXPECT_EQ(bout->FirstScore, final.ScoreLeft);
                EXPECT_EQ(bout->SecondScore, final.ScoreRight);
                EXPECT_EQ(std::abs(bout->FirstScore - bout->SecondScore), 1);
                break;
            }
            case DemoStage::Table: {
                EXPECT_EQ(after.SheetHeader.SheetKind, SheetKinds::Table);
                // The table of 8 goes on from its quarter-finals, the table of 16 from its
                // first three matches and a bye; the next match to fence moves past the one
                // fenced (and past a bye after it).
                const bool of16 = before.SheetHeader.TableSize == 16;
                const auto nextOf = [of16](const ScoreSheetState& s) -> int {
                    return of16 ? s.SheetHeader.NextMatch16 : s.SheetHeader.NextMatch8;
                };
                const int m = nextOf(before);
                ASSERT_GE(m, of16 ? 4 : 5) << where;
                EXPECT_EQ(nextOf(start), m);
                const auto& matches = of16 ? std::span<const TableMatch>(after.TableOf16)
                                           : std::span<const TableMatch>(after.TableOf8);
                const int toFence = nextOf(after);
                EXPECT_GT(toFence, m) << where;
                for (int k = 1; k < std::min<int>(toFence, static_cast<int>(matches.size())); ++k) {
                    const TableMatch& won = matches[static_cast<std::size_t>(k)];
                    EXPECT_TRUE(won.FirstWon != 0 || won.SecondWon != 0) << where << " match " << k;
                }
                const TableMatch& match = matches[static_cast<std::size_t>(m)];
                EXPECT_EQ(identity.MatchType, before.SheetHeader.MatchType);
                EXPECT_EQ(identity.Left.Name,
                          before.FencerList.Entry(match.FirstFencer + 1).DisplayName);
                EXPECT_EQ(identity.Right.Name,
                          before.FencerList.Entry(match.SecondFencer + 1).DisplayName);
                EXPECT_NE(match.FirstWon != 0, match.SecondWon != 0);
                if (before.SheetHeader.MatchType == MatchTypes::BestTwoOfThree) {
                    // Bouts won, as the match counters ended; each bout as it was fenced.
                    EXPECT_EQ(match.FirstTotal, final.MatchLeft);
                    EXPECT_EQ(match.SecondTotal, final.MatchRight);
                    EXPECT_EQ(std::max(match.FirstTotal, match.SecondTotal), 2);
                    const std::int16_t lastBout =
                        match.Bout3Second != 0 ? match.Bout3First : match.Bout2First;
                    EXPECT_EQ(lastBout, final.ScoreLeft);
                } else {
                    EXPECT_EQ(match.FirstTotal, final.ScoreLeft);
                    EXPECT_EQ(match.SecondTotal, final.ScoreRight);
                    EXPECT_EQ(std::max(match.FirstTotal, match.SecondTotal), 15);
                }
                // The winner goes on: into the semi-final or final, or the table is done.
                if (!of16 && m < 7) {
                    const TableMatch& next = after.TableOf8[m <= 4 ? 5u + (m - 1) / 2 : 7u];
                    const std::int16_t winner =
                        match.FirstWon != 0 ? match.FirstFencer : match.SecondFencer;
                    EXPECT_TRUE(next.FirstFencer == winner || next.SecondFencer == winner) << where;
                }
                break;
            }
            case DemoStage::Team: {
                EXPECT_EQ(after.SheetHeader.SheetKind, SheetKinds::Team);
                EXPECT_EQ(identity.MatchType, MatchTypes::Relay);
                const int round = before.SheetHeader.TeamRound;
                EXPECT_EQ(after.SheetHeader.TeamRound, round + 1);
                // The pair of the relay order on the strip: the first team's fencer on the left.
                const std::string& pair = before.TeamOrder[static_cast<std::size_t>(round - 1)];
                EXPECT_EQ(identity.Left.Name,
                          before.FencerList.Entry(pair.front() - '0').DisplayName);
                EXPECT_EQ(identity.Right.Name,
                          before.FencerList.Entry(pair.back() - '0').DisplayName);
                // The team round and the running totals as the scoring machine sends them, and the
                // totals the sheet records; a relay bout ends on the next multiple of five.
                for (const StatusMessage& s : d.Statuses) EXPECT_EQ(TeamRoundOf(s.ByteB), round);
                EXPECT_EQ(d.Statuses.front().ScoreLeft,
                          std::stoi(before.SheetHeader.TeamScoreText1));
                EXPECT_EQ(d.Statuses.front().ScoreRight,
                          std::stoi(before.SheetHeader.TeamScoreText2));
                EXPECT_EQ(after.SheetHeader.TeamScoreText1, std::to_string(final.ScoreLeft));
                EXPECT_EQ(after.SheetHeader.TeamScoreText2, std::to_string(final.ScoreRight));
                EXPECT_EQ(std::max(final.ScoreLeft, final.ScoreRight), 5 * round) << where;
                break;
            }
        }
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST(DemoScriptTest, EachBoutIsRecordedOnTheSheetItAnnounces) {
    ExpectEachBoutRecordedOnTheSheetItAnnounces(MakeScript());
    // The day's sheets too: its pools of 8 and 16, its tables of 16 and 8 and its relay.
    ExpectEachBoutRecordedOnTheSheetItAnnounces(
        DemoScript(DemoScriptConfig{10, 7, "7", true}, DemoFolder("demo/VekTVdata", false)));
}

// The day at the desk: each sheet of the day a few bouts, its loops numbered and named as one
// sheet, then round again from a fresh pool of 8 with the table of 8 plain.
TEST(DemoScriptTest, TheDayGoesThroughItsSheetsAFewBoutsEach) {
    DemoScript script(DemoScriptConfig{.StripNumber = 7, .StripText = "7", .Day = true},
                      DemoFolder("demo/VekTVdata", false));
    std::vector<std::pair<int, std::string>> sheets;  // of each loop
    while (script.RoundsDone() < 2) {
        const DemoLoop loop = script.NextLoop();
        const AnnouncedSheets announced = SheetsOf(loop);
        ASSERT_NE(announced.first, nullptr);
        // The name is the announced sheet's own.
        EXPECT_EQ(loop.SheetName, DemoSheetName(*announced.first->Sheet));
        sheets.emplace_back(loop.SheetNumber, loop.SheetName);
    }
    const auto round = [](int first, const std::string& table8) {
        const std::pair<const char*, int> day[] = {{"pool of 8", 2},
                                                   {"pool of 16", 2},
                                                   {"table of 16", 2},
                                                   {nullptr, 3},
                                                   {"team relay", 3}};
        std::vector<std::pair<int, std::string>> loops;
        for (const auto& [name, bouts] : day) {
            loops.insert(loops.end(), bouts, {first, name ? name : table8});
            ++first;
        }
        return loops;
    };
    std::vector<std::pair<int, std::string>> expected = round(1, "table of 8, Best 2 of 3");
    const auto second = round(6, "table of 8");
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(sheets, expected);
    EXPECT_EQ(script.Stage(), DemoStage::Pool);
    EXPECT_EQ(script.Sheet().FencerList, DemoPool("7").FencerList);
    // The pictures are made for the pool of 16, the largest of the day.
    EXPECT_EQ(script.PicturedPool().SheetHeader.FencerCount, 16);
}

// With the longest names the day is the same bout for bout, its fencers with longer names and
// clubs: on every sheet, and in the identity of every bout, through Windows-1252 on the wire.
TEST(DemoScriptTest, TheLongestNamesChangeNothingButTheNames) {
    const auto script = [](bool longNames) {
        return DemoScript(DemoScriptConfig{.Day = true, .LongNames = longNames},
                          DemoFolder("demo/VekTVdata", false));
    };
    DemoScript usual = script(false);
    DemoScript longest = script(true);
    std::set<std::string> names;
    while (usual.RoundsDone() == 0) {
        const DemoLoop a = usual.NextLoop();
        const DemoLoop b = longest.NextLoop();
        ASSERT_EQ(a.Steps.size(), b.Steps.size());
        EXPECT_EQ(a.SheetName, b.SheetName);
        const AnnouncedSheets sheets = SheetsOf(b);
        ASSERT_NE(sheets.first, nullptr);
        const ScoreSheetState& sheet = *sheets.first->Sheet;
        const ScoreSheetState& before = *SheetsOf(a).first->Sheet;
        for (int seat = 1; seat <= FencerList::kSeats; ++seat) {
            const FencerEntry& was = before.FencerList.Entry(seat);
            const FencerEntry& now = sheet.FencerList.Entry(seat);
            EXPECT_EQ(now.CountryCode, was.CountryCode);
            EXPECT_EQ(now.Absent, was.Absent);
            if (was.DisplayName.empty()) continue;
            EXPECT_GE(Utf8ToWindows1252(now.DisplayName).size(), 25u) << now.DisplayName;
            EXPECT_GT(now.ClubName.size(), was.ClubName.size()) << now.ClubName;
        }
        // The same bout: the same fencers' seats, their longest names in the identity.
        const Decoded usualBout = DecodeLoop(a);
        const Decoded longBout = DecodeLoop(b);
        ASSERT_EQ(longBout.Identities.size(), 1u);
        for (const auto side : {&IdentityMessage::Left, &IdentityMessage::Right}) {
            const SideIdentity& was = usualBout.Identities.front().*side;
            const SideIdentity& now = longBout.Identities.front().*side;
            EXPECT_EQ(now.FlagFile, was.FlagFile);
            EXPECT_NE(now.Name, was.Name);
            EXPECT_EQ(now.Name.find('?'), std::string::npos) << now.Name;
            names.insert(now.Name);
        }
        EXPECT_EQ(usualBout.Statuses.size(), longBout.Statuses.size());
    }
    // Among them the longest of all.
    EXPECT_TRUE(names.contains("VAN DER BERGHE-DE LA TOUR D'AUVERGNE Marie"));
}

}  // namespace
}  // namespace vek
