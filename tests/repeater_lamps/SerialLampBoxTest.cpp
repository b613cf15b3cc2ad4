// The serial lamp-box probe against emulated boxes on pseudo-terminals, stepped on the manual
// clock, and the found box fed through the lamp outputs.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "tests/support/LampTestSupport.h"

namespace vek {
namespace {

using namespace std::chrono_literals;
using Box = EmulatedLampBox;
using Snap = Box::Snapshot;

using test::RescanAndWait;

class SerialLampBoxTest : public ::testing::Test {
protected:
    // Lets the probe read the answer to its ping once `box` has answered `pings` of them, or
    // once it has lost `lost` bytes sent at the wrong speed.
    static void AnswerAfterPing(test::LampRig& rig, const Box& box, int pings, int lost = 0) {
        ASSERT_TRUE(box.WaitUntil(
            [&](const Snap& s) { return s.pingsAnswered >= pings && s.bytesLost >= lost; }, 5s));
        rig.clock.Advance(100);
    }

    static std::unique_ptr<test::LampRig> Rig(std::initializer_list<const Box*> boxes) {
        std::vector<std::string> ports;
        for (const Box* b : boxes) ports.push_back(b->PortPath());
        return std::make_unique<test::LampRig>(ports);
    }
};

TEST_F(SerialLampBoxTest, FindsADlpIo8AndTouchesSetItsLines) {
    Box io8(kDlpIo8);
    ASSERT_TRUE(io8.Ok());
    auto rig = Rig({&io8});

    EXPECT_EQ(RescanAndWait(rig->outputs), 0);
    EXPECT_TRUE(rig->serial.Probing());
    rig->clock.Advance(99);  // the answer is read only after the full wait
    EXPECT_TRUE(rig->serial.Probing());
    AnswerAfterPing(*rig, io8, 1);
    ASSERT_FALSE(rig->serial.Probing());
    EXPECT_EQ(rig->serial.Kind(), "IO8");
    EXPECT_EQ(rig->outputs.Labels(), (LampBoxLabels{"On Comm:", io8.PortPath()}));

    rig->outputs.UpdateLampOutputs(test::LeftValid());
    EXPECT_TRUE(io8.WaitUntil([](const Snap& s) { return s.lines[5] && s.lines[2]; }, 5s));
    rig->outputs.UpdateLampOutputs(LampState{});
    EXPECT_TRUE(io8.WaitUntil([](const Snap& s) { return s.received.size() >= 15; }, 5s));
    EXPECT_EQ(io8.Now().received, "'IUY5RE2IUYTREW");
    EXPECT_FALSE(io8.Now().lines[5]);
}

TEST_F(SerialLampBoxTest, FindsADlpIor4AtItsOwnSpeedAndTheRelaysFollow) {
    Box ior4(kDlpIor4);
    ASSERT_TRUE(ior4.Ok());
    auto rig = Rig({&ior4});

    RescanAndWait(rig->outputs);
    AnswerAfterPing(*rig, ior4, 0, 1);  // the DLP-IO8 search's ping comes at 115200 baud
    ASSERT_TRUE(rig->serial.Probing());
    AnswerAfterPing(*rig, ior4, 1, 1);
    ASSERT_EQ(rig->serial.Kind(), "IOR4");

    LampState right;
    right.RightValid = true;
    right.LeftSBC = true;
    rig->outputs.UpdateLampOutputs(right);
    EXPECT_TRUE(ior4.WaitUntil(
        [](const Snap& s) {
            return s.relays == DlpIor4Relays{false, false, true, false, true};
        },
        5s));
    rig->outputs.UpdateLampOutputs(test::LeftValid());
    EXPECT_TRUE(ior4.WaitUntil(
        [](const Snap& s) {
            return s.relays == DlpIor4Relays{false, true, false, false, false};
        },
        5s));
}

TEST_F(SerialLampBoxTest, AnIor4AnswerEndsTheIo8Search) {
    Box ior4(kDlpIor4, Box::Speed::Any);  // answers "R" whatever the speed
    Box io8(kDlpIo8);
    ASSERT_TRUE(ior4.Ok() && io8.Ok());
    auto rig = Rig({&ior4, &io8});

    RescanAndWait(rig->outputs);
    AnswerAfterPing(*rig, ior4, 1);  // "R" in the DLP-IO8 search: it ends, io8 is never asked
    AnswerAfterPing(*rig, ior4, 2);  // the DLP-IOR4 search starts again at the first port
    EXPECT_FALSE(rig->serial.Probing());
    EXPECT_EQ(rig->serial.Kind(), "IOR4");
    EXPECT_EQ(rig->serial.PortName(), ior4.PortPath());
    EXPECT_EQ(io8.Now().received, "");
}

TEST_F(SerialLampBoxTest, SilentPortsArePassedAndOutputsOffReachNoBox) {
    Box ior4(kDlpIor4);  // at 115200 baud it hears nothing
    Box io8(kDlpIo8);
    ASSERT_TRUE(ior4.Ok() && io8.Ok());
    auto rig = Rig({&ior4, &io8});

    RescanAndWait(rig->outputs);
    AnswerAfterPing(*rig, ior4, 0, 1);
    AnswerAfterPing(*rig, io8, 1);
    ASSERT_EQ(rig->serial.Kind(), "IO8");
    EXPECT_EQ(rig->serial.PortName(), io8.PortPath());

    rig->outputs.SetLampOutputsEnabled(false);
    rig->outputs.UpdateLampOutputs(test::LeftValid());
    rig->outputs.SetLampOutputsEnabled(true);
    LampState right;
    right.RightValid = true;
    rig->outputs.UpdateLampOutputs(right);
    // Bytes arrive in order: had the first update gone out, it would stand before this one.
    EXPECT_TRUE(io8.WaitUntil([](const Snap& s) { return s.received.size() >= 8; }, 5s));
    EXPECT_EQ(io8.Now().received, "'8UYTRE2");
}

TEST_F(SerialLampBoxTest, RescanDropsTheFoundBoxAndProbesAfresh) {
    Box io8(kDlpIo8);
    ASSERT_TRUE(io8.Ok());
    auto rig = Rig({&io8});
    RescanAndWait(rig->outputs);
    AnswerAfterPing(*rig, io8, 1);
    ASSERT_EQ(rig->serial.Kind(), "IO8");

    rig->bus.devices = {{"DLP-IO8"}};  // libftdi now reaches the box itself
    EXPECT_EQ(RescanAndWait(rig->outputs), 1);
    EXPECT_EQ(rig->serial.Kind(), "");
    EXPECT_FALSE(rig->serial.Probing());
    EXPECT_EQ(rig->outputs.Labels(), (LampBoxLabels{"Found:", "1"}));
}

}  // namespace
}  // namespace vek
