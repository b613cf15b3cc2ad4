// The lamp on the screen: the time from a touch message sent on the scoring machine's socket to
// the X server's report that the board's lamp was drawn, for VekRepeater on real X servers
// (Xvfb) of each size asked, with the clock running at the same time. A watcher on the root
// window (the Damage extension, raw rectangles) stamps each report as it arrives, from a thread
// of its own; the lamp's area is what the first touch redraws. Printed per size: the median,
// the 99th percentile and the worst; then the same touches taken apart by the repeater's own
// report of each lamp painted and of the pixels handed to the X server: the share of painting
// (from the send: the socket, the message, the board and the lamp's paint), of handing over (the
// rest of the repaint and the hand-over) and of the server (to its report).
//
// Usage: bench_lamp_on_screen [--sizes 1024x768,1920x1080,3840x2160] [--touches N]
//                             [--clock-rate N] [--repeater PROGRAM]
#include <poll.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/common/Percentile.h"
#include "link/StripLabels.h"
#include "link/WireMessages.h"
#include "tests/support/WaitUntil.h"
#include "tools/standin/Announcer.h"
#include "tools/standin/ClientHub.h"

namespace vek {
namespace {

using Clock = std::chrono::steady_clock;
using testing::WaitUntil;

void RunFor(int ms) {
    WaitUntil([] { return false; }, ms);
}

double MsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

struct Damage {
    Clock::time_point at;
    QRect area;
};

// The root window's damage, each report stamped as it arrives.
class DamageWatch {
public:
    ~DamageWatch() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (connection_ != nullptr) xcb_disconnect(connection_);
    }

    bool Open(const QString& display) {
        connection_ = xcb_connect(display.toLocal8Bit().constData(), nullptr);
        if (xcb_connection_has_error(connection_)) return false;
        const xcb_query_extension_reply_t* damage =
            xcb_get_extension_data(connection_, &xcb_damage_id);
        if (damage == nullptr || !damage->present) return false;
        firstEvent_ = damage->first_event;
        free(xcb_damage_query_version_reply(connection_,
                                            xcb_damage_query_version(connection_, 1, 1), nullptr));
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        const xcb_damage_damage_t id = xcb_generate_id(connection_);
        xcb_damage_create(connection_, id, screen->root, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        xcb_flush(connection_);
        thread_ = std::thread([this] { Run(); });
        return true;
    }

    // The reports that arrived at or after `from`.
    std::vector<Damage> Since(Clock::time_point from) {
        const std::lock_guard lock(mutex_);
        std::vector<Damage> found;
        for (const Damage& d : reports_) {
            if (d.at >= from) found.push_back(d);
        }
        return found;
    }
    void Forget() {
        const std::lock_guard lock(mutex_);
        reports_.clear();
    }

private:
    void Run() {
        const int fd = xcb_get_file_descriptor(connection_);
        while (!stop_) {
            pollfd wait{fd, POLLIN, 0};
            ::poll(&wait, 1, 50);
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                const Clock::time_point now = Clock::now();
                if ((event->response_type & 0x7f) == firstEvent_ + XCB_DAMAGE_NOTIFY) {
                    const auto* notify = reinterpret_cast<xcb_damage_notify_event_t*>(event);
                    const std::lock_guard lock(mutex_);
                    reports_.push_back({now, QRect(notify->area.x, notify->area.y,
                                                   notify->area.width, notify->area.height)});
                }
                free(event);
            }
            if (xcb_connection_has_error(connection_)) return;
        }
    }

    xcb_connection_t* connection_ = nullptr;
    std::uint8_t firstEvent_ = 0;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<Damage> reports_;
    std::thread thread_;
};

struct Figures {
    QString size;
    std::vector<double> ms;
    int missed = 0;
    QRect lamp;
    // Each touch taken apart, where the repeater reported it: from the send to the lamp painted,
    // from there to the pixels handed over, from there to the server's report.
    std::vector<double> painting, handingOver, server;
};

// The repeater's reports of its lamp painted ("vek-lamp-painted PAINTED HANDED"), as they come.
class PaintReports {
public:
    struct Report {
        Clock::time_point painted, handed;
    };

