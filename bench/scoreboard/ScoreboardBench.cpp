// The scoreboard's program logic with its windows shown (offscreen) on real loopback sockets, in
// low resolution mode so that the live box is the window of its own: touch message sent → the
// live box's lamp repainted (median and 99th percentile over 1,000 touches, lit and unlit in
// turn); and the CPU time of the scoreboard while a scoring machine in another process streams
// 100 clock messages a second, beside the repeater's on the same stream.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <memory>
#include <string>
#include <vector>

#include "bench/common/BoardBench.h"
#include "bench/repeater/ShownRepeater.h"
#include "link/StripLabels.h"
#include "link/WireMessages.h"
#include "platform/FileDialog.h"
#include "platform/KeyState.h"
#include "platform/Taskbar.h"
#include "scoreboard/app/ScoreboardMain.h"
#include "scoreboard/app/ScoreboardSheetLayouts.h"
#include "tests/support/FreePorts.h"
#include "tools/standin/ClientHub.h"

namespace vek {
namespace {

using bench::PaintWatch;
using bench::Percentile;
using bench::RunUntil;

constexpr int kStrip = 1;
constexpr const char* kStripText = "1";

// The clock stream's rate and length, the same for the scoreboard and the repeater.
constexpr int kClockRate = 100;
constexpr int kClockSeconds = 10;

// The desktop as the program has it, on a 1024 x 768 screen (low resolution mode).
struct BenchDesktop {
    DesktopTaskbar taskbar;
    bench::Screen1024x768 workArea;
    QtKeyState keys;
    QtFileDialog files;  // never opened
};

// The scoreboard as the program wires it, its windows shown, strip 1 chosen with ports of its
// own: a free announcement port and the scoring machine's `boutStreamPort`.
class ShownScoreboard {
public:
    explicit ShownScoreboard(std::uint16_t boutStreamPort)
        : announcementPort_(testing::FreeUdpPort()),
          main_(
              {.folders = DataFolders::Under(dir_.path().toStdString()),
               .platform = {.taskbar = desktop_.taskbar,
                            .workArea = desktop_.workArea,
                            .keys = desktop_.keys,
                            .files = desktop_.files},
               .endProcess = [] {},
               .stripPorts = StripPortMap::Listed({{kStrip, {announcementPort_, boutStreamPort}}}),
               .sheetLayouts = ScoreboardSheetLayouts(),
               .views = true}) {
        main_.Start();
        main_.SelectStrip(kStripText);
        main_.PressConnect();
    }

    ScoreboardMain& Main() { return main_; }
    Element Lamp() { return main_.LoRezLiveBoxWindow().Element("imgTouchLeft"); }
    QWidget* LampWidget() {
        const FormView* view = main_.ViewOf(main_.LoRezLiveBoxWindow());
        return view == nullptr ? nullptr : view->WidgetOf("imgTouchLeft");
    }
    std::string LinkCaption() {
        return main_.Control().Window().Element("cmdNetConnect").Caption();
    }
    void Announce() const {
        QUdpSocket().writeDatagram("127.0.0.1", QHostAddress::LocalHost, announcementPort_);
    }

private:
    QTemporaryDir dir_;
    BenchDesktop desktop_;
    std::uint16_t announcementPort_;
    ScoreboardMain main_;
};

std::vector<std::uint8_t> Touch(bool lit) {
    TouchMessage touch;
    touch.TouchLamps = lit ? LampFlags::LeftValid : 0;
    touch.TouchSound = 255;
    return EncodeTouch(touch);
}

void BM_TouchToLampRepaint(benchmark::State& state) {
    ClientHub hub;
    if (!hub.Listen(QHostAddress::LocalHost, 0)) return state.SkipWithError("no hub");
    ShownScoreboard scoreboard(hub.Port());
    if (!scoreboard.Main().LowResolution()) return state.SkipWithError("not low resolution");
    bool greeted = false;
    QObject::connect(&hub, &ClientHub::ClientGreeted, [&] { greeted = true; });
    scoreboard.Announce();
    if (!RunUntil([&] { return greeted; }, 5000)) return state.SkipWithError("no connection");
    QWidget* lamp = scoreboard.LampWidget();
    if (lamp == nullptr) return state.SkipWithError("the live box has no view");
    RunUntil([&] { return lamp->isVisible(); }, 1000);
    if (!lamp->isVisible()) return state.SkipWithError("the live box is not shown");

    // The box's two pictures, as the first touch and the one after set them.
    const Picture unlit = scoreboard.Lamp().Picture();
    hub.SendToAll(Touch(true));
    if (!RunUntil([&] { return scoreboard.Lamp().Picture() != unlit; }, 2000)) {
        return state.SkipWithError("the lamp was not lit");
    }
    const Picture lit = scoreboard.Lamp().Picture();
    hub.SendToAll(Touch(false));
    if (!RunUntil([&] { return scoreboard.Lamp().Picture() == unlit; }, 2000)) {
        return state.SkipWithError("the lamp did not go out");
    }

    QElapsedTimer clock;
    clock.start();
    PaintWatch watch(clock, scoreboard.Lamp());
    lamp->installEventFilter(&watch);
    constexpr int kTouches = 1000;
    std::vector<double> micros;
    micros.reserve(kTouches);
    for (auto _ : state) {
        micros.clear();
        for (int i = 0; i < kTouches; ++i) {
            const bool on = i % 2 == 0;  // lit, then dark
            watch.expected = on ? lit : unlit;
            watch.paintedAtNs = -1;
            const qint64 sentAt = clock.nsecsElapsed();
            hub.SendToAll(Touch(on));
            if (!RunUntil([&] { return watch.paintedAtNs >= 0; }, 2000)) {
                return state.SkipWithError("the lamp was not repainted");
            }
            micros.push_back(static_cast<double>(watch.paintedAtNs - sentAt) / 1000.0);
        }
    }
    state.counters["touches"] = kTouches;
    state.counters["median_us"] = Percentile(micros, 0.5);
    state.counters["p99_us"] = Percentile(micros, 0.99);
    state.counters["max_us"] = Percentile(micros, 1.0);
}
BENCHMARK(BM_TouchToLampRepaint)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ClockStreamCpu_Scoreboard(benchmark::State& state) {
    const int server = bench::ListenOnLoopback(0);
    if (server < 0) return state.SkipWithError("no free port");
    const std::uint16_t port = bench::PortOf(server);
    ::close(server);  // the stand-in listens on it again, in its own process
    ShownScoreboard scoreboard(port);
    // The stream ends when the scoring machine closes: the link waits for the strip again.
    bool connected = false;
    bool boxShown = false;
    bench::MeasureClockStreamCpu(
        state, port, kClockRate, kClockSeconds, scoreboard.Main().State(),
        [&] { scoreboard.Announce(); },
        [&] {
            const std::string caption = scoreboard.LinkCaption();
            if (caption == "Connected.") {
                connected = true;
                boxShown =
                    scoreboard.LampWidget() != nullptr && scoreboard.LampWidget()->isVisible();
            }
            return connected && caption == "connecting...";
        });
    if (!boxShown) state.SkipWithError("the live box was not shown during the stream");
}
BENCHMARK(BM_ClockStreamCpu_Scoreboard)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ClockStreamCpu_Repeater(benchmark::State& state) {
    bench::MeasureRepeaterClockStreamCpu(state, kClockRate, kClockSeconds);
}
BENCHMARK(BM_ClockStreamCpu_Repeater)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vek
