// The repeater's program logic with its board shown (offscreen) on real loopback sockets:
// touch message sent → lamp repainted (median and 99th percentile over 1,000 touches), without
// lamp hardware and with a USB lamp box that stopped taking data; and the CPU time of the
// repeater while a scoring machine in another process streams 100 clock messages a second.
// And the program itself: process start to the first painted board.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QUdpSocket>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include "link/WireMessages.h"
#include "repeater/app/FirstPaintMarker.h"
#include "repeater/app/QtManualLayoutPicker.h"
#include "repeater/app/RepeaterMain.h"
#include "repeater/lamps/emulator/EmulatedLampBox.h"
#include "repeater/lamps/ftdi/LibFtdiBus.h"
#include "repeater/sound/SdlAudioDevice.h"
#include "tests/repeater_lamps/FakeFtdiBus.h"
#include "tools/scoring-machine/ClientHub.h"

namespace vek {
namespace {

bool AnnouncementPortFree(int n) {
    QUdpSocket probe;
    return probe.bind(QHostAddress::AnyIPv4, *AnnouncementPort(n),
                      QAbstractSocket::DontShareAddress);
}

// A 1024 x 768 screen whatever the platform plugin says.
class Screen1024x768 final : public WorkArea {
public:
    TwipsRect GetWorkArea() const override { return PixelsToTwips(ScreenPixels()); }
    QRect ScreenPixels() const override { return {0, 0, 1024, 768}; }
};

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

void Announce(int strip) {
    QUdpSocket().writeDatagram("127.0.0.1", QHostAddress::LocalHost, *AnnouncementPort(strip));
}

// Lets the event loop wait for events (the repeater's own CPU use is measured) until `done`
// holds or `ms` have passed.
template <class Condition>
bool RunUntil(Condition done, int ms) {
    QDeadlineTimer deadline(ms);
    QTimer wake;  // so the deadline and the condition are looked at now and then
    wake.start(50);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return done();
}

// Notes the moment the lamp widget has painted the picture it is waiting for.
class PaintWatch : public QObject {
public:
    PaintWatch(QElapsedTimer& clock, Element lamp) : clock_(clock), lamp_(lamp) {}
    Picture expected;
    qint64 paintedAtNs = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && paintedAtNs < 0 && lamp_.Picture() == expected) {
            watched->event(event);  // the paint itself, so that its end is timed
            paintedAtNs = clock_.nsecsElapsed();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QElapsedTimer& clock_;
    Element lamp_;
};

double Percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[at];
}

// Argument 1: a DLP-IO8 on USB is listed, and the first lamp change goes into a write it
// never finishes; every later change waits behind it on the lamp outputs' worker.
void BM_TouchToLampRepaint(benchmark::State& state) {
    const bool stalledBox = state.range(0) != 0;
    ClientHub hub;
    int strip = 800;
    while (strip < 830 && !(AnnouncementPortFree(strip) &&
                            hub.Listen(QHostAddress::LocalHost, *BoutStreamPort(strip)))) {
        ++strip;
    }
    if (strip == 830) return state.SkipWithError("no free strip from 800 to 829");
    ShownRepeater repeater(std::to_string(strip), stalledBox);
    if (stalledBox) {
        repeater.StalledBox().devices = {{"DLP-IO8"}};
        RepeaterLampOutputs& lamps = repeater.Main().Lamps();
        lamps.Rescan();
        RunUntil([&] { return !lamps.Scanning(); }, 5000);
        if (lamps.ListedBoxes() != 1) return state.SkipWithError("the box was not listed");
        repeater.StalledBox().Stall();
    }
    bool greeted = false;
    QObject::connect(&hub, &ClientHub::ClientGreeted, [&] { greeted = true; });
    Announce(strip);
    if (!RunUntil([&] { return greeted; }, 5000)) return state.SkipWithError("no connection");
    QWidget* lamp = repeater.Main().View().WidgetOf("imgTouchLeft");
    RunUntil([&] { return lamp->isVisible(); }, 1000);

    QElapsedTimer clock;
    clock.start();
    PaintWatch watch(clock, repeater.Main().Layout().Element("imgTouchLeft"));
    const LampPictures& pictures = repeater.Main().Board().LampPictureSlots();
    lamp->installEventFilter(&watch);
    constexpr int kTouches = 1000;
    std::vector<double> micros;
    micros.reserve(kTouches);
    for (auto _ : state) {
        micros.clear();
        for (int i = 0; i < kTouches; ++i) {
            TouchMessage touch;
            touch.TouchLamps = i % 2 == 0 ? LampFlags::LeftValid : 0;  // lit, then dark
            touch.TouchSound = 255;
            watch.expected = i % 2 == 0 ? pictures.FrontLeftValid : pictures.FrontLeftNoTouch;
            watch.paintedAtNs = -1;
            const qint64 sentAt = clock.nsecsElapsed();
            hub.SendToAll(EncodeTouch(touch));
            if (!RunUntil([&] { return watch.paintedAtNs >= 0; }, 2000)) {
                return state.SkipWithError("the lamp was not repainted");
            }
            micros.push_back(static_cast<double>(watch.paintedAtNs - sentAt) / 1000.0);
        }
    }
    if (stalledBox && !repeater.StalledBox().Stalled()) {
        return state.SkipWithError("the box never stalled");
    }
    state.counters["touches"] = kTouches;
    state.counters["median_us"] = Percentile(micros, 0.5);
    state.counters["p99_us"] = Percentile(micros, 0.99);
    state.counters["max_us"] = Percentile(micros, 1.0);
}
BENCHMARK(BM_TouchToLampRepaint)
    ->ArgName("stalled_usb_box")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The scoring machine in a child process, so the parent's CPU time is the repeater's alone:
// it accepts one client, reads its greeting and sends `count` clock messages `periodMs` apart,
// counting down from 9.99 s so that every message changes the clock text. Plain POSIX calls
// only, since the parent runs Qt.
[[noreturn]] void ServeClockStream(std::uint16_t port, int count, int periodMs) {
    const int server = socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    setsockopt(server, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(server, 1) != 0) {
        _exit(1);
    }
    const int client = accept(server, nullptr, nullptr);
    char greeting[2];
    if (client < 0 || recv(client, greeting, 2, MSG_WAITALL) != 2) _exit(1);
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    for (int i = 0; i < count; ++i) {
        const int hundredths = 999 - i % 999;
        ClockMessage m;
        m.Seconds = static_cast<std::uint8_t>(hundredths / 100);
        m.Hundredths = static_cast<std::uint8_t>(hundredths % 100);
        m.Period = 1;
        m.ClockSound = 255;
        const std::vector<std::uint8_t> bytes = EncodeClock(m);
        if (send(client, bytes.data(), bytes.size(), MSG_NOSIGNAL) < 0) _exit(1);
        next.tv_nsec += periodMs * 1000000L;
        if (next.tv_nsec >= 1000000000L) {
            next.tv_nsec -= 1000000000L;
            ++next.tv_sec;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
    }
    close(client);
    close(server);
    _exit(0);
}

double CpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

void BM_ClockStreamCpu(benchmark::State& state) {
    constexpr int kRate = 100;
    constexpr int kSeconds = 4;
    int strip = 830;
    while (strip < 860 && !AnnouncementPortFree(strip)) ++strip;
    if (strip == 860) return state.SkipWithError("no free strip from 830 to 859");
    ShownRepeater repeater(std::to_string(strip));
    for (auto _ : state) {
        const pid_t child = fork();
        if (child == 0) ServeClockStream(*BoutStreamPort(strip), kRate * kSeconds, 1000 / kRate);
        // Announce until the child listens and the repeater connects.
        BoutState& bout = repeater.Main().State();
        bout.Clock.Seconds = 30;
        QElapsedTimer wall;
        double cpuStart = 0;
        bool streaming = false;
        RunUntil(
            [&] {
                if (!streaming && bout.Clock.Seconds < 10) {
                    streaming = true;  // the first clock message is in
                    cpuStart = CpuMs();
                    wall.start();
                }
                if (!streaming) Announce(strip);
                return streaming;
            },
            5000);
        int status = 0;
        // The stream ends when the child closes: the board resets its clock to 3:00.
        RunUntil([&] { return bout.Clock.Minutes == 3; }, (kSeconds + 5) * 1000);
        const double cpu = CpuMs() - cpuStart;
        const double wallMs = static_cast<double>(wall.elapsed());
        waitpid(child, &status, 0);
        if (!streaming || status != 0) return state.SkipWithError("the clock stream did not run");
        state.counters["messages"] = kRate * kSeconds;
        state.counters["wall_ms"] = wallMs;
        state.counters["cpu_ms"] = cpu;
        state.counters["cpu_percent"] = 100.0 * cpu / wallMs;
        state.counters["cpu_us_per_msg"] = 1000.0 * cpu / (kRate * kSeconds);
    }
}
BENCHMARK(BM_ClockStreamCpu)->Iterations(1)->Unit(benchmark::kMillisecond);

// The program as a user starts it, offscreen and with SDL's dummy audio: from starting the
// process to the board's first paint (told by its marker line), median of a few starts.
void BM_StartUpToFirstPaint(benchmark::State& state) {
    const QString program = QCoreApplication::applicationDirPath() + "/VekRepeater";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("SDL_AUDIODRIVER", "dummy");
    env.insert("VEK_FIRST_PAINT_MARKER", "1");
    constexpr int kStarts = 5;
    std::vector<double> millis;
    for (auto _ : state) {
        millis.clear();
        for (int i = 0; i < kStarts; ++i) {
            QProcess repeater;
            repeater.setProcessEnvironment(env);
            repeater.setProcessChannelMode(QProcess::SeparateChannels);
            repeater.setReadChannel(QProcess::StandardError);
            QElapsedTimer clock;
            clock.start();
            repeater.start(program, {});
            if (!repeater.waitForStarted(5000)) {
                return state.SkipWithError("VekRepeater did not start");
            }
            QByteArray seen;
            QDeadlineTimer deadline(20000);
            while (!seen.contains(FirstPaintMarker::kLine) && !deadline.hasExpired() &&
                   repeater.state() == QProcess::Running) {
                repeater.waitForReadyRead(100);
                seen += repeater.readAllStandardError();
            }
            const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
            repeater.terminate();
            if (!repeater.waitForFinished(5000)) repeater.kill();
            repeater.waitForFinished(5000);
            if (!seen.contains(FirstPaintMarker::kLine)) {
                return state.SkipWithError("no first paint within 20 s");
            }
            millis.push_back(ms);
        }
    }
    state.counters["starts"] = kStarts;
    state.counters["median_ms"] = Percentile(millis, 0.5);
    state.counters["min_ms"] = Percentile(millis, 0.0);
    state.counters["max_ms"] = Percentile(millis, 1.0);
}
BENCHMARK(BM_StartUpToFirstPaint)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vek

int main(int argc, char** argv) {
    // Offscreen unless told otherwise: the figures must not depend on a desktop being there.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
