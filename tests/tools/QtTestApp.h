// The one Qt application of a test program, and waiting on a condition with a deadline.
#pragma once

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QTimer>

namespace vek::testing {

// Tests run with the offscreen platform (set by the test helper).
inline void EnsureQtApp() {
    static int argc = 1;
    static char name[] = "vek_tools_test";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}

// Runs the event loop until `done` holds or `ms` have passed; returns whether it holds.
template <class Condition>
bool WaitFor(Condition done, int ms = 5000) {
    QDeadlineTimer deadline(ms);
    QTimer wake;  // so the loop looks at the condition and the deadline now and then
    wake.start(20);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

}  // namespace vek::testing
