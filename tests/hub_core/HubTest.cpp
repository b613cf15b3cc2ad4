// The hub following strips on loopback: the stand-in's bout-state server, announcements sent
// as the scoring machine sends them, and what the hub's strips hold after each.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QUdpSocket>
#include <filesystem>
#include <memory>
#include <vector>

#include "base/Scheduler.h"
#include "base/qt/QtEventPump.h"
#include "base/qt/QtWorkerThreads.h"
#include "hub/core/Hub.h"
#include "link/WireMessages.h"
#include "sheets/SheetJson.h"
#include "sheets/SheetWriter.h"
#include "tests/support/FreePorts.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/WaitUntil.h"
#include "tools/sheetgen/SampleSheets.h"
#include "tools/standin/ClientHub.h"

namespace vek {
namespace {

using testing::FreeStripPortMap;
using testing::WaitUntil;

constexpr int kStrip = 3;

struct Seen {
    std::string label;
    HubChange change;
    bool linkUp;
    std::uint64_t seq;
};

class RecordingObserver final : public HubObserver {
public:
    void OnStripChanged(const HubStrip& strip, HubChange change) override {
        seen.push_back({strip.label, change, strip.linkUp, strip.seq});
    }
    std::vector<Seen> seen;
};

void Announce(std::uint16_t port, const QHostAddress& destination) {
    QUdpSocket sender;
    sender.writeDatagram(QByteArray("127.0.0.1"), destination, port);
}

class HubTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApp();
        ASSERT_TRUE(data.isValid());
    }

    std::unique_ptr<Hub> MakeHub(std::vector<ListedStrip> strips) {
        auto hub = std::make_unique<Hub>(HubParts{.strips = std::move(strips),
                                                  .dataRoot = data.path().toStdString(),
                                                  .workers = workers,
                                                  .pump = pump,
                                                  .clock = clock,
                                                  .ports = ports});
        hub->AddObserver(observer);
        return hub;
    }

    // A scoring machine's bout-state server on the strip's port.
    std::unique_ptr<ClientHub> ServeStrip() {
        auto server = std::make_unique<ClientHub>();
        EXPECT_TRUE(server->Listen(QHostAddress::LocalHost, ports.Ports(kStrip)->BoutStream));
        return server;
    }

    std::uint16_t AnnouncementPort() const { return ports.Ports(kStrip)->Announcement; }

    QTemporaryDir data;
    StripPortMap ports = FreeStripPortMap({kStrip});
    QtWorkerThreads workers;
    QtEventPump pump;
    ManualClock clock;
    RecordingObserver observer;
};

ClockMessage Clock(std::int16_t minutes, std::int16_t seconds) {
    ClockMessage m;
    m.Minutes = static_cast<std::uint8_t>(minutes);
    m.Seconds = static_cast<std::uint8_t>(seconds);
    m.Period = 1;
    return m;
}

