// The scoreboard's strip link with real sockets: the scoring-machine stand-in announces itself
// and serves the bout on loopback, and the live box is read from the form model.
#include <gtest/gtest.h>

#include <QUdpSocket>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "link/WireMessages.h"
#include "scoreboard/app/ScoreboardSheetLayouts.h"
#include "scoreboard/shell/LiveBoxLayout.h"
#include "sheets/SheetWriter.h"
#include "tests/scoreboard_app/TestScoreboard.h"
#include "tests/support/ByteByByte.h"
#include "tests/support/CountingHub.h"
#include "tests/support/WaitUntil.h"
#include "tools/sheetgen/SampleSheets.h"
#include "tools/standin/Announcer.h"
#include "tools/standin/ClientHub.h"

namespace vek {
namespace {

using testing::CountingHub;
using testing::FreeUdpPort;
using testing::ScoreboardDesktop;
using testing::ShownSheetWindows;
using testing::TestScoreboard;
using testing::UdpPortFree;
using testing::WaitUntil;

// The strip the tests choose, a pod label, so that the captions show its number too.
constexpr const char* kStripText = "B3";
constexpr int kStrip = 140;  // (B − A) × 10 + 3 + 127

struct StripOnLoopback {
    std::uint16_t announcementPort = FreeUdpPort();
    std::uint16_t boutStreamPort;
    StripPortMap Ports() const {
        return StripPortMap::Listed({{kStrip, {announcementPort, boutStreamPort}}});
    }
};

std::vector<std::uint8_t> BoutMessages() {
    IdentityMessage identity;
    identity.Left.Name = "MÜLLER Jonas";
    identity.Right.Name = "LAURENT Mathis";
    StatusMessage status;
    status.ByteA = StatusByteA::ClockWhite | StatusByteA::PriorityLeft;
    status.ScoreLeft = 5;
    status.ScoreRight = 3;
    ClockMessage clock;
    clock.Minutes = 1;
    clock.Seconds = 23;
    clock.Period = 2;
    TouchMessage touch;
    touch.TouchLamps = LampFlags::LeftValid;
    std::vector<std::uint8_t> bytes = EncodeIdentity(identity);
    for (const auto& more : {EncodeStatus(status), EncodeClock(clock), EncodeTouch(touch)}) {
        bytes.insert(bytes.end(), more.begin(), more.end());
    }
    return bytes;
}

class ScoreboardLinkTest : public ::testing::Test {
protected:
    void SetUp() override { StartOn(ScoreboardDesktop{}); }

    void StartOn(ScoreboardDesktop desktop) {
        stand = std::make_unique<CountingHub>();
        ASSERT_NE(stand->hub.Port(), 0);
        strip.boutStreamPort = stand->hub.Port();
        scoreboard = std::make_unique<TestScoreboard>(std::move(desktop), strip.Ports());
        scoreboard->Main().Start();
        scoreboard->Main().SelectStrip(kStripText);
    }

    // A new stand-in and a new scoreboard with the program's sheet windows, on a large screen
    // (1920 x 1080) or a small one (1280 x 1024).
    void RestartWithSheetWindows(bool large) {
        scoreboard.reset();
        stand.reset();
        announcer.reset();
        StartOn(
            ScoreboardDesktop{.screen = large ? QRect(0, 0, 1920, 1080) : QRect(0, 0, 1280, 1024),
                              .sheetLayouts = ScoreboardSheetLayouts()});
    }

    void StartAnnouncing() {
        announcer = std::make_unique<Announcer>(QHostAddress::LocalHost, QHostAddress::LocalHost,
                                                strip.announcementPort);
        announcer->Start(20);
    }

