// The venue hub following a hundred strips: this process serves the strips on their own ports,
// each sending ten clock messages a second and a touch a second (the lamp on, and off again a
// little later), staggered across the strips. The real vek-hub follows them in a process of its
// own and publishes to a mosquitto of the benchmark's own. Printed: the hub's CPU share and
// resident memory, and the time from a touch sent to its lights message received on MQTT and
// to the first WebSocket frame of the overview's feed that shows the lamp.
//
// Usage: bench_hub [--strips N] [--seconds S] [--warm-up S] [--worst N] [--hub PROGRAM]
//                  [--no-record]
#include <mosquitto.h>
#include <unistd.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWebSocket>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bench/common/Percentile.h"
#include "link/StripLabels.h"
#include "link/WireMessages.h"
#include "tests/support/FreePorts.h"
#include "tests/support/LocalBroker.h"
#include "tests/support/WaitUntil.h"
#include "tools/standin/Announcer.h"
#include "tools/standin/ClientHub.h"

namespace vek {
namespace {

using testing::WaitUntil;

constexpr int kClockIntervalMs = 100;  // ten clock messages a second
constexpr int kTouchIntervalMs = 1000;
constexpr int kLampOnMs = 200;           // the lamp goes off again this long after the touch
constexpr int kLateTouchGraceMs = 2000;  // the last touches of the run may still arrive
constexpr int kBoutMs = 180000;          // the clock runs down three minutes, then again

std::int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Every touch that turned a lamp on, and when each path showed it. Written by the sending
// thread, the MQTT client's thread and the WebSocket's thread.
class TouchLog {
public:
    struct Touch {
        int strip = 0;
        bool left = true;       // which lamp it lit: touches alternate sides, so that a late
                                // report of one touch is never taken for the next
        bool measured = false;  // sent within the measured run
        std::int64_t sentNs = 0;
        std::int64_t mqttNs = -1;
        std::int64_t webNs = -1;
    };

    // A touch about to be sent; `Left` then gives the time it left.
    std::size_t Sending(int strip, bool left, bool measured) {
        std::lock_guard lock(mutex_);
        current_[strip] = touches_.size();
        touches_.push_back({strip, left, measured, NowNs(), -1, -1});
        return touches_.size() - 1;
    }
    void Left(std::size_t touch, std::int64_t ns) {
        std::lock_guard lock(mutex_);
        touches_[touch].sentNs = ns;
    }
    // A lamp shown lit on MQTT (`web` false) or in a WebSocket frame.
    void Shown(bool web, int strip, bool leftLit, bool rightLit, std::int64_t ns) {
        std::lock_guard lock(mutex_);
        const auto it = current_.find(strip);
        if (it == current_.end()) return;
        Touch& touch = touches_[it->second];
        if (!(touch.left ? leftLit : rightLit)) return;
        std::int64_t& at = web ? touch.webNs : touch.mqttNs;
        if (at < 0) at = ns;
    }
    std::vector<Touch> All() {
        std::lock_guard lock(mutex_);
        return touches_;
    }
    // Whether every measured touch has been shown on both paths.
    bool AllShown() {
        std::lock_guard lock(mutex_);
        for (const Touch& t : touches_) {
            if (t.measured && (t.mqttNs < 0 || t.webNs < 0)) return false;
        }
        return true;
    }

private:
    std::mutex mutex_;
    std::vector<Touch> touches_;
    std::map<int, std::size_t> current_;  // by strip: its last touch
};

// The strip number of a topic `openpiste/{strip}/apparatus/lights`; 0 for another topic.
int StripOfTopic(const std::string& topic) {
    const auto first = topic.find('/');
    const auto second = topic.find('/', first + 1);
    if (first == std::string::npos || second == std::string::npos) return 0;
    try {
        return std::stoi(topic.substr(first + 1, second - first - 1));
    } catch (...) {
        return 0;
    }
}

// A display subscribing to every strip's lights, as a results site would.
class LightsWatcher {
public:
    LightsWatcher(TouchLog& log, int port) : log_(log) {
        mosq_ = mosquitto_new(nullptr, true, this);
        mosquitto_connect_callback_set(mosq_, [](mosquitto* m, void*, int rc) {
            if (rc == 0) mosquitto_subscribe(m, nullptr, "openpiste/+/apparatus/lights", 1);
        });
        mosquitto_subscribe_callback_set(mosq_, [](mosquitto*, void* data, int, int, const int*) {
            static_cast<LightsWatcher*>(data)->subscribed_ = true;
        });
        mosquitto_message_callback_set(mosq_,
                                       [](mosquitto*, void* data, const mosquitto_message* m) {
                                           static_cast<LightsWatcher*>(data)->Received(*m);
                                       });
        mosquitto_connect_async(mosq_, "127.0.0.1", port, 30);
        mosquitto_loop_start(mosq_);
    }
    ~LightsWatcher() {
        mosquitto_disconnect(mosq_);
        mosquitto_loop_stop(mosq_, false);
        mosquitto_destroy(mosq_);
    }
    bool Subscribed() const { return subscribed_; }
    int Messages() const { return messages_; }

private:
    void Received(const mosquitto_message& m) {
        const std::int64_t at = NowNs();
        messages_ += 1;
        const int strip = StripOfTopic(m.topic);
        const auto j = nlohmann::json::parse(static_cast<const char*>(m.payload),
                                             static_cast<const char*>(m.payload) + m.payloadlen,
                                             nullptr, false);
        if (strip == 0 || !j.is_object()) return;
        const bool left = j.value("left", nlohmann::json::object()).value("red", false);
        const bool right = j.value("right", nlohmann::json::object()).value("green", false);
        if (left || right) log_.Shown(false, strip, left, right, at);
    }