    void Read(QProcess& repeater) {
        while (repeater.canReadLine()) {
            const QList<QByteArray> words = repeater.readLine().trimmed().split(' ');
            if (words.size() != 3 || words[0] != "vek-lamp-painted") continue;
            reports_.push_back(
                {Clock::time_point(std::chrono::nanoseconds(words[1].toLongLong())),
                 Clock::time_point(std::chrono::nanoseconds(words[2].toLongLong()))});
            reported_ = true;
        }
    }
    // Whether this repeater reports at all (an older one does not).
    bool Reports() const { return reported_; }
    // The first report of a lamp painted at or after `from`.
    std::optional<Report> After(Clock::time_point from) const {
        for (const Report& r : reports_) {
            if (r.painted >= from) return r;
        }
        return std::nullopt;
    }
    void Forget() { reports_.clear(); }

private:
    std::vector<Report> reports_;
    bool reported_ = false;
};

// The repeater's folder: the program beside its data folder, whose settings file holds the
// strip (the repeater has no other way to be given one).
bool RepeaterFolder(const QString& program, const QString& folder, int strip) {
    const QString sounds = QDir(folder).filePath("NetRepData/sounds");
    if (!QDir().mkpath(sounds)) return false;
    const QString copy = QDir(folder).filePath("VekRepeater");
    // A hard link or a copy: the program finds its data folder beside its own file, which a
    // symbolic link would not move.
    if (::link(QFile::encodeName(program).constData(), QFile::encodeName(copy).constData()) != 0 &&
        !QFile::copy(program, copy)) {
        return false;
    }
    const QDir given(QFileInfo(program).dir().filePath("NetRepData/sounds"));
    for (const QString& name : given.entryList(QDir::Files)) {
        QFile::copy(given.filePath(name), QDir(sounds).filePath(name));
    }
    QFile settings(QDir(sounds).filePath("sounds.vek"));
    if (!settings.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const QStringList lines{"on_saber.wav",
                            "buzz1.wav",
                            "buzz1.wav",
                            "Clock start beep.wav",
                            "Clock Stop beep.wav",
                            "cash1.wav",
                            "cash2.wav",
                            "pop.wav",
                            "voltage.wav",
                            "bell1.wav",
                            "Blip.wav",
                            "off_saber.wav",
                            "7",
                            "1",
                            "888",
                            QString::number(strip),
                            "True",
                            "1",
                            "True"};
    for (const QString& line : lines) settings.write(("\"" + line + "\"\r\n").toUtf8());
    return true;
}

std::optional<Figures> MeasureSize(const QString& size, const QString& program, int touches,
                                   int clockRate) {
    Figures figures;
    figures.size = size;
    QProcess xvfb;
    xvfb.start("Xvfb",
               {"-displayfd", "1", "-screen", "0", size + "x24", "-br", "-nolisten", "tcp"});
    if (!xvfb.waitForStarted(10000) || !WaitUntil([&] { return xvfb.canReadLine(); }, 20000)) {
        std::fprintf(stderr, "bench_lamp_on_screen: Xvfb %s did not start\n", qPrintable(size));
        return std::nullopt;
    }
    const QString display = ":" + QString::fromLatin1(xvfb.readLine()).trimmed();

    ClientHub hub;
    int strip = 840;
    while (strip < 880 && !hub.Listen(QHostAddress::LocalHost, *BoutStreamPort(strip))) ++strip;
    if (strip >= 880) return std::nullopt;
    int greeted = 0;
    QObject::connect(&hub, &ClientHub::ClientGreeted, [&] { ++greeted; });
    Announcer announcer(QHostAddress::LocalHost, QHostAddress::LocalHost, *AnnouncementPort(strip));
    announcer.Start(200);

    QTemporaryDir dir;
    if (!RepeaterFolder(program, dir.path(), strip)) return std::nullopt;
    QDir(dir.path()).mkdir("runtime");
    QFile::setPermissions(dir.filePath("runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcess repeater;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("SDL_AUDIODRIVER", "dummy");
    env.insert("XDG_RUNTIME_DIR", dir.filePath("runtime"));
    env.insert("VEK_LAMP_PAINT_TIMES", "1");
    repeater.setProcessEnvironment(env);
    repeater.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    repeater.setReadChannel(QProcess::StandardError);
    PaintReports reports;
    QObject::connect(&repeater, &QProcess::readyReadStandardError, [&] { reports.Read(repeater); });
    repeater.start(QDir(dir.path()).filePath("VekRepeater"));
    if (!WaitUntil([&] { return greeted > 0; }, 30000)) {
        std::fprintf(stderr, "bench_lamp_on_screen: the repeater never greeted (%s)\n",
                     qPrintable(size));
        return std::nullopt;
    }
    RunFor(2000);  // the board shown and settled

    DamageWatch watch;
    if (!watch.Open(display)) {
        std::fprintf(stderr, "bench_lamp_on_screen: no Damage extension on %s\n",
                     qPrintable(display));
        return std::nullopt;
    }
    TouchMessage lit;
    lit.TouchLamps = LampFlags::LeftValid;
    lit.TouchSound = 255;
    TouchMessage dark;
    dark.TouchSound = 255;
    const auto send = [&](const std::vector<std::uint8_t>& bytes) {
        hub.SendToAll(bytes);
        hub.FlushAll();
        return Clock::now();
    };
    // The lamp's area: the largest rectangle the first touch redraws.
    RunFor(300);
    const Clock::time_point first = send(EncodeTouch(lit));
    RunFor(500);
    for (const Damage& d : watch.Since(first)) {
        if (d.area.width() * d.area.height() > figures.lamp.width() * figures.lamp.height()) {
            figures.lamp = d.area;
        }
    }
    send(EncodeTouch(dark));
    RunFor(500);
    if (figures.lamp.isEmpty()) {
        std::fprintf(stderr, "bench_lamp_on_screen: the touch redrew nothing (%s)\n",
                     qPrintable(size));
        return std::nullopt;
    }

    // The clock runs down at `clockRate` messages a second meanwhile.
    QTimer clockTimer;
    int hundredths = 17999;
    QObject::connect(&clockTimer, &QTimer::timeout, [&] {
        hundredths = hundredths > 100 ? hundredths - 100 / std::max(1, clockRate / 10) : 17999;
        ClockMessage clock;
        clock.Minutes = static_cast<std::uint8_t>(hundredths / 6000);
        clock.Seconds = static_cast<std::uint8_t>(hundredths / 100 % 60);
        clock.Hundredths = static_cast<std::uint8_t>(hundredths % 100);
        clock.Period = 1;
        clock.ClockSound = 255;
        hub.SendToAll(EncodeClock(clock));
    });
    if (clockRate > 0) clockTimer.start(1000 / clockRate);
    RunFor(500);

    std::mt19937 random(7);
    std::uniform_int_distribution<int> gap(120, 220);
    for (int i = 0; i < touches; ++i) {
        RunFor(gap(random));
        watch.Forget();
        reports.Forget();
        const Clock::time_point sent = send(EncodeTouch(i % 2 == 0 ? lit : dark));
        std::optional<Clock::time_point> reported;
        WaitUntil(
            [&] {
                for (const Damage& d : watch.Since(sent)) {
                    if (d.area.intersects(figures.lamp) &&
                        d.area.width() * d.area.height() * 2 >=
                            figures.lamp.width() * figures.lamp.height()) {
                        reported = d.at;
                        return true;
                    }
                }
                return false;
            },
            1000);
        if (!reported) {
            ++figures.missed;
            continue;
        }
        figures.ms.push_back(MsBetween(sent, *reported));
        // The repeater's report comes on its standard error, after the repaint.
        if (reports.Reports()) WaitUntil([&] { return reports.After(sent).has_value(); }, 1000);
        if (const auto report = reports.After(sent); report) {
            figures.painting.push_back(MsBetween(sent, report->painted));
            figures.handingOver.push_back(MsBetween(report->painted, report->handed));
            figures.server.push_back(MsBetween(report->handed, *reported));
        }
    }
    clockTimer.stop();
    repeater.terminate();
    repeater.waitForFinished(5000);
    xvfb.terminate();
    xvfb.waitForFinished(5000);
    return figures;
}

}  // namespace
}  // namespace vek

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "The time from a touch message to the X server's report of the lamp drawn.");
    parser.addHelpOption();
    const QCommandLineOption sizes("sizes", "the screens, WxH separated by commas.", "LIST",
                                   "1024x768,1920x1080,3840x2160");
    const QCommandLineOption touches("touches", "touches on each screen.", "N", "200");
    const QCommandLineOption clockRate("clock-rate", "clock messages a second meanwhile.", "N",
                                       "100");
    const QCommandLineOption repeater("repeater",
                                      "the program (default: VekRepeater beside this "
                                      "one).",
                                      "PROGRAM");
    parser.addOptions({sizes, touches, clockRate, repeater});
    parser.process(app);
    const QString program =
        parser.isSet(repeater)
            ? parser.value(repeater)
            : QDir(QCoreApplication::applicationDirPath()).filePath("VekRepeater");
    std::printf(
        "touch message -> the lamp's area drawn, reported by the X server (ms); the clock "
        "at %d messages a second\n",
        parser.value(clockRate).toInt());
    std::printf("  %-10s %8s %8s %8s %8s  %s\n", "screen", "median", "p99", "worst", "touches",
                "lamp");
    int failed = 0;
    std::vector<vek::Figures> measured;
    for (const QString& size : parser.value(sizes).split(',', Qt::SkipEmptyParts)) {
        const auto figures =
            vek::MeasureSize(size.trimmed(), program, parser.value(touches).toInt(),
                             parser.value(clockRate).toInt());
        if (!figures || figures->ms.empty()) {
            ++failed;
            continue;
        }
        std::vector<double> ms = figures->ms;
        std::printf("  %-10s %8.2f %8.2f %8.2f %5zu/%-3d  %dx%d at %d,%d\n",
                    qPrintable(figures->size), vek::bench::Percentile(ms, 0.5),
                    vek::bench::Percentile(ms, 0.99), *std::max_element(ms.begin(), ms.end()),
                    ms.size(), static_cast<int>(ms.size()) + figures->missed, figures->lamp.width(),
                    figures->lamp.height(), figures->lamp.x(), figures->lamp.y());
        std::fflush(stdout);
        measured.push_back(*figures);
    }
    std::printf(
        "the same touches taken apart by the repeater's report of its repaint (ms, median / "
        "99th percentile):\n"
        "painting = the send to the lamp painted, handing over = to the repaint's pixels handed "
        "to the X server, server = to its report\n");
    std::printf("  %-10s %15s %15s %15s %8s\n", "screen", "painting", "handing over", "server",
                "reported");
    const auto both = [](const std::vector<double>& ms) {
        return QString::asprintf("%6.2f / %6.2f", vek::bench::Percentile(ms, 0.5),
                                 vek::bench::Percentile(ms, 0.99));
    };
    for (const vek::Figures& f : measured) {
        if (f.painting.empty()) {
            std::printf("  %-10s no report from the repeater\n", qPrintable(f.size));
            continue;
        }
        std::printf("  %-10s %15s %15s %15s %4zu/%-3zu\n", qPrintable(f.size),
                    qPrintable(both(f.painting)), qPrintable(both(f.handingOver)),
                    qPrintable(both(f.server)), f.painting.size(), f.ms.size());
    }
    return failed == 0 ? 0 : 1;
}