    std::unique_ptr<CountingHub> stand;
    StripOnLoopback strip;
    std::unique_ptr<TestScoreboard> scoreboard;
    std::unique_ptr<Announcer> announcer;
};

TEST_F(ScoreboardLinkTest, ConnectsFollowsTheBoutAndFindsTheStripAgainAfterARestart) {
    TestScoreboard& sb = *scoreboard;
    sb.Control().Click("cmdNetConnect");
    EXPECT_EQ(sb.ConnectCaption(), "connecting...");
    EXPECT_EQ(sb.BoxCaption(), "Vek-TV Strip #B3");
    EXPECT_TRUE(sb.Main().LoRezLiveBoxWindow().Visible());
    EXPECT_FALSE(UdpPortFree(strip.announcementPort));

    StartAnnouncing();
    ASSERT_TRUE(WaitUntil([&] { return stand->greeted == 1; }));
    EXPECT_EQ(sb.ConnectCaption(), "Connected.");
    EXPECT_EQ(sb.BoxCaption(), "Vek-TV Strip # B3 (140)");

    stand->hub.SendToAll(BoutMessages());
    const Picture lit = sb.Main().Box().Window().Element("imgTouchLeft").Picture();
    ASSERT_TRUE(WaitUntil([&] { return sb.Box("lblScore_Left").Caption() == "5"; }));
    EXPECT_EQ(sb.Box("lblScore_Right").Caption(), "3");
    EXPECT_EQ(sb.Box("lblMins").Caption(), "1");
    EXPECT_EQ(sb.Box("lblSecs").Caption(), "23");
    EXPECT_EQ(sb.Box("lblLeftName").Caption(), "MÜLLER Jonas");
    EXPECT_EQ(sb.Box("lblLeftName").ForeColour(), LiveBoxColours::kLitName);
    EXPECT_EQ(sb.Box("lblPriority_Left").ForeColour(), LiveBoxColours::kCyan);
    EXPECT_NE(sb.Box("imgTouchLeft").Picture(), lit);

    // Announcements went on meanwhile; none made a second connection.
    const int sent = announcer->Sent();
    ASSERT_TRUE(WaitUntil([&] { return announcer->Sent() >= sent + 3; }));
    EXPECT_EQ(stand->greeted, 1);

    // The stand-in stops: the box is reset and the link waits for the strip again.
    const std::uint16_t port = stand->hub.Port();
    stand.reset();
    ASSERT_TRUE(WaitUntil([&] { return sb.Box("lblScore_Left").Caption() == "0"; }));
    EXPECT_EQ(sb.ConnectCaption(), "connecting...");
    EXPECT_EQ(sb.BoxCaption(), "Vek-TV Strip #??");
    EXPECT_EQ(sb.Box("lblLeftName").Caption(), "");

    // It starts again on the same port: its next announcement reconnects by itself.
    stand = std::make_unique<CountingHub>(port);
    ASSERT_EQ(stand->hub.Port(), port);
    ASSERT_TRUE(WaitUntil([&] { return stand->greeted == 1; }));
    EXPECT_EQ(sb.ConnectCaption(), "Connected.");
    stand->hub.SendToAll(BoutMessages());
    ASSERT_TRUE(WaitUntil([&] { return sb.Box("lblScore_Left").Caption() == "5"; }));
}

// The look of every element of the live box.
using Look = std::tuple<std::string, Colour, Colour, bool, Picture>;
std::vector<Look> LiveBoxLook(TestScoreboard& sb) {
    std::vector<Look> look;
    const Form& box = sb.Main().Box().Window();
    for (int id = 0; id < box.ElementCount(); ++id) {
        const ElementData& d = box.ElementAt(id).Data();
        look.emplace_back(d.caption, d.fore, d.back, d.visible, d.picture);
    }
    return look;
}

// The network may cut the stream anywhere. Sent one byte an arrival, a bout (the fencers, the
// clock running, touches lit and put out, a last status with 7:6) lights every touch in the
// live box as its message completes and leaves the box as the bout sent whole does. (A score
// sheet's path is left out: the sheet is read by a worker, and what it brings sets the box
// whenever the read ends.)
TEST_F(ScoreboardLinkTest, ABoutSentAByteAtATimeEndsAsTheWholeOneWithEveryTouchLit) {
    TestScoreboard& sb = *scoreboard;
    sb.Control().Click("cmdNetConnect");
    StartAnnouncing();
    ASSERT_TRUE(WaitUntil([&] { return stand->greeted == 1; }));
    std::vector<std::uint8_t> bout = BoutMessages();
    const std::uint8_t lamps[] = {0, LampFlags::RightValid | LampFlags::LeftOffTarget, 0,
                                  LampFlags::LeftValid | LampFlags::RightValid};
    for (int tenth = 0; tenth < 20; ++tenth) {
        ClockMessage clock;
        clock.Minutes = 1;
        clock.Seconds = static_cast<std::uint8_t>(22 - tenth / 10);
        std::vector<std::uint8_t> more = EncodeClock(clock);
        if (tenth % 5 == 4) {
            TouchMessage touch;
            touch.TouchLamps = lamps[tenth / 5];
            const auto t = EncodeTouch(touch);
            more.insert(more.end(), t.begin(), t.end());
        }
        bout.insert(bout.end(), more.begin(), more.end());
    }
    StatusMessage last;
    last.ScoreLeft = 7;
    last.ScoreRight = 6;
    const auto lastStatus = EncodeStatus(last);
    bout.insert(bout.end(), lastStatus.begin(), lastStatus.end());
    stand->hub.SendToAll(bout);
    ASSERT_TRUE(WaitUntil([&] { return sb.Box("lblScore_Left").Caption() == "7"; }));
    const std::vector<Look> whole = LiveBoxLook(sb);

    // The machine closes and comes back: the box is reset and follows the bout anew.
    stand->hub.CloseAll();
    ASSERT_TRUE(WaitUntil([&] { return stand->greeted == 2; }));
    ASSERT_EQ(sb.Box("lblScore_Left").Caption(), "0");
    const Picture unlitLeft = sb.Box("imgTouchLeft").Picture();
    const Picture unlitRight = sb.Box("imgTouchRight").Picture();
    int touches = 0;
    ASSERT_TRUE(testing::SendByteByByte(
        stand->hub, sb.Main().Connection(), bout, [&](std::span<const std::uint8_t> m) {
            if (m[0] != static_cast<std::uint8_t>(MessageKind::Touch)) return;
            ++touches;
            const LampState l = UnpackLamps(m[TouchMessage::kTouchLampsOffset]);
            EXPECT_EQ(sb.Box("imgTouchLeft").Picture() != unlitLeft, l.LeftValid || l.LeftOffTarget)
                << "touch " << touches;
            EXPECT_EQ(sb.Box("imgTouchRight").Picture() != unlitRight, l.RightValid)
                << "touch " << touches;
        }));
    EXPECT_EQ(touches, 5);
    EXPECT_EQ(sb.Box("lblLeftName").Caption(), "MÜLLER Jonas");
    EXPECT_EQ(LiveBoxLook(sb), whole);
}

TEST_F(ScoreboardLinkTest, DisconnectAndCancelBringTheCaptionsBack) {
    TestScoreboard& sb = *scoreboard;
    sb.Control().Click("cmdNetConnect");
    StartAnnouncing();
    ASSERT_TRUE(WaitUntil([&] { return stand->greeted == 1; }));
    stand->hub.SendToAll(BoutMessages());
    ASSERT_TRUE(WaitUntil([&] { return sb.Box("lblScore_Left").Caption() == "5"; }));

    // Disconnect: the connection and the announcement port are closed, the box reset.
    sb.Control().Click("cmdNetConnect");
    EXPECT_EQ(sb.ConnectCaption(), "Connect to Selected Strip");
    EXPECT_EQ(sb.BoxCaption(), "Vek-TV Strip #??");
    EXPECT_EQ(sb.Box("lblScore_Left").Caption(), "0");
    EXPECT_TRUE(UdpPortFree(strip.announcementPort));
    ASSERT_TRUE(WaitUntil([&] { return stand->left == 1; }));
    announcer->Stop();

    // Connect and cancel while the announcement is awaited.
    sb.Control().Click("cmdNetConnect");
    EXPECT_EQ(sb.ConnectCaption(), "connecting...");
    sb.Control().Click("cmdNetConnect");
    EXPECT_EQ(sb.ConnectCaption(), "Connect to Selected Strip");
    EXPECT_EQ(sb.BoxCaption(), "Vek-TV Strip #B3");
    EXPECT_TRUE(UdpPortFree(strip.announcementPort));
}

TEST_F(ScoreboardLinkTest, ChoosingAnotherStripClosesTheLink) {
    TestScoreboard& sb = *scoreboard;
    sb.Control().Click("cmdNetConnect");
    StartAnnouncing();
    ASSERT_TRUE(WaitUntil([&] { return stand->greeted == 1; }));

    sb.Control().Element("cboStripNum").SetListIndex(3);
    EXPECT_EQ(sb.ConnectCaption(), "Connect to Selected Strip");
    EXPECT_EQ(sb.BoxCaption(), "Vek-TV Strip #??");
    EXPECT_TRUE(UdpPortFree(strip.announcementPort));
    ASSERT_TRUE(WaitUntil([&] { return stand->left == 1; }));
}

TEST_F(ScoreboardLinkTest, AStripWhosePortIsTakenShowsThePortConflictToastAndLeavesTheList) {
    TestScoreboard& sb = *scoreboard;
    QUdpSocket other;  // a repeater beside the desk, listening for the same strip
    ASSERT_TRUE(other.bind(QHostAddress::AnyIPv4, strip.announcementPort));
    const Element strips = sb.Control().Element("cboStripNum");
    const int count = strips.ListCount();
    ASSERT_GE(strips.FindItem(kStripText), 0);

    sb.Control().Click("cmdNetConnect");
    EXPECT_EQ(sb.ConnectCaption(), "Connect to Selected Strip");
    EXPECT_EQ(strips.FindItem(kStripText), -1);
    EXPECT_EQ(strips.ListCount(), count - 1);
    // The toast comes after its delay, titled, and goes by itself later.
    ToastWindow& toast = sb.Main().Toast();
    EXPECT_FALSE(toast.Visible());
    ASSERT_TRUE(WaitUntil([&] { return toast.Visible(); }));
    EXPECT_EQ(toast.Window().Caption(), "Port Conflict");
    EXPECT_EQ(toast.Message(), "Port in use: Selected strip can't be loaded");
    EXPECT_TRUE(toast.Window().Element("tmrAutoHide").Enabled());
    EXPECT_EQ(toast.Window().Element("tmrAutoHide").Interval(), 10000);
}

TEST_F(ScoreboardLinkTest, TheStripsScoreSheetShowsItsPoolWithTheLiveBoxInOrBesideIt) {
    for (const bool large : {true, false}) {
        // A large screen: the pool window carries the box; a small one: the box has its own
        // window beside the sheet.
        RestartWithSheetWindows(large);
        TestScoreboard& sb = *scoreboard;
        sb.Control().Click("cmdNetConnect");
        StartAnnouncing();
        ASSERT_TRUE(WaitUntil([&] { return stand->greeted == 1; }));
        stand->hub.SendToAll(BoutMessages());
        ASSERT_TRUE(WaitUntil([&] { return sb.Box("lblScore_Left").Caption() == "5"; }));

        const std::string file = sb.Folder() + "/strip140.veks";
        ScoreSheetState pool = SamplePool(10);
        ASSERT_TRUE(RecordPoolBout(pool, 0, 5, 2));
        ASSERT_TRUE(WriteScoreSheet(file, pool));
        ScoreSheetMessage sheet;
        sheet.ScoreSheetFile = file;
        stand->hub.SendToAll(EncodeScoreSheet(sheet));

        Form* window = sb.Main().Sheets().Window(SheetSlot::Pool16);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return window->Visible(); }));
        EXPECT_EQ(window->Name(), large ? "frmPool16_720" : "frmPool16_LoRez");
        Form& box = sb.Main().Box().Window();
        EXPECT_EQ(&box, large ? window : &sb.Main().LoRezLiveBoxWindow());
        EXPECT_EQ(sb.Main().LoRezLiveBoxWindow().Visible(), !large);
        // The box kept what it showed and keeps following the bout where it is.
        EXPECT_EQ(box.Element("fraBox").Caption(), "Vek-TV Strip # B3 (140)");
        EXPECT_TRUE(box.Element("fraBox").Visible());
        EXPECT_EQ(box.Element("lblScore_Left").Caption(), "5");
        EXPECT_EQ(window->Element("lblStripNum").Caption(), " B3 (140)");

