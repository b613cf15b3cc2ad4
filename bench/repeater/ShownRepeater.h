// The repeater as its program wires it, its board shown (offscreen), on a desktop without a
// session bus, lamp hardware or serial ports, for the benchmarks that drive it on loopback.
#pragma once

#include <QDBusConnection>
#include <QHostAddress>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <string>

#include "bench/common/BoardBench.h"
#include "repeater/app/QtManualLayoutPicker.h"
#include "repeater/app/RepeaterMain.h"
#include "repeater/lamps/emulator/EmulatedLampBox.h"  // the fixed serial port catalogue
#include "repeater/lamps/ftdi/LibFtdiBus.h"
#include "repeater/sound/SdlAudioDevice.h"
#include "tests/support/FakeFtdiBus.h"

namespace vek::bench {

inline bool AnnouncementPortFree(int n) {
    QUdpSocket probe;
    return probe.bind(QHostAddress::AnyIPv4, *AnnouncementPort(n),
                      QAbstractSocket::DontShareAddress);
}

inline void Announce(int strip) {
    QUdpSocket().writeDatagram("127.0.0.1", QHostAddress::LocalHost, *AnnouncementPort(strip));
}

class NoParallelPort final : public ParallelPort {
public:
    void WriteData(std::int16_t, std::uint8_t) override {}
};

// The desktop as the program has it, but without a session bus, lamp hardware or serial ports
// (the board alone is measured); or with one USB lamp box whose writes never end.
struct BenchDesktop {
    explicit BenchDesktop(bool stalled) : withStalledBox(stalled) {}

    DBusScreenSaver screenSaver{QDBusConnection("vek-bench-no-bus"), "VekRepeater"};
    DesktopTaskbar taskbar;
    Screen1024x768 workArea;
    NiceProcessPriority priority;
    AlsaSpeakers speakers;
    QtKeyState keys;
    QtManualLayoutPicker picker;
    SdlAudioDevice audio;
    NoParallelPort parallel;
    LibFtdiBus ftdi;
    test::FakeFtdiBus stalledBox;
    bool withStalledBox;
    FixedSerialPortCatalogue serialPorts{{}};

    RepeaterPlatform Platform() {
        return {.screenSaver = screenSaver,
                .taskbar = taskbar,
                .workArea = workArea,
                .priority = priority,
                .speakers = speakers,
                .keys = keys,
                .manualPicker = picker,
                .audio = audio,
                .parallel = parallel,
                .ftdi = withStalledBox ? static_cast<FtdiBus&>(stalledBox) : ftdi,
                .serialPorts = serialPorts};
    }
};

// The repeater as the program wires it, its board shown, listening on `stripText`.
class ShownRepeater {
public:
    explicit ShownRepeater(const std::string& stripText, bool stalledBox = false)
        : desktop_(stalledBox),
          main_({.folders = DataFolders::Under(dir_.path().toStdString()),
                 .platform = desktop_.Platform(),
                 .endProcess = [] {}}) {
        main_.Board().LoadLampPictures(
            DataFolders::Under(dir_.path().toStdString()).GraphicsFolder);
        main_.Layout().Show();
        main_.Layout().Element("cboStripNum").SetText(stripText);
    }
    // The lamp outputs' worker must get out of the box's write before it can end.
    ~ShownRepeater() { desktop_.stalledBox.Release(); }
    ShownRepeater(const ShownRepeater&) = delete;
    ShownRepeater& operator=(const ShownRepeater&) = delete;

    RepeaterMain& Main() { return main_; }
    test::FakeFtdiBus& StalledBox() { return desktop_.stalledBox; }

private:
    QTemporaryDir dir_;
    BenchDesktop desktop_;
    RepeaterMain main_;
};

// The repeater's CPU time while a scoring machine in another process streams `rate` clock
// messages a second to it for `seconds`, on a strip from 830 to 859 whose ports are free.
inline void MeasureRepeaterClockStreamCpu(benchmark::State& state, int rate, int seconds) {
    int strip = 830;
    while (strip < 860 && !AnnouncementPortFree(strip)) ++strip;
    if (strip == 860) return state.SkipWithError("no free strip from 830 to 859");
    ShownRepeater repeater(std::to_string(strip));
    BoutState& bout = repeater.Main().State();
    // The stream ends when the scoring machine closes: the board resets its clock to 3:00.
    MeasureClockStreamCpu(
        state, *BoutStreamPort(strip), rate, seconds, bout, [&] { Announce(strip); },
        [&] { return bout.Clock.Minutes == 3; });
}

}  // namespace vek::bench
