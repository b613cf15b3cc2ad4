// What the benchmarks of the boards on real loopback sockets share: waiting on the event loop,
// timing a lamp's repaint, percentiles, the process's CPU time, and a scoring machine in a child
// process that streams clock messages.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QRect>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <vector>

#include "bench/common/Percentile.h"
#include "form/Form.h"
#include "form/Picture.h"
#include "link/BoutState.h"
#include "link/WireMessages.h"
#include "platform/WorkArea.h"

namespace vek::bench {

// A 1024 x 768 screen whatever the platform plugin says.
class Screen1024x768 final : public WorkArea {
public:
    TwipsRect GetWorkArea() const override { return PixelsToTwips(ScreenPixels()); }
    QRect ScreenPixels() const override { return {0, 0, 1024, 768}; }
};

// Lets the event loop wait for events (the board's own CPU use is measured) until `done`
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

// The user and system CPU time of this process so far.
inline double CpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// A listening TCP socket on `port` of loopback (0: one the system chooses), or -1.
inline int ListenOnLoopback(std::uint16_t port) {
    const int server = socket(AF_INET, SOCK_STREAM, 0);
    if (server < 0) return -1;
    const int yes = 1;
    setsockopt(server, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(server, 1) != 0) {
        close(server);
        return -1;
    }
    return server;
}

inline std::uint16_t PortOf(int server) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (getsockname(server, reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
    return ntohs(address.sin_port);
}

// The scoring machine in a child process, so the parent's CPU time is the board's alone: it
// accepts one client on `server`, reads its greeting and sends `count` clock messages
// `periodMs` apart, counting down from 9.99 s so that every message changes the clock text.
// Plain POSIX calls only, since the parent runs Qt.
[[noreturn]] inline void ServeClockStream(int server, int count, int periodMs) {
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

// A board's CPU time while a scoring machine in a child process streams `rate` clock messages
// a second for `seconds` to it: `announce` is repeated until the first clock message is in (a
// clock under 10 s in `bout`), and the stream has ended when `ended` holds. The figures go to
// `state`'s counters.
template <class Announce, class Ended>
void MeasureClockStreamCpu(benchmark::State& state, std::uint16_t port, int rate, int seconds,
                           BoutState& bout, Announce announce, Ended ended) {
    for (auto _ : state) {
        const int server = ListenOnLoopback(port);
        if (server < 0) return state.SkipWithError("the stand-in could not listen");
        const pid_t child = fork();
        if (child == 0) ServeClockStream(server, rate * seconds, 1000 / rate);
        close(server);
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
                if (!streaming) announce();
                return streaming;
            },
            5000);
        int status = 0;
        RunUntil([&] { return streaming && ended(); }, (seconds + 5) * 1000);
        const double cpu = CpuMs() - cpuStart;
        const double wallMs = static_cast<double>(wall.elapsed());
        if (!streaming) kill(child, SIGKILL);
        waitpid(child, &status, 0);
        if (!streaming || status != 0) return state.SkipWithError("the clock stream did not run");
        state.counters["messages"] = rate * seconds;
        state.counters["wall_ms"] = wallMs;
        state.counters["cpu_ms"] = cpu;
        state.counters["cpu_ms_per_s"] = 1000.0 * cpu / wallMs;
        state.counters["cpu_percent"] = 100.0 * cpu / wallMs;
        state.counters["cpu_us_per_msg"] = 1000.0 * cpu / (rate * seconds);
    }
}

}  // namespace vek::bench
