// The repeater's strip link with real sockets: the scoring-machine stand-in announces itself
// and serves the bout on loopback, and the board is read from the layout's form model.
#include <gtest/gtest.h>

#include <QTcpServer>
#include <QUdpSocket>
#include <memory>
#include <tuple>
#include <vector>

#include "link/WireMessages.h"
#include "tests/repeater_app/TestRepeater.h"
#include "tests/support/ByteByByte.h"
#include "tests/support/CountingHub.h"
#include "tests/support/WaitUntil.h"
#include "tools/standin/Announcer.h"
#include "tools/standin/ClientHub.h"

namespace vek {
namespace {

using testing::CountingHub;
using testing::FreeUdpPort;
using testing::TestDesktop;
using testing::TestRepeater;
using testing::UdpPortFree;
using testing::WaitUntil;

// The strip the tests choose; its ports are the hub's and a free one, whatever its number.
constexpr int kStrip = 12;

StripPortMap StripServedBy(const ClientHub& hub) {
    return StripPortMap::Listed({{kStrip, {FreeUdpPort(), hub.Port()}}});
}

void Announce(std::uint16_t port, const QByteArray& text) {
    QUdpSocket sender;
    sender.writeDatagram(text, QHostAddress::LocalHost, port);
}

// The look of every element, but for the name colours and the team round, which a reset
// leaves as they are.
using Look = std::tuple<std::string, Colour, Colour, Colour, Colour, bool, Picture>;
std::vector<Look> BoardLook(TestRepeater& repeater) {
    std::vector<Look> look;
    Form& layout = repeater.Layout();
    for (int id = 0; id < layout.ElementCount(); ++id) {
        const ElementData& d = layout.ElementAt(id).Data();
        const bool name = d.name == "lblLeftName" || d.name == "lblRightName";
        look.emplace_back(d.name == "lblTeamRound" ? "" : d.caption, name ? 0 : d.fore, d.back,
                          d.border, d.fill, d.visible, d.picture);
    }
    return look;
}

std::vector<std::uint8_t> BoutMessages() {
    StatusMessage status;
    status.ByteA = StatusByteA::ClockWhite | StatusByteA::SoundOn | StatusByteA::PriorityLeft;
    status.ScoreLeft = 5;
    status.ScoreRight = 3;
    ClockMessage clock;
    clock.Minutes = 1;
    clock.Seconds = 23;
    clock.Period = 2;
    clock.ScoringDisarmed = 1;
    TouchMessage touch;
    touch.TouchLamps = LampFlags::LeftValid;
    touch.TouchSound = 255;
    std::vector<std::uint8_t> bytes = EncodeStatus(status);
    for (const auto& more : {EncodeClock(clock), EncodeTouch(touch)}) {
        bytes.insert(bytes.end(), more.begin(), more.end());
    }
    return bytes;
}

TEST(RepeaterLinkTest, FollowsTheScoringMachineFromAnnouncementToCloseAndBack) {
    auto stand = std::make_unique<CountingHub>();
    const std::uint16_t boutStreamPort = stand->hub.Port();
    ASSERT_NE(boutStreamPort, 0);
    TestRepeater repeater(TestDesktop{}, StripServedBy(stand->hub));
    repeater.ChooseWithoutStartUp(std::to_string(kStrip));
    EXPECT_EQ(repeater.Main().Link().CurrentStripText(), std::to_string(kStrip));
    const std::vector<Look> idle = BoardLook(repeater);

    // The stand-in announces itself all the time, while the repeater is connected too.
    Announcer announcer(QHostAddress::LocalHost, QHostAddress::LocalHost,
                        repeater.AnnouncementPortOf(kStrip));
    announcer.Start(20);
    ASSERT_TRUE(WaitUntil([&] { return stand->greeted == 1; }));

    stand->hub.SendToAll(BoutMessages());
    const Picture lit = repeater.Main().Board().LampPictureSlots().FrontLeftValid;
    ASSERT_FALSE(lit.IsEmpty());
    ASSERT_TRUE(WaitUntil([&] { return repeater.E("imgTouchLeft").Picture() == lit; }));
    EXPECT_EQ(repeater.E("lblScore_Left").Caption(), "5");
    EXPECT_EQ(repeater.E("lblScore_Right").Caption(), "3");
    EXPECT_EQ(repeater.E("lblMins").Caption(), "1");
    EXPECT_EQ(repeater.E("lblSecs").Caption(), "23");
    EXPECT_TRUE(repeater.E("lblScoringDisarmed").Visible());
    EXPECT_EQ(repeater.E("lblPriority_Left").ForeColour(), 0x00FFFFu);

    // Announcements went on meanwhile; none of them made a second connection.
    const int sent = announcer.Sent();
    ASSERT_TRUE(WaitUntil([&] { return announcer.Sent() >= sent + 3; }));
    EXPECT_EQ(stand->joined, 1);
    EXPECT_EQ(stand->left, 0);

    EXPECT_NE(BoardLook(repeater), idle);

    // The stand-in goes away: its client connections close with it.
    stand.reset();
    ASSERT_TRUE(WaitUntil([&] { return BoardLook(repeater) == idle; }));

    // It comes back on the same port: the next announcement reconnects by itself.
    CountingHub again(boutStreamPort);
    ASSERT_EQ(again.hub.Port(), boutStreamPort);
    ASSERT_TRUE(WaitUntil([&] { return again.greeted == 1; }));
    again.hub.SendToAll(BoutMessages());
    ASSERT_TRUE(WaitUntil([&] { return repeater.E("lblScore_Left").Caption() == "5"; }));
}

// A bout as the scoring machine sends it: the fencers, the state, the clock running, touches
// lit and put out again, a score sheet's path, and a last status with 7:6.
std::vector<std::uint8_t> LongerBout() {
    IdentityMessage identity;
    identity.Left = {"MÜLLER Jonas", "GER", "FC Tauberbischofsheim", "", "", ""};
    identity.Right = {"LAURENT Mathis", "FRA", "Cercle d'Escrime de Melun", "", "", ""};
    StatusMessage status;
    status.ByteA = StatusByteA::ClockWhite | StatusByteA::LeftYellow;
    std::vector<std::vector<std::uint8_t>> parts{EncodeIdentity(identity), EncodeStatus(status)};
    const std::uint8_t lamps[] = {LampFlags::LeftValid,
                                  0,
                                  LampFlags::RightValid | LampFlags::LeftOffTarget,
                                  0,
                                  LampFlags::LeftValid | LampFlags::RightValid,
                                  0};
    for (int tenth = 0; tenth < 30; ++tenth) {
        ClockMessage clock;
        clock.Minutes = 2;
        clock.Seconds = static_cast<std::uint8_t>(59 - tenth / 10);
        clock.Period = 1;
        parts.push_back(EncodeClock(clock));
        if (tenth % 5 == 4) {
            TouchMessage touch;
            touch.TouchLamps = lamps[tenth / 5];
            touch.TouchSound = 255;
            parts.push_back(EncodeTouch(touch));
        }
    }
    ScoreSheetMessage sheet;
    sheet.ScoreSheetFile = "C:\\VekTVdata\\strip12.veks";
    parts.push_back(EncodeScoreSheet(sheet));
    status.ScoreLeft = 7;
    status.ScoreRight = 6;
    parts.push_back(EncodeStatus(status));
    std::vector<std::uint8_t> bytes;
    for (const auto& p : parts) bytes.insert(bytes.end(), p.begin(), p.end());
    return bytes;
}

// The network may cut the stream anywhere. Sent one byte an arrival, the bout lights every
// touch's lamps as its message completes and leaves the board as the bout sent whole does.
TEST(RepeaterLinkTest, ABoutSentAByteAtATimeEndsAsTheWholeOneWithEveryTouchLit) {
    CountingHub stand;
    ASSERT_NE(stand.hub.Port(), 0);
    TestRepeater repeater(TestDesktop{}, StripServedBy(stand.hub));
    repeater.ChooseWithoutStartUp(std::to_string(kStrip));
    Announcer announcer(QHostAddress::LocalHost, QHostAddress::LocalHost,
                        repeater.AnnouncementPortOf(kStrip));
    announcer.Start(20);
    ASSERT_TRUE(WaitUntil([&] { return stand.greeted == 1; }));
    // Each bout on a board reset by a close, as the machine closing and coming back leaves it.
    const auto reconnect = [&](int greeted) {
        stand.hub.CloseAll();
        return WaitUntil([&] { return stand.greeted == greeted; });
    };
    const std::vector<std::uint8_t> bout = LongerBout();
    ASSERT_TRUE(reconnect(2));
    stand.hub.SendToAll(bout);
    // The fencers' pictures are looked for by a worker: the board is read once they are shown.
    ASSERT_TRUE(WaitUntil([&] {
        return repeater.E("lblScore_Left").Caption() == "7" && !repeater.Main().Pictures().Busy();
    }));
    const std::vector<Look> whole = BoardLook(repeater);
    EXPECT_EQ(repeater.E("lblLeftName").Caption(), "MÜLLER Jonas");

    ASSERT_TRUE(reconnect(3));
    ASSERT_EQ(repeater.E("lblScore_Left").Caption(), "0");
    const LampPictures& lit = repeater.Main().Board().LampPictureSlots();
    int touches = 0;
    ASSERT_TRUE(testing::SendByteByByte(
        stand.hub, repeater.Main().Connection(), bout, [&](std::span<const std::uint8_t> m) {
            if (m[0] != static_cast<std::uint8_t>(MessageKind::Touch)) return;
            ++touches;
            const LampState lamps = UnpackLamps(m[TouchMessage::kTouchLampsOffset]);
            EXPECT_EQ(repeater.E("imgTouchLeft").Picture() == lit.FrontLeftValid, lamps.LeftValid)
                << "touch " << touches;
            EXPECT_EQ(repeater.E("imgTouchRight").Picture() == lit.FrontRightValid,
                      lamps.RightValid)
                << "touch " << touches;
        }));
    EXPECT_EQ(touches, 6);
    ASSERT_TRUE(WaitUntil([&] { return !repeater.Main().Pictures().Busy(); }));
    EXPECT_EQ(BoardLook(repeater), whole);
}

TEST(RepeaterLinkTest, OnlyADatagramWithThreeDotsIsAnAddress) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"127.0.0.1", true}, {"a.b.c.d", true},  {"...", true},     {"10.0.0.12\n", true},
        {"1.2.3.4.5", true}, {"127.0.1", false}, {"strip3", false}, {"", false},
    };
    for (const auto& [text, address] : cases) {
        EXPECT_EQ(RepeaterLink::LooksLikeAddress(text), address) << text;
    }

    // Over the wire: "127.1.5" would reach 127.1.0.5, where a second server waits. Datagrams
    // are handled in order, so once the real address has connected, the first one was
    // ignored rather than still connecting.
    CountingHub stand;
    ASSERT_NE(stand.hub.Port(), 0);
    TestRepeater repeater(TestDesktop{}, StripServedBy(stand.hub));
    QTcpServer elsewhere;
    ASSERT_TRUE(elsewhere.listen(QHostAddress("127.1.0.5"), stand.hub.Port()));
    repeater.ChooseWithoutStartUp(std::to_string(kStrip));

    Announce(repeater.AnnouncementPortOf(kStrip), "127.1.5");
    Announce(repeater.AnnouncementPortOf(kStrip), "127.0.0.1");
    ASSERT_TRUE(WaitUntil([&] { return stand.greeted == 1; }));
    // A connection on loopback is made within the connect call: none waits there.
    EXPECT_FALSE(elsewhere.waitForNewConnection(0));
}