TEST_F(HubTest, FollowsAStripAcrossAConnectionItsCloseAndTheNextAnnouncement) {
    auto hub = MakeHub({{"3", kStrip}});
    ASSERT_TRUE(hub->Listen().empty());
    const HubStrip& strip = *hub->Strips().at(0);
    EXPECT_EQ(strip.label, "3");
    EXPECT_FALSE(strip.linkUp);

    auto server = ServeStrip();
    bool greeted = false;
    QObject::connect(server.get(), &ClientHub::ClientGreeted, [&] { greeted = true; });
    Announce(AnnouncementPort(), QHostAddress::LocalHost);
    ASSERT_TRUE(WaitUntil([&] { return strip.linkUp && greeted; }));
    EXPECT_EQ(strip.host, "127.0.0.1");
    EXPECT_EQ(strip.lastMessageMs, -1);

    IdentityMessage identity;
    identity.Left.Name = "DUPONT Jean";
    identity.Right.Name = "ROSSI Anna";
    server->SendToAll(EncodeIdentity(identity));
    StatusMessage status;
    status.ScoreLeft = 4;
    status.ScoreRight = 2;
    server->SendToAll(EncodeStatus(status));
    clock.Advance(2500);
    server->SendToAll(EncodeClock(Clock(2, 59)));
    ASSERT_TRUE(WaitUntil([&] { return strip.bout.Clock.Seconds == 59; }));
    EXPECT_EQ(strip.bout.Identity.Left.Name, "DUPONT Jean");
    EXPECT_EQ(strip.bout.Identity.Right.Name, "ROSSI Anna");
    EXPECT_EQ(strip.bout.Status.ScoreLeft, 4);
    EXPECT_EQ(strip.bout.Status.ScoreRight, 2);
    EXPECT_EQ(strip.lastMessageMs, 2500);
    EXPECT_FALSE(strip.clockRunning) << "one clock message shows no movement";

    // Running is read from the clock showing another time. Above ten seconds it shows whole
    // seconds, ten messages a second: a time repeated within 1.5 s of a change still runs; a
    // clock that showed no other time for longer has stopped, whether the scoring machine goes
    // on sending it or falls silent.
    struct ClockStep {
        std::int64_t afterMs;  // since the previous message
        std::int16_t seconds;
        bool running;
    };
    for (const ClockStep step :
         {ClockStep{100, 58, true}, ClockStep{900, 58, true}, ClockStep{100, 57, true},
          ClockStep{1400, 57, true}, ClockStep{200, 57, false}, ClockStep{100, 56, true}}) {
        SCOPED_TRACE(step.seconds);
        clock.Advance(step.afterMs - 1);  // short of firing the stop that is due at the limit
        const std::uint64_t before = strip.seq;
        server->SendToAll(EncodeClock(Clock(2, step.seconds)));
        ASSERT_TRUE(WaitUntil([&] { return strip.seq > before; }));
        clock.Advance(1);
        EXPECT_EQ(strip.clockRunning, step.running);
    }
    const std::uint64_t beforeSilence = strip.seq;
    clock.Advance(1501);
    EXPECT_FALSE(strip.clockRunning) << "the scoring machine fell silent with the clock stopped";
    EXPECT_EQ(strip.seq, beforeSilence + 1) << "the stop is a change of the clock";

    TouchMessage touch;
    touch.TouchLamps = 0x01;
    server->SendToAll(EncodeTouch(touch));
    server->SendToAll(EncodeRestPeriod("00:45"));
    ASSERT_TRUE(WaitUntil([&] { return !strip.restText.empty(); }));
    EXPECT_TRUE(strip.bout.Touch.Lamps.LeftValid);
    EXPECT_EQ(strip.restText, "0:45");
    server->SendToAll(EncodeRestPeriod("00:00"));
    ASSERT_TRUE(WaitUntil([&] { return strip.restText.empty(); })) << "the rest period is over";

    // Every change reached the observer in order, each with the next seq.
    std::vector<HubChange> changes;
    for (std::size_t i = 0; i < observer.seen.size(); ++i) {
        changes.push_back(observer.seen[i].change);
        EXPECT_EQ(observer.seen[i].seq, i + 1);
    }
    EXPECT_EQ(changes, (std::vector<HubChange>{
                           HubChange::Link, HubChange::Identity, HubChange::Status,
                           HubChange::Clock, HubChange::Clock, HubChange::Clock, HubChange::Clock,
                           HubChange::Clock, HubChange::Clock, HubChange::Clock, HubChange::Clock,
                           HubChange::Clock, HubChange::Lamps, HubChange::Rest, HubChange::Rest}));

    // The scoring machine stops: the link goes down, and the next announcement brings it up.
    server.reset();
    ASSERT_TRUE(WaitUntil([&] { return !strip.linkUp; }));
    EXPECT_FALSE(strip.clockRunning);
    EXPECT_EQ(observer.seen.back().change, HubChange::Link);
    EXPECT_FALSE(observer.seen.back().linkUp);
    EXPECT_EQ(strip.bout.Identity.Left.Name, "DUPONT Jean") << "the last state stays shown";

    server = ServeStrip();
    Announce(AnnouncementPort(), QHostAddress::LocalHost);
    ASSERT_TRUE(WaitUntil([&] { return strip.linkUp; }));
    server->SendToAll(EncodeClock(Clock(1, 30)));
    ASSERT_TRUE(WaitUntil([&] { return strip.bout.Clock.Minutes == 1; }));
    EXPECT_FALSE(strip.clockRunning) << "the clock before the close is not compared with";
}

