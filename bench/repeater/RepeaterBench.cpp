// The repeater's program logic with its board shown (offscreen) on real loopback sockets:
// touch message sent → lamp repainted (median and 99th percentile over 1,000 touches), without
// lamp hardware and with a USB lamp box that stopped taking data; and the CPU time of the
// repeater while a scoring machine in another process streams 100 clock messages a second.
// And the program itself: process start to the first painted board.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <string>
#include <vector>

#include "bench/repeater/ShownRepeater.h"
#include "link/WireMessages.h"
#include "repeater/app/FirstPaintMarker.h"
#include "tools/standin/ClientHub.h"

namespace vek {
namespace {

using bench::Announce;
using bench::AnnouncementPortFree;
using bench::PaintWatch;
using bench::Percentile;
using bench::RunUntil;
using bench::ShownRepeater;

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

void BM_ClockStreamCpu(benchmark::State& state) {
    bench::MeasureRepeaterClockStreamCpu(state, 100, 4);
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
