// VekRepeater: the audience board of one strip, fed by that strip's scoring machine.
#include <QApplication>
#include <QDBusConnection>
#include <cstdlib>

#include "platform/KeyState.h"
#include "platform/ProcessPriority.h"
#include "platform/ScreenSaver.h"
#include "platform/Speakers.h"
#include "platform/Taskbar.h"
#include "platform/WorkArea.h"
#include "repeater/app/FirstPaintMarker.h"
#include "repeater/app/QtManualLayoutPicker.h"
#include "repeater/app/RepeaterMain.h"
#include "repeater/lamps/ftdi/LibFtdiBus.h"
#include "repeater/lamps/parport/PpdevParallelPort.h"
#include "repeater/lamps/serial/SerialPortCatalogue.h"
#include "repeater/sound/SdlAudioDevice.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);

    vek::DBusScreenSaver screenSaver(QDBusConnection::sessionBus(), "VekRepeater");
    vek::DesktopTaskbar taskbar;
    vek::QtWorkArea workArea;
    vek::NiceProcessPriority priority;
    vek::AlsaSpeakers speakers;
    vek::QtKeyState keys;
    vek::QtManualLayoutPicker manualPicker;
    vek::SdlAudioDevice audio;
    vek::PpdevParallelPort parallel;
    vek::LibFtdiBus ftdi;
    vek::QtSerialPortCatalogue serialPorts;

    bool ended = false;
    vek::RepeaterMain repeater(vek::RepeaterMainSetup{
        .folders = vek::DataFolders::Under(vek::RunningProgramFolder().value_or(".")),
        .platform = {.screenSaver = screenSaver,
                     .taskbar = taskbar,
                     .workArea = workArea,
                     .priority = priority,
                     .speakers = speakers,
                     .keys = keys,
                     .manualPicker = manualPicker,
                     .audio = audio,
                     .parallel = parallel,
                     .ftdi = ftdi,
                     .serialPorts = serialPorts},
        .endProcess =
            [&ended] {
                ended = true;
                QCoreApplication::exit(0);
            },
    });
    // Only for the start-up benchmark: the board is never told about it.
    if (std::getenv("VEK_FIRST_PAINT_MARKER") != nullptr) {
        new vek::FirstPaintMarker(&repeater.View());
    }
    repeater.Start();
    // The start-up may already have ended the program (a strip number above 1023).
    return ended ? 0 : app.exec();
}