    TouchLog& log_;
    mosquitto* mosq_ = nullptr;
    std::atomic<bool> subscribed_{false};
    std::atomic<int> messages_{0};
};

// A page's WebSocket on the feed of every strip, read on a thread of its own so that the
// benchmark's sending never delays the time a frame is taken as received.
class FeedWatcher {
public:
    FeedWatcher(TouchLog& log, const QUrl& url) : log_(log) {
        context_.moveToThread(&thread_);
        thread_.start();
        QMetaObject::invokeMethod(&context_, [this, url] {
            socket_ = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, &context_);
            QObject::connect(socket_, &QWebSocket::textMessageReceived, &context_,
                             [this](const QString& text) { Received(text); });
            socket_->open(url);
        });
    }
    ~FeedWatcher() {
        QMetaObject::invokeMethod(
            &context_,
            [this] {
                delete socket_;
                socket_ = nullptr;
            },
            Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }
    bool HasSnapshot() const { return snapshot_; }
    int Frames() const { return frames_; }

private:
    void Received(const QString& text) {
        const std::int64_t at = NowNs();
        frames_ += 1;
        const QJsonObject frame = QJsonDocument::fromJson(text.toUtf8()).object();
        if (frame.value("type").toString() == "snapshot") snapshot_ = true;
        for (const QJsonValue& value : frame.value("strips").toArray()) {
            const QJsonObject strip = value.toObject();
            const bool left = strip["left"].toObject()["lamps"].toObject()["valid"].toBool();
            const bool right = strip["right"].toObject()["lamps"].toObject()["valid"].toBool();
            if (left || right) log_.Shown(true, strip["number"].toInt(), left, right, at);
        }
    }

    TouchLog& log_;
    QThread thread_;
    QObject context_;
    QWebSocket* socket_ = nullptr;  // the thread's
    std::atomic<bool> snapshot_{false};
    std::atomic<int> frames_{0};
};

// One strip's scoring machine: its bout-state server on the strip's own port, its
// announcement once a second, and its bout.
class ServedStrip {
public:
    ServedStrip(int number, std::uint16_t announcementPort, std::uint16_t streamPort)
        : number_(number),
          streamPort_(streamPort),
          announcer_(QHostAddress::LocalHost, QHostAddress::LocalHost, announcementPort) {
        QObject::connect(&server_, &ClientHub::ClientGreeted, &server_,
                         [this](ClientHub::ClientId id) { Greeted(id); });
        QObject::connect(&server_, &ClientHub::ClientLeft, &server_,
                         [this](ClientHub::ClientId) { greeted_ = server_.ClientCount() > 0; });
    }
    bool Listen() { return server_.Listen(QHostAddress::LocalHost, streamPort_); }
    void Announce() { announcer_.Start(1000); }
    bool Greeted() const { return greeted_; }
    int Number() const { return number_; }