        // "Done" on the sheet: the link closes and the control window comes back.
        window->Click("cmdDone");
        EXPECT_FALSE(window->Visible());
        EXPECT_EQ(sb.ConnectCaption(), "Connect to Selected Strip");
        EXPECT_EQ(box.Element("fraBox").Caption(), "Vek-TV Strip #??");
        ASSERT_TRUE(WaitUntil([&] { return stand->left == 1; }));
    }
}

// A strip's sheet that changes kind or size takes the place of the one before: only the window
// of the current sheet is on the screen, and "Done" or a disconnect leaves none.
TEST_F(ScoreboardLinkTest, EachSheetReplacesTheOneBeforeAndDoneOrDisconnectHidesThemAll) {
    for (const bool large : {true, false}) {
        RestartWithSheetWindows(large);
        TestScoreboard& sb = *scoreboard;
        ScoreboardMain& main = sb.Main();
        const auto connect = [&](int times) {
            sb.Control().Click("cmdNetConnect");
            ASSERT_TRUE(WaitUntil([&] { return stand->greeted == times; }));
        };
        int sent = 0;
        // The strip writes the sheet and names it; it is read and shown in its window.
        const auto send = [&](const ScoreSheetState& content, SheetSlot window) {
            const std::string file = sb.Folder() + "/strip140-" + std::to_string(++sent) + ".veks";
            ASSERT_TRUE(WriteScoreSheet(file, content));
            ScoreSheetMessage sheet;
            sheet.ScoreSheetFile = file;
            stand->hub.SendToAll(EncodeScoreSheet(sheet));
            ASSERT_TRUE(WaitUntil([&] { return main.Sheets().Window(window)->Visible(); }));
            EXPECT_EQ(ShownSheetWindows(main),
                      std::vector<std::string>{std::string(main.Sheets().NameOf(window))})
                << "sheet " << sent << (large ? " large" : " small");
        };

        StartAnnouncing();
        connect(1);
        send(SamplePool(8), SheetSlot::Pool8);
        send(SamplePool(16), SheetSlot::Pool16);
        send(SampleTable(16), SheetSlot::Table16);
        main.Sheets().Window(SheetSlot::Table16)->Click("cmdDone");
        EXPECT_EQ(ShownSheetWindows(main), std::vector<std::string>{});

        connect(2);
        send(SamplePool(8), SheetSlot::Pool8);
        send(SampleTeam(MatchTypes::Relay), SheetSlot::Team);
        send(SamplePool(16), SheetSlot::Pool16);
        sb.Control().Click("cmdNetConnect");  // disconnect
        ASSERT_EQ(sb.ConnectCaption(), "Connect to Selected Strip");
        EXPECT_EQ(ShownSheetWindows(main), std::vector<std::string>{});

        // A saved pool looked at first, then the strip's pool of the other size: the live box
        // is with the strip's pool.
        const std::string saved = sb.Folder() + "/saved.veks";
        ASSERT_TRUE(WriteScoreSheet(saved, SamplePool(8)));
        sb.Files().answer = saved;
        sb.Control().Click("cmdLoad");
        ASSERT_TRUE(WaitUntil([&] { return main.Sheets().Window(SheetSlot::Pool8)->Visible(); }));
        connect(3);
        send(SamplePool(16), SheetSlot::Pool16);
        Form& box = main.Box().Window();
        EXPECT_EQ(&box,
                  large ? main.Sheets().Window(SheetSlot::Pool16) : &main.LoRezLiveBoxWindow());
        EXPECT_TRUE(box.Visible());
        EXPECT_TRUE(box.Element("fraBox").Visible()) << (large ? "large" : "small");
    }
}

}  // namespace
}  // namespace vek
