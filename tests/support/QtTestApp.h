// One QApplication for the Qt tests, made on first use and deleted once the tests have run,
// before static objects die at exit (Qt's own globals may be gone by then).
#pragma once

#include <gtest/gtest.h>

#include <QApplication>

namespace vek {

inline QApplication*& TestAppSlot() {
    static QApplication* app = nullptr;
    return app;
}

class DeleteTestApp : public ::testing::Environment {
public:
    void TearDown() override {
        delete TestAppSlot();
        TestAppSlot() = nullptr;
    }
};

inline QApplication& TestApp() {
    if (!TestAppSlot()) {
        static int argc = 1;
        static char name[] = "form-tests";
        static char* argv[] = {name, nullptr};
        TestAppSlot() = new QApplication(argc, argv);
        ::testing::AddGlobalTestEnvironment(new DeleteTestApp);
    }
    return *TestAppSlot();
}

}  // namespace vek
