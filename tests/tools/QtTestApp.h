// The one Qt application of a test program, and waiting on a condition with a deadline.
#pragma once

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QTimer>

namespace vek::testing {

// Made on first use and deleted once the tests have run, before static objects die at exit
// (Qt's font caches go with it). Tests run with the offscreen platform (set by the helper).
class DeleteQtApp : public ::testing::Environment {
public:
    explicit DeleteQtApp(QGuiApplication* app) : app_(app) {}
    void TearDown() override { delete app_; }

private:
    QGuiApplication* app_;
};

inline void EnsureQtApp() {
    if (QCoreApplication::instance() != nullptr) return;
    static int argc = 1;
    static char name[] = "vek_tools_test";
    static char* argv[] = {name, nullptr};
    ::testing::AddGlobalTestEnvironment(new DeleteQtApp(new QGuiApplication(argc, argv)));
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
