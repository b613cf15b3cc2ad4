// Touches from the scoring-machine stand-in reach a lamp box end to end: over the loopback
// link and through the board into the lamp outputs, whose serial probe (on the real clock)
// found an emulated box on a pseudo-terminal while the USB side listed nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "repeater/sound/SdlAudioDevice.h"
#include "tests/form/QtTestApp.h"
#include "tests/link/LinkTestSupport.h"
#include "tests/link_qt/WaitUntil.h"
#include "tests/repeater_e2e/ComposedRepeater.h"
#include "tests/repeater_lamps/LampTestSupport.h"

namespace vek::e2e {
namespace {

using testing::WaitUntil;
using Box = EmulatedLampBox;
using Snap = Box::Snapshot;

constexpr int kNoSound = 255;

// Waits, while the event loop delivers and decodes, until the box's state satisfies `holds`.
template <class Condition>
bool BoxReaches(const Box& box, Condition holds) {
    return WaitUntil([&] { return holds(box.Now()); });
}

// The repeater with one emulated box on its serial side, connected to the stand-in.
class LampBoxRig {
public:
    explicit LampBoxRig(const LampBoxKind& kind)
        : app_((TestApp(), true)),
          box_(kind),
          ports_({box_.PortPath()}),
          repeater_(folder_.Path().string(), RepeaterEnds{audio_, usb_, parallel_, ports_},
                    stand_.Ports()) {}

    // Start-up, whose probe must find the box as `kind`, then the link. Call with
    // ASSERT_NO_FATAL_FAILURE.
    void StartAndConnect(std::string_view kind) {
        ASSERT_TRUE(box_.Ok());
        ASSERT_TRUE(repeater_.Start(5));
        ASSERT_TRUE(repeater_.serial.Probing()) << "the USB side listed a box";
        ASSERT_TRUE(WaitUntil([&] { return !repeater_.serial.Probing(); }));
        ASSERT_EQ(repeater_.serial.Kind(), kind);
        EXPECT_EQ(repeater_.lamps.Labels(), (LampBoxLabels{"On Comm:", box_.PortPath()}));
        ASSERT_TRUE(stand_.Listening());
        repeater_.ChooseStrip(stand_.Strip());
        stand_.Announce();
        ASSERT_TRUE(WaitUntil([&] { return stand_.greeted == 1; }));
    }

    ComposedRepeater& Repeater() { return repeater_; }
    const Box& LampBox() const { return box_; }
    void Send(const std::vector<std::uint8_t>& bytes) { stand_.Send(bytes); }

    // The parallel port's writes of `byte`.
    long ParallelWritesOf(std::uint8_t byte) const {
        return std::count_if(parallel_.writes.begin(), parallel_.writes.end(),
                             [&](const auto& w) { return w.second == byte; });
    }
    bool UsbWritten() const { return !usb_.writes.empty(); }

private:
    bool app_;               // the Qt application comes first
    StandIn stand_;          // then the stand-in, whose ports the repeater takes
    test::FakeFtdiBus usb_;  // lists no device
    test::RecordingParallelPort parallel_;
    Box box_;
    test::TempFolder folder_;
    SdlAudioDevice audio_;  // the test main's dummy driver
    FixedSerialPortCatalogue ports_;
    ComposedRepeater repeater_;
};

TEST(TouchLampOutputsEndToEnd, ADlpIo8FollowsTheTouchesAndALampStateTwiceGoesOutOnce) {
    LampBoxRig rig(kDlpIo8);
    ASSERT_NO_FATAL_FAILURE(rig.StartAndConnect("IO8"));
    const Box& io8 = rig.LampBox();

    // Two touch messages with the left lamp in one write: the box hears the first only.
    const auto lit = Touch(LampFlags::LeftValid, kNoSound);
    std::vector<std::uint8_t> twice = lit;
    twice.insert(twice.end(), lit.begin(), lit.end());
    rig.Send(twice);
    EXPECT_TRUE(BoxReaches(io8, [](const Snap& s) { return s.lines[5] && s.lines[2]; }));
    EXPECT_TRUE(rig.Repeater().LeftLampLit());

    rig.Send(Touch(0, kNoSound));
    EXPECT_TRUE(BoxReaches(io8, [](const Snap& s) { return !s.lines[5] && !s.lines[2]; }));
    // The ping, the lit lines, then the dark ones: nothing came of the second message.
    EXPECT_TRUE(BoxReaches(io8, [](const Snap& s) { return s.received.size() >= 15; }));
    EXPECT_EQ(io8.Now().received, "'IUY5RE2IUYTREW");
    // The parallel port is written four times on every message, changed or not.
    EXPECT_EQ(rig.ParallelWritesOf(0x12), 8);
    EXPECT_FALSE(rig.UsbWritten());
}

TEST(TouchLampOutputsEndToEnd, TheRelaysOfADlpIor4FollowTheTouches) {
    LampBoxRig rig(kDlpIor4);
    ASSERT_NO_FATAL_FAILURE(rig.StartAndConnect("IOR4"));
    const Box& ior4 = rig.LampBox();

    rig.Send(Touch(LampFlags::LeftValid, kNoSound));
    EXPECT_TRUE(BoxReaches(ior4, [](const Snap& s) {
        return s.relays == DlpIor4Relays{false, true, false, false, false};
    }));
    rig.Send(Touch(LampFlags::RightValid | LampFlags::LeftSBC, kNoSound));
    EXPECT_TRUE(BoxReaches(ior4, [](const Snap& s) {
        return s.relays == DlpIor4Relays{false, false, true, false, true};
    }));
    rig.Send(Touch(0, kNoSound));
    EXPECT_TRUE(BoxReaches(ior4, [](const Snap& s) { return s.relays == DlpIor4Relays{}; }));
    EXPECT_EQ(ior4.Now().received, "'432QR3W14321");
}

}  // namespace
}  // namespace vek::e2e
