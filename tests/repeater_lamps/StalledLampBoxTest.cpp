// A USB box that stops taking data: the lamp outputs hand their states to the worker and go
// on, the states that pile up meanwhile give way to the latest, a box whose write fails or
// runs out of time is closed until the next "Re-scan", and the shut-down does not wait for it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "tests/support/LampTestSupport.h"

namespace vek {
namespace {

using test::LampRig;
using test::LeftValid;
using test::RescanAndWait;
using test::Settled;
using ::testing::ElementsAre;
using vek::testing::WaitUntil;
using P = std::pair<std::int16_t, std::uint8_t>;

LampState Lit(std::initializer_list<bool LampState::*> flags) {
    LampState lamps;
    for (auto flag : flags) lamps.*flag = true;
    return lamps;
}

// Both DLP boxes listed, the dark command out, and then every write stalls: the next lamp
// change is held inside the DLP-IO8's write.
void StallInsideALampChange(LampRig& rig) {
    rig.bus.devices = {{"DLP-IO8"}, {"DLP-IOR4"}};
    ASSERT_EQ(RescanAndWait(rig.outputs), 2);
    ASSERT_TRUE(Settled(rig.outputs));
    rig.bus.Stall();
    rig.outputs.UpdateLampOutputs(LeftValid());
    ASSERT_TRUE(WaitUntil([&] { return rig.bus.Stalled(); }));
}

TEST(StalledLampBox, StatesSentMeanwhileGiveWayToTheLatestInTheSameOrderPerBox) {
    LampRig rig;
    ASSERT_NO_FATAL_FAILURE(StallInsideALampChange(rig));
    rig.parallel.Clear();

    // None of these waits for the box.
    rig.outputs.UpdateLampOutputs(Lit({&LampState::RightValid}));
    rig.outputs.UpdateLampOutputs(Lit({&LampState::LeftValid, &LampState::RightValid}));
    rig.outputs.UpdateLampOutputs(Lit({&LampState::RightOffTarget}));
    EXPECT_EQ(rig.outputs.LastLampCommand(), "4E21I7YTRE2");
    EXPECT_TRUE(rig.bus.Stalled());
    EXPECT_FALSE(rig.outputs.Drained());

    rig.bus.Release();
    ASSERT_TRUE(Settled(rig.outputs));
    // Each box: the dark command, the one held up, then only the latest.
    EXPECT_THAT(rig.bus.WritesTo(1), ElementsAre("IUYTREW", "IUY5RE2", "I7YTRE2"));
    EXPECT_THAT(rig.bus.WritesTo(2), ElementsAre("4321", "432Q", "4E21"));
    EXPECT_EQ(rig.parallel.Writes(), std::vector<P>(4, P{0x378, 0x42}));
}

TEST(StalledLampBox, AStateBackToTheOneTheBoxesHaveIsNotSentAgain) {
    LampRig rig;
    ASSERT_NO_FATAL_FAILURE(StallInsideALampChange(rig));
    rig.outputs.UpdateLampOutputs(Lit({&LampState::RightValid}));
    rig.outputs.UpdateLampOutputs(LeftValid());
    rig.bus.Release();
    ASSERT_TRUE(Settled(rig.outputs));
    EXPECT_THAT(rig.bus.WritesTo(1), ElementsAre("IUYTREW", "IUY5RE2"));
    EXPECT_THAT(rig.bus.WritesTo(2), ElementsAre("4321", "432Q"));
}

struct FailureCase {
    const char* name;
    std::function<void(LampRig&)> failWrite;  // makes the next lamp change's writes fail
};

const FailureCase kFailures[] = {
    {"RunsOutOfTime",
     [](LampRig& rig) {
         rig.bus.Stall();
         rig.outputs.UpdateLampOutputs(LeftValid());
         ASSERT_TRUE(WaitUntil([&] { return rig.bus.Stalled(); }));
         rig.bus.Release(true);
     }},
    {"FailsAtOnce",
     [](LampRig& rig) {
         rig.bus.FailWrites(true);
         rig.outputs.UpdateLampOutputs(LeftValid());
         ASSERT_TRUE(Settled(rig.outputs));
         rig.bus.FailWrites(false);
     }},
};

class FailingLampBox : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FailingLampBox, IsClosedAndFoundAgainByTheNextRescan) {
    LampRig rig;
    rig.bus.devices = {{"DLP-IO8"}};
    ASSERT_EQ(RescanAndWait(rig.outputs), 1);
    ASSERT_TRUE(Settled(rig.outputs));
    ASSERT_NO_FATAL_FAILURE(GetParam().failWrite(rig));
    ASSERT_TRUE(Settled(rig.outputs));
    EXPECT_FALSE(rig.bus.IsOpen(1));

    // Closed, it takes nothing more, while the parallel port goes on.
    rig.parallel.Clear();
    rig.outputs.UpdateLampOutputs(Lit({&LampState::RightValid}));
    ASSERT_TRUE(Settled(rig.outputs));
    EXPECT_THAT(rig.bus.WritesTo(1), ElementsAre("IUYTREW", "IUY5RE2"));
    EXPECT_EQ(rig.parallel.Writes(), std::vector<P>(4, P{0x378, 0x82}));

    ASSERT_EQ(RescanAndWait(rig.outputs), 1);
    EXPECT_TRUE(rig.bus.IsOpen(1));
    EXPECT_EQ(rig.outputs.Labels(), (LampBoxLabels{"Found:", "1"}));
    rig.outputs.UpdateLampOutputs(LampState{});
    ASSERT_TRUE(Settled(rig.outputs));
    EXPECT_EQ(rig.bus.WritesTo(1).back(), "IUYTREW");
}

INSTANTIATE_TEST_SUITE_P(Cases, FailingLampBox, ::testing::ValuesIn(kFailures),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(StalledLampBox, ShutDownGoesOnWithoutTheBoxWhichGetsTheDarkStateOnceFree) {
    LampRig rig;
    ASSERT_NO_FATAL_FAILURE(StallInsideALampChange(rig));
    LampState cleared;
    cleared.LeftBlocking = true;
    rig.outputs.UpdateLampOutputs(cleared);

    EXPECT_FALSE(rig.outputs.CloseLampBoxes(std::chrono::milliseconds(50)));
    EXPECT_TRUE(rig.bus.Stalled());  // it came back while the box still held the write
    EXPECT_TRUE(rig.bus.IsOpen(1));

    rig.bus.Release();
    ASSERT_TRUE(Settled(rig.outputs));
    EXPECT_EQ(rig.bus.WritesTo(1).back(), "IUYTR3W");
    EXPECT_EQ(rig.bus.WritesTo(2).back(), "4321");
    EXPECT_EQ(rig.parallel.Writes().back(), (P{0x378, 0x04}));
    EXPECT_FALSE(rig.bus.IsOpen(1));
    EXPECT_FALSE(rig.bus.IsOpen(2));
}

}  // namespace
}  // namespace vek