    void SendClock(std::int64_t atMs) {
        const std::int64_t left = kBoutMs - (atMs + number_ * 1234) % kBoutMs;
        ClockMessage clock;
        clock.Minutes = static_cast<std::uint8_t>(left / 60000);
        clock.Seconds = static_cast<std::uint8_t>(left / 1000 % 60);
        clock.Hundredths = static_cast<std::uint8_t>(left / 100 % 10 * 10);
        clock.Period = 1;
        Send(EncodeClock(clock));
    }
    // Returns when the touch was handed to the system, which puts it on the wire at once rather
    // than at the event loop's next turn. Taken before the hand-over, as a time taken after it
    // may come after the touch arrived when this thread is not running.
    std::int64_t SendTouch(std::uint8_t lamps) {
        TouchMessage touch;
        touch.TouchLamps = lamps;
        touch.TouchSound = 255;
        Send(EncodeTouch(touch));
        const std::int64_t at = NowNs();
        server_.FlushAll();
        return at;
    }
    std::int64_t Sent() const { return sent_; }

private:
    void Send(const std::vector<std::uint8_t>& bytes) {
        server_.SendToAll(bytes);
        sent_ += 1;
    }
    // The hub connected: the bout so far, as a scoring machine sends it to a new client.
    void Greeted(ClientHub::ClientId id) {
        greeted_ = true;
        IdentityMessage identity;
        identity.Left.Name = "LEFT Fencer " + std::to_string(number_);
        identity.Left.Country = "FRA";
        identity.Right.Name = "RIGHT Fencer " + std::to_string(number_);
        identity.Right.Country = "ITA";
        StatusMessage status;
        status.ScoreLeft = static_cast<std::uint8_t>(number_ % 15);
        status.ScoreRight = static_cast<std::uint8_t>(number_ % 7);
        status.Weapon = static_cast<std::uint8_t>(number_ % 3);
        server_.SendTo(id, EncodeIdentity(identity));
        server_.SendTo(id, EncodeStatus(status));
    }

    int number_;
    std::uint16_t streamPort_;
    ClientHub server_;
    Announcer announcer_;
    bool greeted_ = false;
    std::int64_t sent_ = 0;
};

// Every strip's messages on time: the clocks of the strips spread over each tenth of a second,
// their touches over each second.
class StripStream {
public:
    StripStream(std::vector<std::unique_ptr<ServedStrip>>& strips, TouchLog& log)
        : strips_(strips), log_(log) {
        const auto count = static_cast<std::int64_t>(strips.size());
        for (std::int64_t i = 0; i < count; ++i) {
            next_.push_back({i * kClockIntervalMs / count, i * kTouchIntervalMs / count, -1, 0});
        }
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] { SendDue(); });
    }
    void Start(std::int64_t measureFromMs, std::int64_t measureToMs) {
        measureFromMs_ = measureFromMs;
        measureToMs_ = measureToMs;
        startNs_ = NowNs();
        timer_.start(1);
    }
    void Stop() { timer_.stop(); }
    std::int64_t ElapsedMs() const { return (NowNs() - startNs_) / 1000000; }
    std::int64_t MessagesMeasured() const { return measured_; }

private:
    struct Due {
        std::int64_t clockMs;
        std::int64_t touchMs;
        std::int64_t offMs;  // -1 while the lamp is off
        int touches;
    };

    void SendDue() {
        const std::int64_t now = ElapsedMs();
        const bool measuring = now >= measureFromMs_ && now < measureToMs_;
        for (std::size_t i = 0; i < strips_.size(); ++i) {
            ServedStrip& strip = *strips_[i];
            Due& due = next_[i];
            while (due.clockMs <= now) {
                strip.SendClock(now);
                due.clockMs += kClockIntervalMs;
                if (measuring) measured_ += 1;
            }
            if (due.offMs >= 0 && due.offMs <= now) {
                strip.SendTouch(0);
                due.offMs = -1;
                if (measuring) measured_ += 1;
            }
            if (due.touchMs <= now) {
                const bool left = due.touches % 2 == 0;
                const std::size_t touch = log_.Sending(strip.Number(), left, measuring);
                log_.Left(touch,
                          strip.SendTouch(left ? LampFlags::LeftValid : LampFlags::RightValid));
                due.touches += 1;
                due.touchMs += kTouchIntervalMs;
                due.offMs = now + kLampOnMs;
                if (measuring) measured_ += 1;
            }
        }
    }

    std::vector<std::unique_ptr<ServedStrip>>& strips_;
    TouchLog& log_;
    std::vector<Due> next_;
    QTimer timer_;
    std::int64_t startNs_ = 0;
    std::int64_t measureFromMs_ = 0;
    std::int64_t measureToMs_ = 0;
    std::int64_t measured_ = 0;
};

