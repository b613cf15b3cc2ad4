// A scoring machine that stops answering (its cable pulled, its switch off, its computer
// frozen: here every packet it sends is dropped) is found dead and the board reset within 15 s,
// while one that stays quiet but alive keeps its connection. A program of its own: it runs in
// a network of its own, where it may drop packets.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTcpServer>
#include <memory>
#include <string>

#include "repeater/sound/SdlAudioDevice.h"
#include "tests/link_qt/OwnNetwork.h"
#include "tests/support/ComposedRepeater.h"
#include "tests/support/LampTestSupport.h"
#include "tests/support/LinkTestSupport.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/WaitUntil.h"

namespace vek::e2e {
namespace {

using testing::WaitUntil;

// Entered before main, while the program has one thread.
const std::string kOwnNetwork = testing::EnterOwnNetwork();

constexpr int kNoSound = 255;

// The repeater connected to the stand-in, with a lit left lamp to show that the board is not
// reset.
class LinkRig {
public:
    LinkRig()
        : app_((TestApp(), true)),
          ports_({}),
          repeater_(folder_.Path().string(), RepeaterEnds{audio_, usb_, parallel_, ports_},
                    stand_.Ports()) {}

    // Call with ASSERT_NO_FATAL_FAILURE.
    void ConnectAndLightTheLeftLamp() {
        ASSERT_TRUE(stand_.Listening());
        ASSERT_TRUE(repeater_.Start(5));
        repeater_.ChooseStrip(stand_.Strip());
        stand_.Announce();
        ASSERT_TRUE(WaitUntil([&] { return stand_.greeted == 1; }));
        stand_.Send(Touch(LampFlags::LeftValid, kNoSound));
        ASSERT_TRUE(WaitUntil([&] { return repeater_.LeftLampLit(); }));
    }

    ComposedRepeater& Repeater() { return repeater_; }
    StandIn& Stand() { return stand_; }

private:
    bool app_;
    StandIn stand_;
    test::FakeFtdiBus usb_;
    test::RecordingParallelPort parallel_;
    test::TempFolder folder_;
    SdlAudioDevice audio_;  // the test main's dummy driver
    FixedSerialPortCatalogue ports_;
    ComposedRepeater repeater_;
};

TEST(DeadLinkEndToEnd, AMachineThatStopsAnsweringIsFoundDeadAndTheBoardResetWithin15s) {
    ASSERT_EQ(kOwnNetwork, "") << "no network of the test's own";
    LinkRig rig;
    ASSERT_NO_FATAL_FAILURE(rig.ConnectAndLightTheLeftLamp());

    ASSERT_EQ(testing::DropTcpFrom(rig.Stand().hub.Port()), "");
    QElapsedTimer pulled;
    pulled.start();
    ASSERT_TRUE(WaitUntil([&] { return !rig.Repeater().LeftLampLit(); }, 20000))
        << "the board still shows the lamp of a dead link";
    const qint64 seen = pulled.elapsed();
    EXPECT_LE(seen, 15000);
    // Found by the questions unanswered, not before the first of them.
    EXPECT_GE(seen, KeepAlive{}.idleSeconds * 1000 - 500);
    EXPECT_NE(rig.Repeater().connection.State(), ConnectionState::Connected);
    std::cout << "dead link seen after " << seen << " ms\n";
}

// The connection itself: a link found dead is told once, as a close and not as an error, so
// that every program (the desk resets its caption and button only on a close) runs its close.
TEST(DeadLinkEndToEnd, ADeadLinkIsToldAsOneCloseAndNoError) {
    ASSERT_EQ(kOwnNetwork, "") << "no network of the test's own";
    TestApp();
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    QtBoutConnection connection;
    int connected = 0, closed = 0, errors = 0;
    connection.SetEvents({.Connected = [&] { ++connected; },
                          .DataArrival = {},
                          .Closed = [&] { ++closed; },
                          .Error = [&] { ++errors; }});
    connection.Connect("127.0.0.1", server.serverPort());
    ASSERT_TRUE(WaitUntil([&] { return connected == 1 && server.hasPendingConnections(); }));
    ASSERT_EQ(testing::DropTcpFrom(server.serverPort()), "");
    ASSERT_TRUE(WaitUntil([&] { return closed > 0 || errors > 0; }, 20000));
    // Anything told after the first event comes with it.
    QCoreApplication::processEvents();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(connection.State(), ConnectionState::Closed);
}

TEST(DeadLinkEndToEnd, AMachineQuietButAliveFor60sKeepsItsConnection) {
    ASSERT_EQ(kOwnNetwork, "") << "no network of the test's own";
    LinkRig rig;
    ASSERT_NO_FATAL_FAILURE(rig.ConnectAndLightTheLeftLamp());

    EXPECT_FALSE(WaitUntil(
        [&] { return rig.Repeater().connection.State() != ConnectionState::Connected; }, 60000))
        << "a quiet machine was cut";
    EXPECT_TRUE(rig.Repeater().LeftLampLit());
    rig.Stand().Send(Touch(0, kNoSound));
    EXPECT_TRUE(WaitUntil([&] { return !rig.Repeater().LeftLampLit(); }));
    EXPECT_EQ(rig.Stand().greeted, 1) << "connected again in between";
}

}  // namespace
}  // namespace vek::e2e
