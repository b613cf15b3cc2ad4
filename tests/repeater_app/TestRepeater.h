// A whole repeater in the test process, in a folder of its own, and the strips the tests use.
#pragma once

#include <QTemporaryDir>
#include <QUdpSocket>
#include <string>

#include "link/StripLabels.h"
#include "repeater/app/RepeaterMain.h"
#include "tests/form/QtTestApp.h"

namespace vek::testing {

// The program's parts as main wires them, with the end of the process counted instead.
class TestRepeater {
public:
    TestRepeater() : main_(Setup()) {}

    RepeaterMain& Main() { return main_; }
    Form& Layout() { return main_.Layout(); }
    Element E(std::string_view name) { return main_.Layout().Element(name); }
    int Ends() const { return ends_; }
    std::string Folder() const { return dir_.path().toStdString(); }

    // Without the start-up: the stock lamp pictures, then the strip typed into the box.
    void ChooseWithoutStartUp(const std::string& stripText) {
        main_.Board().LoadLampPictures(DataFolders::Under(Folder()).GraphicsFolder);
        E("cboStripNum").SetText(stripText);
    }

private:
    RepeaterMainSetup Setup() {
        TestApp();
        return {.folders = DataFolders::Under(Folder()),
                .workArea = {0, 0, 1024 * 15, 740 * 15},
                .screen = {0, 0, 1024 * 15, 768 * 15},
                .endProcess = [this] { ++ends_; }};
    }

    QTemporaryDir dir_;
    int ends_ = 0;
    RepeaterMain main_;
};

// Whether nobody holds the announcement port of strip `n` right now.
inline bool AnnouncementPortFree(int n) {
    QUdpSocket probe;
    return probe.bind(QHostAddress::AnyIPv4, *AnnouncementPort(n),
                      QAbstractSocket::DontShareAddress);
}

}  // namespace vek::testing
