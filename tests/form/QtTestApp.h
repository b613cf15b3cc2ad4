// One QApplication for the Qt tests of the form, made on first use.
#pragma once

#include <QApplication>

namespace vek {

inline QApplication& TestApp() {
    static int argc = 1;
    static char name[] = "form-tests";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

}  // namespace vek
