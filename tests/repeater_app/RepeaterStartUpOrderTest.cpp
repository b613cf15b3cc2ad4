// The repeater's whole start-up and shut-down on a desktop of stand-ins: what a fresh start
// shows, the order of the desktop and lamp requests, a layout chosen by hand, a 4K screen, and
// the board window's own events.
#include <gtest/gtest.h>

#include <algorithm>

#include "repeater/lamps/dlpio8/DlpIo8.h"
#include "tests/repeater_app/TestRepeater.h"
#include "tests/support/LampTestSupport.h"

namespace vek {
namespace {

using testing::Journal;
using testing::ParallelLines;
using testing::TestDesktop;
using testing::TestRepeater;
using testing::UdpPortFree;
using testing::WaitUntil;

// Whether `wanted` appears in `journal` in this order (other entries may come between).
::testing::AssertionResult InOrder(const Journal& journal, const std::vector<std::string>& wanted) {
    auto at = journal.begin();
    for (const std::string& entry : wanted) {
        at = std::find(at, journal.end(), entry);
        if (at == journal.end()) {
            std::string all;
            for (const std::string& e : journal) all += "\n  " + e;
            return ::testing::AssertionFailure()
                   << "\"" << entry << "\" missing or out of order in:" << all;
        }
        ++at;
    }
    return ::testing::AssertionSuccess();
}

TestDesktop WithLampBox() {
    return {.defaultSounds = true, .usbDevices = {{.description = "DLP-IO8"}}};
}

TEST(RepeaterStartUpTest, AFreshStartWithoutSettingsFile) {
    TestRepeater repeater(WithLampBox());
    RepeaterMain& main = repeater.Main();
    EXPECT_TRUE(main.StartingUp());
    // Before the start-up proper: the splash on the black backdrop, the board shown.
    EXPECT_TRUE(main.Background().Window().Visible());
    EXPECT_TRUE(main.Background().Window().Element("imgSplash1").Visible());
    EXPECT_TRUE(repeater.Layout().Visible());
    EXPECT_EQ(main.LayoutInfo().name, "RepeatVek1024x768");

    main.Start();

    EXPECT_FALSE(main.StartingUp());
    EXPECT_EQ(repeater.E("cboStripNum").Text(), "1");
    EXPECT_EQ(main.Link().CurrentStripText(), "1");
    EXPECT_FALSE(UdpPortFree(repeater.AnnouncementPortOf(1)));
    EXPECT_TRUE(main.Board().FrontView());
    EXPECT_EQ(repeater.E("cmdView").Caption(), "Front");
    // The idle board.
    EXPECT_EQ(repeater.E("lblLeftName").ForeColour(), 0xA0A0A0u);
    EXPECT_EQ(repeater.E("imgTouchLeft").Picture(),
              main.Board().LampPictureSlots().FrontLeftNoTouch);
    EXPECT_FALSE(repeater.E("lblMatchLeft").Visible());
    // The black backdrop behind the board, the splash gone, the taskbar unwanted.
    EXPECT_EQ(main.Setup().Window().Element("chkBlack").Value(), 1);
    EXPECT_TRUE(main.Background().Window().Visible());
    EXPECT_FALSE(main.Background().Window().Element("imgSplash1").Visible());
    EXPECT_FALSE(repeater.Taskbar().Wanted());
    // Above the desktop's panels: the board fills the screen.
    EXPECT_EQ(repeater.Layout().WindowState(), WindowState::FullScreen);
    // The intro sound was asked for, from the default file.
    const SoundSlot& intro =
        main.Sound().SoundTable().at(static_cast<std::size_t>(main.Sounds().SoundSlots()[0]));
    EXPECT_NE(intro.buffer, nullptr);
    EXPECT_EQ(intro.state, SoundSlotState::Playing);
    // The USB box was opened at the end of the start-up, off the window's thread.
    EXPECT_TRUE(WaitUntil([&] { return main.Lamps().Labels().NumUsbRepeaters == "1"; }));
    EXPECT_TRUE(repeater.Usb().IsOpen(1));

    const Journal& log = repeater.Log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "screen saver off");
    EXPECT_EQ(log.back(), "priority raised");
    EXPECT_TRUE(InOrder(
        log, {"screen saver off", "speakers unmuted", "taskbar hidden", "priority raised"}));
    // Every lamp output dark first, on the default port.
    ASSERT_TRUE(test::Settled(main.Lamps()));
    const Journal lpt = ParallelLines(repeater.Parallel());
    ASSERT_GE(lpt.size(), 4u);
    EXPECT_EQ(Journal(lpt.begin(), lpt.begin() + 4), Journal(4, "lpt 378 00"));
    EXPECT_EQ(repeater.Ends(), 0);
}

TEST(RepeaterStartUpTest, ShutDownDarkensEveryOutputThenReleasesTheDesktop) {
    TestRepeater repeater(WithLampBox());
    RepeaterMain& main = repeater.Main();
    main.Start();
    LampState& lamps = main.State().Touch.Lamps;
    lamps = LampState{.LeftValid = true, .RightOffTarget = true, .LeftSBC = true};
    main.Lamps().UpdateLampOutputs(lamps);
    ASSERT_TRUE(test::Settled(main.Lamps()));
    ASSERT_FALSE(repeater.Usb().WritesTo(1).empty());
    repeater.Log().clear();
    repeater.Parallel().Clear();

    repeater.Layout().MouseDown("Quit", kLeftButton);

    EXPECT_EQ(repeater.Log(), (Journal{"screen saver on", "taskbar shown", "end"}));
    // The shut-down waited for the dark state to go out and the box to be closed.
    EXPECT_EQ(ParallelLines(repeater.Parallel()), Journal(4, "lpt 378 00"));
    EXPECT_TRUE(repeater.Taskbar().Wanted());
    // The box's last command switched every line off before it was closed.
    DlpIo8Lines lines{};
    lines.fill(true);
    const std::string last = repeater.Usb().WritesTo(1).back();
    for (char byte : last) ApplyDlpIo8Byte(lines, byte);
    for (int line = 2; line <= 8; ++line) EXPECT_FALSE(lines[line]) << "line " << line;
    EXPECT_FALSE(repeater.Usb().IsOpen(1));
}

TEST(RepeaterStartUpTest, ShutDownGoesOnPastALampBoxThatStoppedTakingData) {
    TestRepeater repeater(WithLampBox());
    RepeaterMain& main = repeater.Main();
    main.Start();
    ASSERT_TRUE(test::Settled(main.Lamps()));
    ASSERT_TRUE(repeater.Usb().IsOpen(1));
    repeater.Usb().Stall();
    LampState& lamps = main.State().Touch.Lamps;
    lamps = LampState{.LeftValid = true};
    main.Lamps().UpdateLampOutputs(lamps);
    ASSERT_TRUE(WaitUntil([&] { return repeater.Usb().Stalled(); }));

    repeater.Layout().MouseDown("Quit", kLeftButton);

    // It ended while the box still held its write; the dark state follows once it lets go.
    EXPECT_EQ(repeater.Ends(), 1);
    EXPECT_TRUE(repeater.Usb().Stalled());
    repeater.Usb().Release();
    ASSERT_TRUE(test::Settled(main.Lamps()));
    EXPECT_EQ(repeater.Usb().WritesTo(1).back(), "IUYTREW");
    EXPECT_FALSE(repeater.Usb().IsOpen(1));
}

TEST(RepeaterStartUpTest, ALayoutChosenByHandRunsWithoutBackdrop) {
    TestRepeater repeater({.screen = {0, 0, 1920, 1080},
                           .work = {0, 0, 1920, 1050},
                           .shiftHeld = true,
                           .manualButton = "cmdNormal(3)"});
    RepeaterMain& main = repeater.Main();
    EXPECT_EQ(main.LayoutInfo().name, "RepeatVek1280x1024");
    EXPECT_TRUE(main.ManualLayout());
    EXPECT_DOUBLE_EQ(main.View().Scale(), 1);
    main.Start();

    EXPECT_EQ(main.Setup().Window().Element("chkBlack").Value(), 0);
    EXPECT_FALSE(main.Background().Window().Visible());
    EXPECT_TRUE(repeater.Taskbar().Wanted());
    EXPECT_EQ(repeater.Layout().WindowState(), WindowState::Normal);

    // Minimising a hand-chosen board changes nothing.
    repeater.Layout().SetWindowState(WindowState::Minimised);
    repeater.Layout().Resize();
    repeater.Layout().SetWindowState(WindowState::Normal);
    repeater.Layout().Resize();
    EXPECT_EQ(main.Setup().Window().Element("chkBlack").Value(), 0);
}

TEST(RepeaterStartUpTest, AFourKScreenGetsTheLargestLayoutScaledToFill) {
    TestRepeater repeater({.screen = {0, 0, 3840, 2160}, .work = {0, 0, 3840, 2160}});
    RepeaterMain& main = repeater.Main();
    EXPECT_EQ(main.LayoutInfo().name, "RepeatVek1920x1080");
    EXPECT_DOUBLE_EQ(main.View().Scale(), 2);
    EXPECT_EQ(main.View().width(), static_cast<int>(repeater.Layout().Width() * 2 / 15));
}

TEST(RepeaterStartUpTest, TheBoardWindowsEvents) {
    TestRepeater repeater;
    RepeaterMain& main = repeater.Main();
    Element black = main.Setup().Window().Element("chkBlack");

    // While starting up, a resize is ignored.
    repeater.Layout().SetWindowState(WindowState::Minimised);
    repeater.Layout().Resize();
    repeater.Layout().SetWindowState(WindowState::Normal);
    main.Start();
    ASSERT_EQ(black.Value(), 1);

    repeater.Layout().SetWindowState(WindowState::Minimised);
    repeater.Layout().Resize();
    EXPECT_EQ(black.Value(), 0);
    EXPECT_FALSE(main.Background().Window().Visible());
    EXPECT_TRUE(repeater.Taskbar().Wanted());
    repeater.Layout().SetWindowState(WindowState::Normal);
    repeater.Layout().Resize();
    EXPECT_EQ(black.Value(), 1);
    EXPECT_TRUE(main.Background().Window().Visible());
    EXPECT_FALSE(repeater.Taskbar().Wanted());

    repeater.Layout().Click("cmdView");
    EXPECT_FALSE(main.Board().FrontView());
    EXPECT_EQ(repeater.E("cmdView").Caption(), "Back");
    EXPECT_EQ(main.Setup().Window().Element("cmdView").Caption(), "Back");

    EXPECT_FALSE(main.Setup().Window().Visible());
    repeater.Layout().Click("cmdSound_Config");
    EXPECT_TRUE(main.Setup().Window().Visible());
    EXPECT_EQ(repeater.Ends(), 0);
}

}  // namespace
}  // namespace vek
