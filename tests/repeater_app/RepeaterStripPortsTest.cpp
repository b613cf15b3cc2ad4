// The repeater on the strips' own ports, as the program runs: the start-up listens on the
// announcement port of strip 1 (65534), or of the next strip whose port is free, and connects
// to the strip's bout-state port. A test program of its own, which CTest runs alone among
// those that bind the strips' ports.
#include <gtest/gtest.h>

#include <QUdpSocket>
#include <string>

#include "tests/repeater_app/TestRepeater.h"
#include "tests/support/WaitUntil.h"
#include "tools/standin/ClientHub.h"

namespace vek {
namespace {

using testing::TestDesktop;
using testing::TestRepeater;
using testing::UdpPortFree;
using testing::WaitUntil;

TEST(RepeaterStripPortsTest, TheStartUpListensOnTheStripsOwnPorts) {
    TestRepeater repeater(TestDesktop{}, StripPortMap::Standard());
    repeater.Main().InitRepeater();
    const std::string text = repeater.Main().Link().CurrentStripText();
    ASSERT_FALSE(text.empty()) << "no strip port was free";
    // Another program on this computer may hold the first strips: they were walked past.
    const int strip = std::stoi(text);
    EXPECT_EQ(repeater.E("cboStripNum").ListCount(), 127 + 104 + 1 - (strip - 1));
    const auto udp = static_cast<std::uint16_t>(65536 - 2 * strip);  // 65534 for strip 1
    const auto tcp = static_cast<std::uint16_t>(65537 - 2 * strip);  // 65535
    EXPECT_FALSE(UdpPortFree(udp));

    ClientHub stand;
    if (!stand.Listen(QHostAddress::LocalHost, tcp)) {
        GTEST_SKIP() << "another program serves strip " << strip << " on port " << tcp;
    }
    bool greeted = false;
    QObject::connect(&stand, &ClientHub::ClientGreeted, [&] { greeted = true; });
    QUdpSocket().writeDatagram("127.0.0.1", QHostAddress::LocalHost, udp);
    EXPECT_TRUE(WaitUntil([&] { return greeted; }));

    repeater.Layout().MouseDown("Quit", kLeftButton);
    EXPECT_TRUE(UdpPortFree(udp));
}

}  // namespace
}  // namespace vek