// What /proc says of a process: its CPU time so far and its resident memory.
struct ProcessSample {
    double cpuSeconds = 0;
    long rssKb = 0;
    long hwmKb = 0;
};

std::optional<ProcessSample> SampleProcess(qint64 pid) {
    QFile stat(QString("/proc/%1/stat").arg(pid));
    QFile status(QString("/proc/%1/status").arg(pid));
    if (!stat.open(QIODevice::ReadOnly) || !status.open(QIODevice::ReadOnly)) return std::nullopt;
    // The fields after the program's name, which may hold spaces: state is the first of them,
    // then user time is the twelfth and system time the thirteenth.
    const QByteArray statText = stat.readAll();
    std::istringstream fields(statText.mid(statText.lastIndexOf(')') + 2).toStdString());
    std::vector<std::string> after;
    for (std::string field; fields >> field;) after.push_back(field);
    if (after.size() < 13) return std::nullopt;
    ProcessSample sample;
    const double ticks = static_cast<double>(::sysconf(_SC_CLK_TCK));
    sample.cpuSeconds = (std::stod(after[11]) + std::stod(after[12])) / ticks;
    for (const QByteArray& line : status.readAll().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() < 2) continue;
        if (parts[0] == "VmRSS:") sample.rssKb = parts[1].toLong();
        if (parts[0] == "VmHWM:") sample.hwmKb = parts[1].toLong();
    }
    return sample;
}

std::string LoadAverage() {
    QFile file("/proc/loadavg");
    if (!file.open(QIODevice::ReadOnly)) return "?";
    const QList<QByteArray> parts = file.readAll().split(' ');
    if (parts.size() < 3) return "?";
    return (parts[0] + " " + parts[1] + " " + parts[2]).toStdString();
}

// The hub's own view of its strips: how many it follows and how many have their link up.
std::pair<int, int> StripsOfApi(std::uint16_t httpPort) {
    QNetworkAccessManager network;
    QNetworkReply* reply =
        network.get(QNetworkRequest(QUrl(QString("http://127.0.0.1:%1/api/strips").arg(httpPort))));
    WaitUntil([reply] { return reply->isFinished(); });
    const QJsonArray strips = QJsonDocument::fromJson(reply->readAll()).array();
    delete reply;
    int up = 0;
    for (const QJsonValue& strip : strips) up += strip.toObject()["link"].toBool() ? 1 : 0;
    return {static_cast<int>(strips.size()), up};
}

struct Latencies {
    std::vector<double> mqttMs;
    std::vector<double> webMs;
};

void PrintLatency(const char* path, const std::vector<double>& ms) {
    std::printf("  %-10s %9.2f %9.2f %9.2f\n", path, bench::Percentile(ms, 0.5),
                bench::Percentile(ms, 0.99), bench::Percentile(ms, 1.0));
}

// The slowest touches of the run on either path, with when and on which strip they were sent:
// a strip or a moment that keeps coming back points at what held them.
void PrintWorst(std::vector<TouchLog::Touch> touches, std::int64_t runStartNs, int count) {
    const auto slowest = [](const TouchLog::Touch& t) {
        const std::int64_t lost = std::numeric_limits<std::int64_t>::max();
        return std::max(t.mqttNs < 0 ? lost : t.mqttNs - t.sentNs,
                        t.webNs < 0 ? lost : t.webNs - t.sentNs);
    };
    std::erase_if(touches, [](const TouchLog::Touch& t) { return !t.measured; });
    std::sort(touches.begin(), touches.end(),
              [&](const auto& a, const auto& b) { return slowest(a) > slowest(b); });
    std::printf("  the %d slowest touches (ms; -1: never shown)\n", count);
    const auto ms = [](const TouchLog::Touch& t, std::int64_t at) {
        return at < 0 ? -1.0 : static_cast<double>(at - t.sentNs) / 1e6;
    };
    for (int i = 0; i < count && i < static_cast<int>(touches.size()); ++i) {
        const TouchLog::Touch& t = touches[i];
        std::printf("    at %7.3f s  strip %3d  %-5s  MQTT %8.2f  WebSocket %8.2f\n",
                    static_cast<double>(t.sentNs - runStartNs) / 1e9, t.strip,
                    t.left ? "left" : "right", ms(t, t.mqttNs), ms(t, t.webNs));
    }
}

// The MQTT client library, ready from its making until it goes, after every client made since.
struct MosquittoLibrary {
    MosquittoLibrary() { mosquitto_lib_init(); }
    ~MosquittoLibrary() { mosquitto_lib_cleanup(); }
    MosquittoLibrary(const MosquittoLibrary&) = delete;
    MosquittoLibrary& operator=(const MosquittoLibrary&) = delete;
};

