// Timer elements on the manual clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "form/Form.h"

namespace vek {
namespace {

FormDef TimersDef() {
    return FormDef{
        .name = "frmTimers",
        .elements = {
            {.name = "tmrMoved", .kind = ElementKind::Timer, .interval = 250},
            {.name = "tmrAutoHide", .kind = ElementKind::Timer, .enabled = false, .interval = 1000},
            {.name = "tmrIdle", .kind = ElementKind::Timer},
        }};
}

struct TimerLog {
    TimerLog(Form& form, ManualClock& clock) {
        for (const char* name : {"tmrMoved", "tmrAutoHide", "tmrIdle"}) {
            form.On(name, Event::Timer, [this, &clock, name] {
                ticks.push_back(std::string(name) + "@" + std::to_string(clock.NowMs()));
            });
        }
    }
    std::vector<std::string> ticks;
};

TEST(FormTimers, DueTicksFireInOrderAndReArm) {
    ManualClock clock;
    Form form(TimersDef(), {.scheduler = &clock});
    TimerLog log(form, clock);
    form.Element("tmrAutoHide").SetEnabled(true);
    clock.Advance(1100);
    EXPECT_EQ(log.ticks, (std::vector<std::string>{"tmrMoved@250", "tmrMoved@500", "tmrMoved@750",
                                                   "tmrAutoHide@1000", "tmrMoved@1000"}));
    EXPECT_EQ(clock.NowMs(), 1100);
    EXPECT_EQ(form.NowMs(), 1100);
}

TEST(FormTimers, AWindowResetToItsDesignRunsTheTimersItsDesignRuns) {
    ManualClock clock;
    Form form(TimersDef(), {.scheduler = &clock});
    TimerLog log(form, clock);
    form.Element("tmrMoved").SetEnabled(false);
    form.Element("tmrAutoHide").SetEnabled(true);
    clock.Advance(100);
    form.ResetToDesign();
    EXPECT_TRUE(form.Element("tmrMoved").Enabled());
    EXPECT_FALSE(form.Element("tmrAutoHide").Enabled());
    clock.Advance(1200);
    EXPECT_EQ(log.ticks, (std::vector<std::string>{"tmrMoved@350", "tmrMoved@600", "tmrMoved@850",
                                                   "tmrMoved@1100"}));
}

TEST(FormTimers, ATimerDisabledInItsOwnTickStops) {
    ManualClock clock;
    Form form(TimersDef(), {.scheduler = &clock});
    form.Element("tmrMoved").SetEnabled(false);
    int hides = 0;
    form.On("tmrAutoHide", Event::Timer, [&] {
        ++hides;
        form.Element("tmrAutoHide").SetEnabled(false);
    });
    form.Element("tmrAutoHide").SetEnabled(true);
    clock.Advance(5000);
    EXPECT_EQ(hides, 1);
    EXPECT_EQ(clock.Pending(), 0u);
}

TEST(FormTimers, EnablingARunningTimerDoesNotRestartIt) {
    ManualClock clock;
    Form form(TimersDef(), {.scheduler = &clock});
    TimerLog log(form, clock);
    form.Element("tmrMoved").SetEnabled(false);
    Element timer = form.Element("tmrAutoHide");
    timer.SetEnabled(true);
    clock.Advance(600);
    timer.SetEnabled(true);  // a second touch while the limit runs
    clock.Advance(400);
    EXPECT_EQ(log.ticks, (std::vector<std::string>{"tmrAutoHide@1000"}));

    // A new interval starts the count again from now.
    clock.Advance(500);
    timer.SetInterval(3000);
    clock.Advance(2999);
    EXPECT_EQ(log.ticks.size(), 1u);
    clock.Advance(1);
    EXPECT_EQ(log.ticks.back(), "tmrAutoHide@4500");
}

TEST(FormTimers, IdleTimersAndClosedFormsLeaveNothingArmed) {
    ManualClock clock;
    {
        Form form(TimersDef(), {.scheduler = &clock});
        form.Element("tmrMoved").SetInterval(0);  // an interval of 0 never fires
        EXPECT_EQ(clock.Pending(), 0u);
        form.Element("tmrMoved").SetInterval(250);
        EXPECT_EQ(clock.Pending(), 1u);
    }
    EXPECT_EQ(clock.Pending(), 0u);
    clock.Advance(1000);

    Form withoutClock(TimersDef());
    EXPECT_EQ(withoutClock.NowMs(), 0);
}

}  // namespace
}  // namespace vek
