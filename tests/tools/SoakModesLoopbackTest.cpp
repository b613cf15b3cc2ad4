// The soak, chaos and flap modes on loopback against a client built like the programs' (the
// strip client decoding each arrival as it comes): it follows the day to the final state,
// gets through the chaos and comes back after every restart.
#include <gtest/gtest.h>

#include <QTimer>

#include <QTemporaryDir>
#include <memory>
#include <tuple>

#include "base/qt/QtEventPump.h"
#include "link/BoutDecoder.h"
#include "link/BoutState.h"
#include "link/StripClient.h"
#include "link/qt/QtStripSockets.h"
#include "tests/support/FreePorts.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/WaitUntil.h"
#include "tools/standin/Announcer.h"
#include "tools/standin/ChaosFiles.h"
#include "tools/standin/ChaosRunner.h"
#include "tools/standin/ChaosScript.h"
#include "tools/standin/ClientHub.h"
#include "tools/standin/FlapRunner.h"
#include "tools/standin/SoakRunner.h"
#include "tools/standin/SoakScript.h"

namespace vek {
namespace {

using testing::FreePortFinder;
using testing::WaitUntil;

constexpr int kStrip = 12;

// Ports that were free, none twice; the finder lets them go before they are bound.
std::vector<std::uint16_t> FreeUdpPorts(int n) {
    FreePortFinder finder;
    std::vector<std::uint16_t> ports;
    for (int i = 0; i < n; ++i) ports.push_back(finder.Udp());
    return ports;
}

// A program's link to its strip, keeping the bout state as the programs do: reset when the
// connection closes, every message stored as it is decoded.
class TestStrip final : public BoutAppliers {
public:
    TestStrip(std::uint16_t announcementPort, std::uint16_t boutStreamPort)
        : client_(StripClientParts{.announcements = announcements_,
                                   .connection = connection_,
                                   .pump = pump_,
                                   .appliers = this,
                                   .ports = StripPortMap::Listed(
                                       {{kStrip, {announcementPort, boutStreamPort}}})},
                  StripClientEvents{.Connected = [this] { ++Connects; },
                                    .DataArrival = {},
                                    .Closed =
                                        [this] {
                                            ++Closes;
                                            ResetBoutState(State);
                                        },
                                    .Error = {},
                                    .AnnouncementError = {}}) {}

    bool Listen() { return client_.Listen(kStrip) == BindResult::Bound; }
    bool Connected() const { return client_.State() == ConnectionState::Connected; }

    void OnIdentity(const IdentityMessage& m) override {
        ++Messages;
        StoreIdentity(State, m);
    }
    void OnStatus(const StatusMessage& m) override {
        ++Messages;
        StoreStatus(State, m);
    }
    void OnTouch(const TouchMessage& m) override {
        ++Messages;
        StoreTouch(State, m);
    }
    void OnClock(const ClockMessage& m) override {
        ++Messages;
        StoreClock(State, m);
    }
    void OnScoreSheet(const ScoreSheetMessage& m) override {
        ++Messages;
        Sheet = m.ScoreSheetFile;
    }
    void OnRestPeriod(const RestPeriodMessage& m) override {
        ++Messages;
        Rest = m.RestText;
    }
    void OnDiscard(std::uint8_t, std::size_t) override { ++Discards; }