TEST(RepeaterLinkTest, ASecondAnnouncementWhileConnectedDoesNotReconnect) {
    CountingHub stand;
    ASSERT_NE(stand.hub.Port(), 0);
    TestRepeater repeater(TestDesktop{}, StripServedBy(stand.hub));
    QTcpServer elsewhere;  // where a reconnection to the second address would land
    ASSERT_TRUE(elsewhere.listen(QHostAddress("127.1.0.6"), stand.hub.Port()));
    repeater.ChooseWithoutStartUp(std::to_string(kStrip));
    Announce(repeater.AnnouncementPortOf(kStrip), "127.0.0.1");
    ASSERT_TRUE(WaitUntil([&] { return stand.greeted == 1; }));

    Announce(repeater.AnnouncementPortOf(kStrip), "127.1.0.6");
    // The announcement waits on the repeater's socket before the bout sent after it can, so
    // once the bout has come through the first connection the announcement has been handled
    // too; a connection to the second address, made within the connect call on loopback,
    // would be waiting there.
    stand.hub.SendToAll(BoutMessages());
    ASSERT_TRUE(WaitUntil([&] { return repeater.E("lblScore_Left").Caption() == "5"; }));
    EXPECT_FALSE(elsewhere.waitForNewConnection(0));
    EXPECT_EQ(stand.joined, 1);
    EXPECT_EQ(stand.left, 0);
}

