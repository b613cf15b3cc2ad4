// The lamp outputs as the board drives them: what goes where, when, and when not at all.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/LampTestSupport.h"

namespace vek {
namespace {

using test::LampRig;
using test::LeftValid;
using test::RescanAndWait;
using test::Settled;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using P = std::pair<std::int16_t, std::uint8_t>;
using W = std::pair<FtdiHandle, std::string>;

TEST(RepeaterLampOutputs, BoxesGetEachCommandOnceAndTheParallelPortEveryTime) {
    LampRig rig;
    rig.bus.devices = {{"DLP-IO8"}};
    ASSERT_EQ(RescanAndWait(rig.outputs), 1);
    // The scan ends with a lamp update: the first command reaches the box at once.
    ASSERT_TRUE(Settled(rig.outputs));
    EXPECT_THAT(rig.bus.Writes(), ElementsAre(W{1, "IUYTREW"}));
    rig.parallel.Clear();

    // Each update settled before the next, so that the worker does not take them as one.
    rig.outputs.UpdateLampOutputs(LeftValid());
    ASSERT_TRUE(Settled(rig.outputs));
    rig.outputs.UpdateLampOutputs(LeftValid());
    ASSERT_TRUE(Settled(rig.outputs));
    EXPECT_THAT(rig.bus.Writes(), ElementsAre(W{1, "IUYTREW"}, W{1, "IUY5RE2"}));
    EXPECT_EQ(rig.parallel.Writes(), std::vector<P>(8, P{0x378, 0x12}));
    EXPECT_EQ(rig.outputs.LastLampCommand(), "432QIUY5RE2");
}

TEST(RepeaterLampOutputs, StartUpDarkensTheDefaultPortFourTimes) {
    LampRig rig;
    rig.outputs.UpdateLampOutputs(LampState{});
    EXPECT_EQ(rig.outputs.LastLampCommand(), "4321IUYTREW");
    ASSERT_TRUE(Settled(rig.outputs));
    EXPECT_EQ(rig.parallel.Writes(), std::vector<P>(4, P{0x378, 0}));
}

TEST(RepeaterLampOutputs, SoundOnComesFromTheBoutState) {
    LampRig rig;
    rig.state.Status.SoundOn = false;
    rig.outputs.UpdateLampOutputs(LeftValid());
    EXPECT_EQ(rig.outputs.LastLampCommand(), "432QIUY5REW");
    ASSERT_TRUE(Settled(rig.outputs));
    EXPECT_EQ(rig.parallel.Writes().back(), (P{0x378, 0x10}));
}

TEST(RepeaterLampOutputs, SwitchedOffNothingIsWrittenAnywhere) {
    LampRig rig;
    rig.bus.devices = {{"DLP-IO8"}, {"DLP-IOR4"}};
    rig.outputs.SetLampOutputsEnabled(false);
    ASSERT_EQ(RescanAndWait(rig.outputs), 2);
    rig.outputs.UpdateLampOutputs(LeftValid());
    rig.outputs.SetLptPort(0x278);
    EXPECT_TRUE(rig.outputs.ApplyLptPortText("FEE8"));
    rig.outputs.UpdateLampOutputs(LampState{});
    ASSERT_TRUE(Settled(rig.outputs));
    EXPECT_THAT(rig.bus.Writes(), IsEmpty());
    EXPECT_THAT(rig.parallel.Writes(), IsEmpty());
    EXPECT_EQ(rig.outputs.LptPort(), -280);

    // Back on, the next change is sent whole, to the address chosen meanwhile.
    rig.outputs.SetLampOutputsEnabled(true);
    rig.outputs.UpdateLampOutputs(LeftValid());
    ASSERT_TRUE(Settled(rig.outputs));
    EXPECT_THAT(rig.bus.Writes(), ElementsAre(W{1, "IUY5RE2"}, W{2, "432Q"}));
    EXPECT_EQ(rig.parallel.Writes().front(), (P{-280, 0x12}));
}

TEST(RepeaterLampOutputs, PortChoiceClearsTheNewPortOnceAndBadTextKeepsTheOld) {
    LampRig rig;
    EXPECT_EQ(rig.outputs.LptPort(), 0x378);
    EXPECT_TRUE(rig.outputs.ApplyLptPortText("FEE8"));
    EXPECT_EQ(rig.outputs.LptPort(), -280);
    ASSERT_TRUE(Settled(rig.outputs));
    EXPECT_THAT(rig.parallel.Writes(), ElementsAre(P{-280, 0}));

    for (const char* text : {"", "27X", "10000", "&H278"}) {
        EXPECT_FALSE(rig.outputs.ApplyLptPortText(text)) << text;
    }
    EXPECT_EQ(rig.outputs.LptPort(), -280);
    ASSERT_TRUE(Settled(rig.outputs));
    EXPECT_EQ(rig.parallel.Writes().size(), 1u);
}

TEST(RepeaterLampOutputs, RescanShowsTheCountOrKeepsTheLabels) {
    LampRig rig;
    int changes = 0;
    rig.outputs.SetLabelsChanged([&] { ++changes; });
    EXPECT_EQ(rig.outputs.Labels(), (LampBoxLabels{"Found:", "--"}));

    rig.bus.countFails = true;
    EXPECT_EQ(RescanAndWait(rig.outputs), std::nullopt);
    EXPECT_EQ(rig.outputs.Labels(), (LampBoxLabels{"Found:", "--"}));
    ASSERT_TRUE(Settled(rig.outputs));
    EXPECT_THAT(rig.parallel.Writes(), IsEmpty());  // no lamp update after a failed count

    rig.bus.countFails = false;
    EXPECT_EQ(RescanAndWait(rig.outputs), 0);
    EXPECT_EQ(rig.outputs.Labels(), (LampBoxLabels{"Found:", "0"}));

    rig.bus.devices = {{"DLP-IO8"}, {"FT245R USB FIFO"}};
    EXPECT_EQ(RescanAndWait(rig.outputs), 2);
    EXPECT_EQ(rig.outputs.Labels(), (LampBoxLabels{"Found:", "2"}));
    EXPECT_EQ(changes, 2);
}

// The worker runs what it is handed in order: a change made while a scan is on its way
// reaches the boxes that scan opens, as it would had the scan been done at once.
TEST(RepeaterLampOutputs, AChangeAfterARescanReachesTheBoxesItOpens) {
    LampRig rig;
    rig.outputs.UpdateLampOutputs(LampState{});
    rig.bus.devices = {{"DLP-IO8"}};
    rig.outputs.Rescan();
    rig.outputs.UpdateLampOutputs(LeftValid());
    ASSERT_TRUE(Settled(rig.outputs));
    EXPECT_EQ(rig.outputs.ListedBoxes(), 1);
    EXPECT_THAT(rig.bus.Writes(), ElementsAre(W{1, "IUY5RE2"}));
}

TEST(RepeaterLampOutputs, ShutDownWritesEveryBoxDarkAndClosesThem) {
    LampRig rig;
    rig.bus.devices = {{"DLP-IOR4"}, {"DLP-IO8"}, {"FT245R USB FIFO"}};
    ASSERT_EQ(RescanAndWait(rig.outputs), 3);
    LampState lit = LeftValid();
    lit.RightBlocking = true;
    rig.outputs.UpdateLampOutputs(lit);

    // The shut-down clears the touch lamps and side bars; a blocking bar stays lit.
    LampState cleared;
    cleared.RightBlocking = true;
    rig.outputs.UpdateLampOutputs(cleared);
    EXPECT_TRUE(rig.outputs.CloseLampBoxes());

    EXPECT_EQ(rig.bus.WritesTo(1).back(), "4321");
    EXPECT_EQ(rig.bus.WritesTo(2).back(), "IUYT4EW");
    EXPECT_EQ(rig.bus.WritesTo(3).back(), (std::string{'\xFF', '\0', '\0'}));
    for (FtdiHandle h : {1, 2, 3}) EXPECT_FALSE(rig.bus.IsOpen(h)) << h;
    EXPECT_EQ(rig.parallel.Writes().back(), (P{0x378, 0x08}));
}

}  // namespace
}  // namespace vek
