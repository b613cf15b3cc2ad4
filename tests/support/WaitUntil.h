// Waiting on a condition with a deadline, never for a fixed time, while the event loop runs.
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

namespace vek::testing {

// Runs the event loop until `done` holds or `ms` have passed; returns whether it holds.
template <class Condition>
bool WaitUntil(Condition done, int ms = 5000) {
    QDeadlineTimer deadline(ms);
    QTimer wake;  // so the loop looks at the condition and the deadline now and then
    wake.start(10);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

}  // namespace vek::testing