int Fail(const std::string& why) {
    std::fprintf(stderr, "bench_hub: %s\n", why.c_str());
    return 1;
}

int Run(int stripCount, int seconds, int warmUpSeconds, int worst, const QString& hubProgram,
        bool record) {
    // Each strip on its own ports, as the hub finds them: none may be held by another program.
    std::vector<std::unique_ptr<ServedStrip>> strips;
    for (int n = 1; n <= stripCount; ++n) {
        const std::uint16_t announcementPort = *AnnouncementPort(n);
        const std::uint16_t streamPort = *BoutStreamPort(n);
        if (!testing::UdpPortFree(announcementPort)) {
            return Fail("strip " + std::to_string(n) + ": the announcement port (UDP " +
                        std::to_string(announcementPort) + ") is taken");
        }
        auto strip = std::make_unique<ServedStrip>(n, announcementPort, streamPort);
        if (!strip->Listen()) {
            return Fail("strip " + std::to_string(n) + ": the bout-state port (TCP " +
                        std::to_string(streamPort) + ") is taken");
        }
        strips.push_back(std::move(strip));
    }

    const MosquittoLibrary library;
    mqtttest::Broker broker(mqtttest::Broker::Log::Problems);
    if (mqtttest::MosquittoProgram().isEmpty())
        return Fail("the mosquitto broker is not installed");
    if (!broker.Start()) return Fail("the broker did not start");

    QTemporaryDir data;
    const std::uint16_t httpPort = testing::FreePortFinder().Tcp();
    QByteArray hubOutput;  // outlives the process, which may still say something as it goes
    QProcess hub;
    hub.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    hub.start(hubProgram,
              {"--strips", QString("1-%1").arg(stripCount), "--data", data.path(), "--mqtt-host",
               "127.0.0.1", "--mqtt-port", QString::number(broker.Port()), "--http-port",
               QString::number(httpPort), "--record",
               record ? QDir(data.path()).filePath("recordings") : QString("off")});
    if (!hub.waitForStarted(10000))
        return Fail("vek-hub did not start: " + hub.errorString().toStdString());
    QObject::connect(&hub, &QProcess::readyReadStandardOutput,
                     [&] { hubOutput += hub.readAllStandardOutput(); });
    if (!WaitUntil([&] { return hubOutput.contains("following"); }, 10000)) {
        return Fail("vek-hub is not following the strips");
    }

    TouchLog log;
    LightsWatcher lights(log, broker.Port());
    FeedWatcher feed(log, QUrl(QString("ws://127.0.0.1:%1/ws").arg(httpPort)));
    for (auto& strip : strips) strip->Announce();
    const auto allGreeted = [&] {
        for (const auto& strip : strips)
            if (!strip->Greeted()) return false;
        return true;
    };
    if (!WaitUntil([&] { return allGreeted() && lights.Subscribed() && feed.HasSnapshot(); },
                   30000)) {
        int greeted = 0;
        for (const auto& strip : strips) greeted += strip->Greeted() ? 1 : 0;
        return Fail("not ready after 30 s: " + std::to_string(greeted) + " strip(s) connected" +
                    (lights.Subscribed() ? "" : ", no MQTT subscription") +
                    (feed.HasSnapshot() ? "" : ", no WebSocket snapshot"));
    }

    const std::string loadBefore = LoadAverage();
    const std::int64_t fromMs = warmUpSeconds * 1000LL;
    const std::int64_t toMs = fromMs + seconds * 1000LL;
    StripStream stream(strips, log);
    stream.Start(fromMs, toMs);
    WaitUntil([&] { return stream.ElapsedMs() >= fromMs; }, static_cast<int>(fromMs) + 5000);
    const std::int64_t runStartNs = NowNs();
    const auto before = SampleProcess(hub.processId());
    const int framesBefore = feed.Frames();
    const int lightsBefore = lights.Messages();
    WaitUntil([&] { return stream.ElapsedMs() >= toMs; }, static_cast<int>(toMs) + 5000);
    const auto after = SampleProcess(hub.processId());
    const double runSeconds = static_cast<double>(NowNs() - runStartNs) / 1e9;
    const int frames = feed.Frames() - framesBefore;
    const int lightsMessages = lights.Messages() - lightsBefore;
    const auto [followed, up] = StripsOfApi(httpPort);
    // The stream goes on while the last touches of the run arrive.
    WaitUntil([&] { return log.AllShown(); }, kLateTouchGraceMs);
    stream.Stop();
    const std::string loadAfter = LoadAverage();
    if (!before || !after) return Fail("the hub's figures could not be read from /proc");

    int sent = 0;
    Latencies latency;
    for (const TouchLog::Touch& touch : log.All()) {
        if (!touch.measured) continue;
        sent += 1;
        if (touch.mqttNs >= 0) latency.mqttMs.push_back((touch.mqttNs - touch.sentNs) / 1e6);
        if (touch.webNs >= 0) latency.webMs.push_back((touch.webNs - touch.sentNs) / 1e6);
    }

    std::printf("vek-hub following %d strips (%d strips served by this benchmark)\n", followed,
                stripCount);
    std::printf("  strips up (the hub's own view): %d\n", up);
    std::printf("  run: %.1f s after %d s of warm-up; load average %s before, %s after\n",
                runSeconds, warmUpSeconds, loadBefore.c_str(), loadAfter.c_str());
    std::printf("  messages sent: %lld (%.0f a second: 10 clock and 2 touch a second a strip)\n",
                static_cast<long long>(stream.MessagesMeasured()),
                static_cast<double>(stream.MessagesMeasured()) / runSeconds);
    std::printf("  received: %d lights messages on MQTT, %d WebSocket frames (%.0f a second)\n",
                lightsMessages, frames, frames / runSeconds);
    std::printf("  hub CPU: %.1f %% of one core\n",
                100.0 * (after->cpuSeconds - before->cpuSeconds) / runSeconds);
    qint64 recorded = 0;
    for (const QFileInfo& file :
         QDir(QDir(data.path()).filePath("recordings")).entryInfoList(QDir::Files)) {
        recorded += file.size();
    }
    std::printf("  black box: %s, %.1f MiB recorded\n", record ? "on" : "off",
                static_cast<double>(recorded) / (1024 * 1024));
    std::printf(
        "  hub memory: VmRSS %.1f MiB at the start of the run, %.1f MiB at its end; "
        "VmHWM %.1f MiB\n",
        before->rssKb / 1024.0, after->rssKb / 1024.0, after->hwmKb / 1024.0);
    std::printf("  touches (lamp on): sent %d; received on MQTT %zu, on the WebSocket %zu\n", sent,
                latency.mqttMs.size(), latency.webMs.size());
    std::printf("  touch sent -> shown (ms)   median       p99       max\n");
    PrintLatency("MQTT", latency.mqttMs);
    PrintLatency("WebSocket", latency.webMs);
    std::fflush(stdout);
    if (worst > 0) PrintWorst(log.All(), runStartNs, worst);

    hub.terminate();
    if (!hub.waitForFinished(10000)) hub.kill();
    return 0;
}

}  // namespace
}  // namespace vek

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "The venue hub following many strips: its CPU share and memory, and the time from a "
        "touch sent to its MQTT message and to its WebSocket frame.");
    parser.addHelpOption();
    const QCommandLineOption strips("strips", "strips 1 to N (at most 100).", "N", "100");
    const QCommandLineOption seconds("seconds", "the measured run.", "S", "30");
    const QCommandLineOption warmUp("warm-up", "the stream before the run.", "S", "5");
    const QCommandLineOption hub("hub", "the hub program (default: vek-hub beside this one).",
                                 "PROGRAM");
    const QCommandLineOption worst("worst", "also list the N slowest touches.", "N", "0");
    const QCommandLineOption noRecord("no-record", "the hub records nothing (its black box off).");
    parser.addOptions({strips, seconds, warmUp, worst, hub, noRecord});
    parser.process(app);
    const int stripCount = parser.value(strips).toInt();
    const int runSeconds = parser.value(seconds).toInt();
    const int warmUpSeconds = parser.value(warmUp).toInt();
    if (stripCount < 1 || stripCount > 100 || runSeconds < 1 || warmUpSeconds < 0) {
        std::fprintf(stderr, "bench_hub: --strips 1 to 100, --seconds 1 or more\n");
        return 2;
    }
    const QString program = parser.isSet(hub)
                                ? parser.value(hub)
                                : QDir(QCoreApplication::applicationDirPath()).filePath("vek-hub");
    return vek::Run(stripCount, runSeconds, warmUpSeconds, parser.value(worst).toInt(), program,
                    !parser.isSet(noRecord));
}