    BoutState State;
    std::string Sheet;
    std::string Rest;
    int Messages = 0;
    int Discards = 0;
    int Connects = 0;
    int Closes = 0;

private:
    QtAnnouncementSocket announcements_{PortSharing::Shared};
    QtBoutConnection connection_;
    QtEventPump pump_;
    StripClient client_;
};

// Everything a board shows from the bout state.
auto Shown(const BoutState& s) {
    const StatusGroup& t = s.Status;
    const ClockGroup& c = s.Clock;
    return std::tuple(s.Identity.MatchType, s.Identity.LogoFile, s.Identity.Left.Name,
                      s.Identity.Left.PhotoFile, s.Identity.Right.Name, s.Identity.Right.PhotoFile,
                      t.ClockWhite, t.SoundOn, t.PriorityLeft, t.PriorityRight, t.CardLeft,
                      t.CardRight, t.FormatPeriods, t.TeamRound, t.SidesSwapped, t.ScoreLeft,
                      t.ScoreRight, t.MatchLeft, t.MatchRight, t.Weapon, s.Touch.TouchLamps,
                      c.Minutes, c.Seconds, c.Hundredths, c.Period, c.ScoringDisarmed, c.NonCombat);
}

// What a client holds once it has decoded the final state.
struct FinalState {
    BoutState State;
    std::string Sheet;
};

FinalState Expected(const std::vector<DemoStep>& steps) {
    TestStrip decoder(0, 0);
    for (const DemoStep& step : steps) {
        MemoryByteSource source(step.Message);
        DecodeBoutStream(source, decoder);
    }
    return {decoder.State, decoder.Sheet};
}

bool Holds(const TestStrip& client, const FinalState& expected) {
    return Shown(client.State) == Shown(expected.State) && client.Sheet == expected.Sheet &&
           client.Rest == kRestPeriodOver &&
           client.State.Identity.Left == expected.State.Identity.Left &&
           client.State.Identity.Right == expected.State.Identity.Right;
}

TEST(SoakModesLoopbackTest, AClientThatFollowedTheDayEndsWhereAFreshOneDoes) {
    TestApp();
    QTemporaryDir dir;
    const DemoFolder folder(dir.filePath("VekTVdata").toStdString(), false);
    std::filesystem::create_directories(folder.Local());  // the sheets are written there
    const std::vector<DemoStep> finalState = SoakFinalState(folder, kStrip, "12");
    const FinalState expected = Expected(finalState);
    const std::vector<std::uint16_t> ports = FreeUdpPorts(3);

    // The day: it starts when the client has greeted, so the client sees all of it.
    ClientHub hub;
    ASSERT_TRUE(hub.Listen(QHostAddress::LocalHost, 0));
    const std::uint16_t dayPort = ports[0];
    Announcer announcer(QHostAddress::LocalHost, QHostAddress::LocalHost, dayPort);
    SoakScript script(SoakConfig{40'000, 3, kStrip, "12"}, folder);
    SoakRunner day(&script, finalState, hub, SoakPace{.WaitForClients = 1});
    TestStrip follower(dayPort, hub.Port());
    ASSERT_TRUE(follower.Listen());
    day.Start();
    announcer.Start(100);
    ASSERT_TRUE(
        WaitUntil([&] { return day.FinalStateServed() && Holds(follower, expected); }, 20'000))
        << "messages decoded " << follower.Messages;
    EXPECT_EQ(day.MessagesSent(), 40'000u + finalState.size());
    EXPECT_EQ(follower.Connects, 1);
    EXPECT_GT(day.SheetsWritten(), 3);
    EXPECT_TRUE(std::filesystem::is_regular_file(finalState.front().SheetPath));

    // A client that comes after the day, and one of a stand-in sent only the final state,
    // hold the same.
    const std::uint16_t latePort = ports[1];
    Announcer lateAnnouncer(QHostAddress::LocalHost, QHostAddress::LocalHost, latePort);
    TestStrip late(latePort, hub.Port());
    ASSERT_TRUE(late.Listen());
    lateAnnouncer.Start(100);

    ClientHub onlyHub;
    ASSERT_TRUE(onlyHub.Listen(QHostAddress::LocalHost, 0));
    SoakRunner only(nullptr, finalState, onlyHub, SoakPace{.LingerSeconds = 0.2});
    bool finished = false;
    QObject::connect(&only, &SoakRunner::Finished, [&] { finished = true; });
    const std::uint16_t onlyPort = ports[2];
    Announcer onlyAnnouncer(QHostAddress::LocalHost, QHostAddress::LocalHost, onlyPort);
    TestStrip fresh(onlyPort, onlyHub.Port());
    ASSERT_TRUE(fresh.Listen());
    only.Start();
    onlyAnnouncer.Start(100);
    ASSERT_TRUE(WaitUntil([&] { return Holds(late, expected) && Holds(fresh, expected); }));
    EXPECT_EQ(only.MessagesSent(), finalState.size());
    EXPECT_TRUE(WaitUntil([&] { return finished; }));
    EXPECT_EQ(Shown(follower.State), Shown(fresh.State));
}

TEST(SoakModesLoopbackTest, AClientGetsThroughTheChaosAndStillFollowsTheStrip) {
    TestApp();
    QTemporaryDir dir;
    const DemoFolder folder(dir.filePath("VekTVdata").toStdString(), false);
    ClientHub hub;
    ASSERT_TRUE(hub.Listen(QHostAddress::LocalHost, 0));
    const std::uint16_t announcementPort = testing::FreeUdpPort();
    Announcer announcer(QHostAddress::LocalHost, QHostAddress::LocalHost, announcementPort);
    ChaosScript script(11, MakeChaosFiles(folder, 500), folder);
    ChaosRunner chaos(script, hub, QHostAddress::LocalHost, announcementPort,
                      ChaosPace{.Rate = 300, .Seconds = 2, .ResetGapMs = 300});
    bool finished = false;
    QObject::connect(&chaos, &ChaosRunner::Finished, [&] { finished = true; });
    TestStrip client(announcementPort, hub.Port());
    ASSERT_TRUE(client.Listen());
    announcer.Start(100);
    ASSERT_TRUE(WaitUntil([&] { return hub.ClientCount() == 1; }));
    chaos.Start();
    ASSERT_TRUE(WaitUntil([&] { return finished; }, 10'000));
    EXPECT_GE(chaos.Resets(), 2);
    EXPECT_GT(chaos.DatagramsSent(), 0);
    EXPECT_GT(client.Discards, 0);

    // Every reset was followed by a reconnection on an announcement, and once the chaos is
    // over the client takes a good bout as before.
    ASSERT_TRUE(WaitUntil([&] { return client.Connected() && hub.ClientCount() == 1; }));
    EXPECT_EQ(hub.ClientsJoined(), 1u + static_cast<unsigned>(chaos.Resets()));
    EXPECT_GE(client.Connects, chaos.Resets());
    // The chaos may end in the middle of a message of garbage whose rest the client waits for,
    // up to a second: the first good bytes can go as that rest. A scoring machine sends its
    // state again and again, and so does the test until the client holds it.
    const std::vector<DemoStep> finalState = SoakFinalState(folder, kStrip, "12");
    const FinalState expected = Expected(finalState);
    const auto sendFinalState = [&] {
        for (const DemoStep& step : finalState) hub.SendToAll(step.Message);
    };
    QTimer again;
    QObject::connect(&again, &QTimer::timeout, sendFinalState);
    sendFinalState();
    again.start(250);
    EXPECT_TRUE(WaitUntil([&] { return Holds(client, expected); }));
}

TEST(SoakModesLoopbackTest, AClientComesBackAfterEveryRestart) {
    TestApp();
    QTemporaryDir dir;
    FlapPlan plan;
    {
        FreePortFinder ports;
        plan.BoutStreamPort = ports.Tcp();
        plan.AnnouncementPort = ports.Udp();
    }
    plan.Times = 6;
    plan.MinGapMs = 10;
    plan.MaxGapMs = 60;
    plan.RunMs = 300;
    FlapRunner flap(plan, DemoFolder(dir.filePath("VekTVdata").toStdString(), false));
    std::vector<int> started;
    std::vector<int> greeted;
    bool finished = false;
    QObject::connect(&flap, &FlapRunner::RunStarted,
                     [&](int run, qint64) { started.push_back(run); });
    QObject::connect(&flap, &FlapRunner::ClientGreeted, [&](int run, qint64 ms) {
        greeted.push_back(run);
        EXPECT_GE(ms, 0);
    });
    QObject::connect(&flap, &FlapRunner::Finished, [&] { finished = true; });
    TestStrip client(plan.AnnouncementPort, plan.BoutStreamPort);
    ASSERT_TRUE(client.Listen());
    flap.Start();
    ASSERT_TRUE(WaitUntil([&] { return finished; }, 15'000));
    EXPECT_EQ(started, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(greeted, started);
    EXPECT_EQ(flap.RunsWithoutClient(), 0);
    EXPECT_EQ(flap.RunsNotListening(), 0);
    EXPECT_EQ(flap.ClientsServed(), 6u);
    // Each run's end was seen, and the board went back to its idle look each time.
    ASSERT_TRUE(WaitUntil([&] { return client.Closes == 6; }));
    EXPECT_EQ(client.Connects, 6);
    EXPECT_GT(client.Messages, 6 * 3);
    EXPECT_EQ(client.State.Clock.Minutes, 3);  // the reset value
}

}  // namespace
}  // namespace vek
