// The work area, the speakers, the priority, the key state and the taskbar.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cerrno>

#include "platform/KeyState.h"
#include "platform/ProcessPriority.h"
#include "platform/Speakers.h"
#include "platform/Taskbar.h"
#include "platform/WorkArea.h"
#include "tests/support/QtTestApp.h"

namespace vek {
namespace {

TEST(WorkArea, TwipsAreFifteenPerPixel) {
    // Each of x, y, width and height is multiplied by 15: 10 → 150, 20 → 300, 800 → 12000 and 570
    // → 8550.
    EXPECT_EQ(PixelsToTwips(QRect(10, 20, 800, 570)), (TwipsRect{150, 300, 12000, 8550}));
    // The application has to exist before the primary screen can be asked for.
    TestApp();
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QtWorkArea area;
    const QRect available = screen->availableGeometry();
    EXPECT_GT(available.width(), 0);
    // The work area is the screen's available geometry in twips, while ScreenPixels gives the
    // whole geometry left in pixels.
    EXPECT_EQ(area.GetWorkArea(), (TwipsRect{available.x() * 15, available.y() * 15,
                                             available.width() * 15, available.height() * 15}));
    EXPECT_EQ(area.ScreenPixels(), screen->geometry());
}

TEST(KeyState, ShiftIsNotHeldOffscreen) {
    TestApp();
    EXPECT_FALSE(QtKeyState().ShiftHeld());
}

TEST(Speakers, AMissingCardIsSkipped) {
    // Neither a card numbered 99 nor an unknown mixer name counts as a failure; each gives
    // Skipped.
    EXPECT_EQ(AlsaSpeakers("hw:99").UnmuteSpeakers(), UnmuteResult::Skipped);
    EXPECT_EQ(AlsaSpeakers("no such mixer").UnmuteSpeakers(), UnmuteResult::Skipped);
}

// Run in a child process, so the raise does not outlive the test.
TEST(ProcessPriority, RaisesAsFarAsAllowedAndIgnoresARefusal) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // getpriority can return -1 as a real nice value, so errno is cleared before the call.
        errno = 0;
        const int before = getpriority(PRIO_PROCESS, 0);
        const int after = NiceProcessPriority().RaiseProcessPriority();
        // Never lowered, never past the target, and what the system reports.
        const bool ok = after <= before &&
                        after >= std::min(before, NiceProcessPriority::kHighNice) &&
                        after == getpriority(PRIO_PROCESS, 0);
        // _exit ends the child without running exit handlers, so the parent alone reports the
        // test.
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit status to read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(Taskbar, RecordsTheWishAndReturnsTheArgument) {
    DesktopTaskbar taskbar;
    // The taskbar is wanted until told otherwise, and ShowTaskbar hands back the value it was
    // given.
    EXPECT_TRUE(taskbar.Wanted());
    EXPECT_FALSE(taskbar.ShowTaskbar(false));
    EXPECT_FALSE(taskbar.Wanted());
    EXPECT_TRUE(taskbar.ShowTaskbar(true));
    EXPECT_TRUE(taskbar.Wanted());
}

}  // namespace
}  // namespace vek