TEST(RepeaterLinkTest, ATypedPodLabelIsBoundAndShownAsItsNumber) {
    // W7 is strip 354: (W − A) × 10 + 7 + 127.
    TestRepeater repeater(TestDesktop{}, testing::FreeStripPortMap({354}));
    repeater.ChooseWithoutStartUp("w7");
    EXPECT_EQ(repeater.Main().Link().CurrentStripText(), "354");
    EXPECT_EQ(repeater.E("cboStripNum").Text(), "354");
    EXPECT_EQ(repeater.Layout().Caption(), "Vek Network Repeater, Release F Strip 354");
    EXPECT_FALSE(UdpPortFree(repeater.AnnouncementPortOf(354)));
}

TEST(RepeaterLinkTest, WindowCaptionByStripTextAndWidth) {
    struct Case {
        std::string text;
        int number;
        int widthTwips;
        std::string caption;
    };
    const std::vector<Case> cases = {
        {"", 512, 15240, "Vek Network Repeater, Release F"},
        {"12", 12, 15240, "Vek Network Repeater, Release F Strip 12"},
        {"B3", 148, 15240, "Vek Network Repeater, Release F Strip B3 (148)"},
        {"FINALS", 512, 12000, "Vek Network Repeater, Release F Strip FINALS (512)"},
        {"", 512, 11999, "Vek NetRepeater, Rel. F"},
        {"12", 12, 9570, "Vek NetRepeater, Rel. F 12"},
        {"B3", 148, 9570, "Vek NetRepeater, Rel. F B3 (148)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RepeaterCaption(c.text, c.number, c.widthTwips), c.caption)
            << c.text << " at " << c.widthTwips;
    }
}

}  // namespace
}  // namespace vek
