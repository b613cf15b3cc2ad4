// VekRepeater: the audience board of one strip, fed by that strip's scoring machine.
#include <QApplication>
#include <QDBusConnection>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/DataFolders.h"
#include "boutview/BoutElements.h"
#include "link/LinkRecords.h"
#include "platform/KeyState.h"
#include "platform/LongRunMemory.h"
#include "platform/ProcessPriority.h"
#include "platform/ScreenSaver.h"
#include "platform/Speakers.h"
#include "platform/Taskbar.h"
#include "platform/WorkArea.h"
#include "repeater/app/FirstPaintMarker.h"
#include "repeater/app/LampPaintTimes.h"
#include "repeater/app/QtManualLayoutPicker.h"
#include "repeater/app/RepeaterMain.h"
#include "repeater/app/RepeaterOptions.h"
#include "repeater/lamps/ftdi/LibFtdiBus.h"
#include "repeater/lamps/parport/PpdevParallelPort.h"
#include "repeater/lamps/serial/SerialPortCatalogue.h"
#include "repeater/sound/SdlAudioDevice.h"

int main(int argc, char** argv) {
    vek::KeepLargeBlocksMapped();
    // Answered before the QApplication, which needs a display.
    if (const auto text = vek::RepeaterInformation({argv + 1, argv + argc})) {
        std::fputs(text->c_str(), stdout);
        return 0;
    }
    QApplication app(argc, argv);
    // Qt has taken its own arguments (-platform, -display...) out of argv.
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto parsed = vek::ParseRepeaterOptions(args);
    if (const auto* error = std::get_if<vek::RepeaterOptionsError>(&parsed)) {
        std::fprintf(stderr, "VekRepeater: %s\n%s", error->Message.c_str(),
                     vek::RepeaterUsage().c_str());
        return 2;
    }
    const vek::RepeaterOptions& options = std::get<vek::RepeaterOptions>(parsed);
    if (options.Help) {
        std::fputs(vek::RepeaterUsage().c_str(), stdout);
        return 0;
    }
    vek::LinkRecords records("VekRepeater", options.LinkLog, options.Record);
    if (!records.Opened()) return 2;

    // The heaps' free pages go back to the system now and then, all day.
    const vek::FreeMemoryReturner freeMemory;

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
    vek::QtSerialPortCatalogue serialPorts(options.LampPorts);

    const vek::PreparedDataFolders data =
        vek::PrepareDataFolders(vek::RunningProgramDataHome("vek-repeater"));
    if (!data.Error.empty()) std::fprintf(stderr, "VekRepeater: %s\n", data.Error.c_str());

    bool ended = false;
    vek::RepeaterMain repeater(vek::RepeaterMainSetup{
        .folders = data.Folders,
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
        .linkLog = records.Log(),
        .recorder = records.Recorder(),
    });
    // Only for the start-up benchmark: the board is never told about it.
    if (std::getenv("VEK_FIRST_PAINT_MARKER") != nullptr) {
        new vek::FirstPaintMarker(&repeater.View());
    }
    // Only for the lamp-on-screen benchmark, likewise.
    if (std::getenv("VEK_LAMP_PAINT_TIMES") != nullptr) {
        if (QWidget* lamp = repeater.View().WidgetOf(vek::BoutElement::imgTouchLeft)) {
            new vek::LampPaintTimes(&repeater.View(), lamp);
        }
    }
    repeater.Start();
    // The start-up may already have ended the program (a strip number above 1023).
    return ended ? 0 : app.exec();
}
