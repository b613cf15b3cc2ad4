// The tick count, the work area, the speakers, the priority, the key state and the taskbar.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "platform/KeyState.h"
#include "platform/ProcessPriority.h"
#include "platform/Speakers.h"
#include "platform/Taskbar.h"
#include "platform/TickCount.h"
#include "platform/WorkArea.h"
#include "tests/support/QtTestApp.h"

namespace vek {
namespace {

TEST(TickCount, FoldsTheSignedTickAroundAQuarterOfTheRange) {
    struct Case {
        std::int32_t tick, folded;
    };
    const Case cases[] = {
        {0, -1073741823},
        {1073741823, 0},
        {2147483647, 1073741824},
        {-1, 1073741823},
        {-2147483647 - 1, -1073741824},
        {100, -1073741723},
    };
    for (const Case& c : cases) EXPECT_EQ(FoldTickCount(c.tick), c.folded) << c.tick;
}

TEST(TickCount, ReadsTheLow32BitsOfTheMonotonicClock) {
    std::int64_t now = 5;
    const MonotonicTickCount ticks([&] { return now; });
    EXPECT_EQ(ticks.Now(), FoldTickCount(5));
    const std::int32_t before = ticks.Now();
    now += 100;
    EXPECT_EQ(ticks.Now() - before, 100);  // what the lamp-box wait compares
    now = (std::int64_t{1} << 31) + 7;     // past 24.8 days: the tick reads negative
    EXPECT_EQ(ticks.Now(), FoldTickCount(-2147483647 - 1 + 7));
    now = (std::int64_t{1} << 32) + 9;  // past 49.7 days: the tick wraps
    EXPECT_EQ(ticks.Now(), FoldTickCount(9));

    const MonotonicTickCount real;
    const std::int32_t a = real.Now();
    EXPECT_GE(real.Now() - a, 0);
}

TEST(WorkArea, TwipsAreFifteenPerPixel) {
    EXPECT_EQ(PixelsToTwips(QRect(10, 20, 800, 570)), (TwipsRect{150, 300, 12000, 8550}));
    TestApp();
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QtWorkArea area;
    const QRect available = screen->availableGeometry();
    EXPECT_GT(available.width(), 0);
    EXPECT_EQ(area.GetWorkArea(), (TwipsRect{available.x() * 15, available.y() * 15,
                                             available.width() * 15, available.height() * 15}));
    EXPECT_EQ(area.ScreenPixels(), screen->geometry());
}

TEST(KeyState, ShiftIsNotHeldOffscreen) {
    TestApp();
    EXPECT_FALSE(QtKeyState().ShiftHeld());
}

TEST(Speakers, AMissingCardIsSkipped) {
    EXPECT_EQ(AlsaSpeakers("hw:99").UnmuteSpeakers(), UnmuteResult::Skipped);
    EXPECT_EQ(AlsaSpeakers("no such mixer").UnmuteSpeakers(), UnmuteResult::Skipped);
}

// Run in a child process, so the raise does not outlive the test.
TEST(ProcessPriority, RaisesAsFarAsAllowedAndIgnoresARefusal) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        errno = 0;
        const int before = getpriority(PRIO_PROCESS, 0);
        const int after = NiceProcessPriority().RaiseProcessPriority();
        // Never lowered, never past the target, and what the system reports.
        const bool ok = after <= before &&
                        after >= std::min(before, NiceProcessPriority::kHighNice) &&
                        after == getpriority(PRIO_PROCESS, 0);
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(Taskbar, RecordsTheWishAndReturnsTheArgument) {
    DesktopTaskbar taskbar;
    EXPECT_TRUE(taskbar.Wanted());
    EXPECT_FALSE(taskbar.ShowTaskbar(false));
    EXPECT_FALSE(taskbar.Wanted());
    EXPECT_TRUE(taskbar.ShowTaskbar(true));
    EXPECT_TRUE(taskbar.Wanted());
}

}  // namespace
}  // namespace vek
