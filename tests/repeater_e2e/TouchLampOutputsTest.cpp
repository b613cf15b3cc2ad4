// Touches from the scoring-machine stand-in reach a lamp box end to end: over the loopback
// link and through the board into the lamp outputs, whose serial probe (on the real clock)
// found an emulated box on a pseudo-terminal while the USB side listed nothing. And a USB box
// that stops taking data holds up neither the board nor the other outputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "repeater/sound/SdlAudioDevice.h"
#include "tests/support/ComposedRepeater.h"
#include "tests/support/LampTestSupport.h"
#include "tests/support/LinkTestSupport.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/WaitUntil.h"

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

// What the box received after the probe's pings (one, or one a probe when it was repeated).
std::string AfterThePings(const std::string& received) {
    EXPECT_EQ(received.substr(0, 1), "'") << "the probe's ping comes first";
    const std::size_t end = received.find_first_not_of('\'');
    return end == std::string::npos ? std::string() : received.substr(end);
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
        // The probe waits 100 ms of real time for each answer; on a machine loaded by other
        // tests the emulated box may answer later, and the operator would press "Re-scan".
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (attempt > 0) repeater_.lamps.Rescan();
            ASSERT_TRUE(WaitUntil([&] { return !repeater_.lamps.Scanning(); }));
            ASSERT_EQ(repeater_.lamps.ListedBoxes(), 0) << "the USB side listed a box";
            ASSERT_TRUE(WaitUntil([&] { return !repeater_.serial.Probing(); }));
            if (!repeater_.serial.Kind().empty()) break;
        }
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

    // The parallel port's writes of `byte`, once the lamp outputs have written all they have.
    long ParallelWritesOf(std::uint8_t byte) const {
        EXPECT_TRUE(test::Settled(repeater_.lamps));
        const auto writes = parallel_.Writes();
        return std::count_if(writes.begin(), writes.end(),
                             [&](const auto& w) { return w.second == byte; });
    }
    bool UsbWritten() const { return !usb_.Writes().empty(); }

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
    EXPECT_EQ(AfterThePings(io8.Now().received), "IUY5RE2IUYTREW");
    // The parallel port is written four times on every message, changed or not; the second
    // message's writes may have been taken together with the first's, which the worker had
    // not got to yet.
    const long litWrites = rig.ParallelWritesOf(0x12);
    EXPECT_TRUE(litWrites == 4 || litWrites == 8) << litWrites;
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
    EXPECT_EQ(AfterThePings(ior4.Now().received), "432QR3W14321");
}

// The repeater with one DLP-IO8 on the USB fake, connected to the stand-in.
class UsbBoxRig {
public:
    UsbBoxRig()
        : app_((TestApp(), true)),
          ports_({}),
          repeater_(folder_.Path().string(), RepeaterEnds{audio_, usb_, parallel_, ports_},
                    stand_.Ports()) {}
    // The worker may still be held in the box's write; it must end before the outputs can.
    ~UsbBoxRig() { usb_.Release(); }

    void StartAndConnect() {
        usb_.devices = {{"DLP-IO8"}};
        ASSERT_TRUE(repeater_.Start(5));
        ASSERT_TRUE(WaitUntil([&] { return !repeater_.lamps.Scanning(); }));
        ASSERT_EQ(repeater_.lamps.ListedBoxes(), 1);
        ASSERT_NE(stand_.Strip(), 0);
        repeater_.ChooseStrip(stand_.Strip());
        stand_.Announce();
        ASSERT_TRUE(WaitUntil([&] { return stand_.greeted == 1; }));
    }

    bool app_;       // the Qt application comes first
    StandIn stand_;  // then the stand-in, whose ports the repeater takes
    test::FakeFtdiBus usb_;
    test::RecordingParallelPort parallel_;
    test::TempFolder folder_;
    SdlAudioDevice audio_;
    FixedSerialPortCatalogue ports_;
    ComposedRepeater repeater_;
};

TEST(TouchLampOutputsEndToEnd, ABoxThatStopsTakingDataHoldsUpNeitherTheBoardNorTheOtherOutputs) {
    UsbBoxRig rig;
    ASSERT_NO_FATAL_FAILURE(rig.StartAndConnect());
    ComposedRepeater& repeater = rig.repeater_;
    ASSERT_TRUE(test::Settled(repeater.lamps));

    // The first lit lamp goes into the box's write and stays there.
    rig.usb_.Stall();
    rig.stand_.Send(Touch(LampFlags::LeftValid, kNoSound));
    ASSERT_TRUE(WaitUntil([&] { return rig.usb_.Stalled(); }));
    EXPECT_TRUE(repeater.LeftLampLit());

    // The board goes on following every touch.
    for (int round = 0; round < 3; ++round) {
        rig.stand_.Send(Touch(0, kNoSound));
        ASSERT_TRUE(WaitUntil([&] { return !repeater.LeftLampLit(); })) << round;
        rig.stand_.Send(Touch(LampFlags::RightValid, kNoSound));
        ASSERT_TRUE(WaitUntil([&] {
            return repeater.layout.Element("imgTouchRight").Picture() ==
                   repeater.board.LampPictureSlots().FrontRightValid;
        })) << round;
    }
    rig.stand_.Send(Touch(0, kNoSound));
    ASSERT_TRUE(WaitUntil([&] {
        return repeater.layout.Element("imgTouchRight").Picture() ==
               repeater.board.LampPictureSlots().FrontRightNoTouch;
    }));
    EXPECT_TRUE(rig.usb_.Stalled());

    // Let go, the box gets the last state only, and so does the parallel port.
    rig.parallel_.Clear();
    rig.usb_.Release();
    ASSERT_TRUE(test::Settled(repeater.lamps));
    EXPECT_EQ(rig.usb_.WritesTo(1), (std::vector<std::string>{"IUY5RE2", "IUYTREW"}));
    EXPECT_EQ(rig.parallel_.Writes(),
              std::vector<test::RecordingParallelPort::Write>(4, {0x378, 0x00}));
}

}  // namespace
}  // namespace vek::e2e