TEST_F(HubTest, ASheetMessageGivesTheSheetAsTheDecodeToolPrintsIt) {
    // The path is found as the scoreboard finds it: with no logo, as given; with a logo that
    // names no file, in the scoring machine's data folder under the data root.
    const std::filesystem::path root = data.path().toStdString();
    const std::filesystem::path local = root / "local" / "pool.veks";
    const std::filesystem::path moved = root / "drives" / "d" / "VekTVdata" / "pool.veks";
    struct SheetCase {
        const char* logo;
        std::string received;
        std::filesystem::path file;
    };
    const std::vector<SheetCase> cases = {
        {"", local.string(), local},
        {"C:\\Pictures\\logo.jpg", "D:\\Fencing\\VekTVdata\\pool.veks", moved},
    };
    const ScoreSheetState pool = SamplePool(5);
    for (const SheetCase& c : cases) {
        SCOPED_TRACE(c.received);
        std::filesystem::create_directories(c.file.parent_path());
        ASSERT_TRUE(WriteScoreSheet(c.file, pool));
        ScoreSheetState expectedSheet;
        const SheetReadResult expectedRead = ReadScoreSheetFile(c.file, expectedSheet);
        ASSERT_TRUE(expectedRead.Complete);

        auto hub = MakeHub({{"3", kStrip}});
        ASSERT_TRUE(hub->Listen().empty());
        const HubStrip& strip = *hub->Strips().at(0);
        auto server = ServeStrip();
        Announce(AnnouncementPort(), QHostAddress::LocalHost);
        ASSERT_TRUE(WaitUntil([&] { return strip.linkUp; }));

        IdentityMessage identity;
        identity.LogoFile = c.logo;
        server->SendToAll(EncodeIdentity(identity));
        ScoreSheetMessage sheet;
        sheet.ScoreSheetFile = c.received;
        server->SendToAll(EncodeScoreSheet(sheet));
        ASSERT_TRUE(WaitUntil([&] { return strip.sheetJson.has_value(); }));
        EXPECT_EQ(*strip.sheetJson, SheetJson(expectedSheet, expectedRead));
        EXPECT_EQ(observer.seen.back().change, HubChange::Sheet);
        std::filesystem::remove(c.file);
    }
}

TEST_F(HubTest, EveryListenerOnTheStripHearsABroadcastAnnouncement) {
    // Two hubs and another program on the same announcement port: the port is shared, and an
    // announcement sent to the broadcast address reaches every one of them.
    auto first = MakeHub({{"3", kStrip}});
    auto second = MakeHub({{"3", kStrip}});
    ASSERT_TRUE(first->Listen().empty());
    ASSERT_TRUE(second->Listen().empty());
    QUdpSocket other;
    ASSERT_TRUE(other.bind(QHostAddress::AnyIPv4, AnnouncementPort(),
                           QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint));

    auto server = ServeStrip();
    Announce(AnnouncementPort(), QHostAddress("127.255.255.255"));
    ASSERT_TRUE(WaitUntil([&] {
        return first->Strips()[0]->linkUp && second->Strips()[0]->linkUp &&
               other.hasPendingDatagrams();
    }));
    EXPECT_EQ(server->ClientCount(), 2);
}

}  // namespace
}  // namespace vek
