// The stand-in on loopback with real sockets: announcement, clients that greet, come and go,
// replay and record.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <filesystem>
#include <memory>

#include "link/BoutDecoder.h"
#include "link/qt/StripListener.h"
#include "link/record/StreamRecorder.h"
#include "tests/support/FreePorts.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/WaitUntil.h"
#include "tools/standin/Announcer.h"
#include "tools/standin/ClientHub.h"
#include "tools/standin/DemoRunner.h"
#include "tools/standin/Recorder.h"
#include "tools/standin/RecordingReplay.h"
#include "tools/standin/ReplayRunner.h"

namespace vek {
namespace {

using testing::FreeUdpPort;
using testing::WaitUntil;

// The stand-in's hub listens on a free port of loopback, and its announcements go to a port
// that was free, so tests running side by side never meet; the strip's number is only told
// in the demo.
constexpr int kStrip = 12;

// The kinds of the messages in `bytes`, decoded as one arrival; 0 marks a discard.
std::vector<int> Kinds(const QByteArray& bytes) {
    struct Appliers : BoutAppliers {
        std::vector<int> Kinds;
        void OnIdentity(const IdentityMessage&) override { Kinds.push_back(1); }
        void OnStatus(const StatusMessage&) override { Kinds.push_back(2); }
        void OnTouch(const TouchMessage&) override { Kinds.push_back(3); }
        void OnClock(const ClockMessage&) override { Kinds.push_back(4); }
        void OnScoreSheet(const ScoreSheetMessage&) override { Kinds.push_back(6); }
        void OnRestPeriod(const RestPeriodMessage&) override { Kinds.push_back(7); }
        void OnDiscard(std::uint8_t, std::size_t) override { Kinds.push_back(0); }
    } appliers;
    MemoryByteSource source(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    DecodeBoutStream(source, appliers);
    return appliers.Kinds;
}

bool Holds(const std::vector<int>& kinds, int kind) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// A client that connects straight to the port and keeps what it receives.
class RawClient {
public:
    RawClient(std::uint16_t port, QByteArray hello) {
        since_.start();
        QObject::connect(&socket_, &QTcpSocket::readyRead, [this] {
            Received += socket_.readAll();
            ArrivedMs.push_back({since_.elapsed(), Received.size()});
        });
        QObject::connect(&socket_, &QTcpSocket::connected, [this, hello] { socket_.write(hello); });
        socket_.connectToHost(QHostAddress::LocalHost, port);
    }
    void Leave() { socket_.disconnectFromHost(); }
    bool Gone() const { return socket_.state() == QAbstractSocket::UnconnectedState; }
    QByteArray Received;
    // When each arrival came (ms after the client was made) and how much had come by then.
    std::vector<std::pair<qint64, qsizetype>> ArrivedMs;

private:
    QElapsedTimer since_;
    QTcpSocket socket_;
};

const QByteArray kGreetingBytes("\xFF\x00", 2);

std::vector<std::uint8_t> SampleStream() {
    DemoScript script(DemoScriptConfig{}, DemoFolder("VekTVdata", false));
    std::vector<std::uint8_t> stream;
    for (const DemoStep& step : script.NextLoop().Steps) {
        stream.insert(stream.end(), step.Message.begin(), step.Message.end());
        if (stream.size() > 3000) break;
    }
    // Recorded streams may hold anything: a kind that discards ends this one.
    stream.insert(stream.end(), {5, 1, 2, 3});
    return stream;
}

QByteArray Bytes(const std::vector<std::uint8_t>& v) {
    return QByteArray(reinterpret_cast<const char*>(v.data()), static_cast<qsizetype>(v.size()));
}

TEST(LoopbackTest, AnnouncesAndServesTheDemoToAClientThatGreets) {
    TestApp();
    ClientHub hub;
    ASSERT_TRUE(hub.Listen(QHostAddress::LocalHost, 0));

    // The announcement is the address as text, nothing more.
    QUdpSocket ear;
    ASSERT_TRUE(ear.bind(QHostAddress::AnyIPv4, 0));
    const std::uint16_t announcementPort = ear.localPort();
    Announcer announcer(QHostAddress::LocalHost, QHostAddress::LocalHost, announcementPort);
    announcer.Start(100);
    ASSERT_TRUE(WaitUntil([&] { return ear.hasPendingDatagrams(); }));
    EXPECT_EQ(ear.receiveDatagram().data(), QByteArray("127.0.0.1"));
    ear.close();

    QTemporaryDir dir;
    DemoScript script(DemoScriptConfig{20, kStrip, std::to_string(kStrip)},
                      DemoFolder(dir.filePath("VekTVdata").toStdString(), false));
    DemoRunner runner(script, hub);
    runner.Start();

    QSignalSpy greeted(&hub, &ClientHub::ClientGreeted);
    StripListener client(announcementPort, hub.Port());
    QByteArray received;
    QObject::connect(&client, &StripListener::BytesArrived,
                     [&](const QByteArray& bytes) { received += bytes; });
    ASSERT_TRUE(client.Start());
    ASSERT_TRUE(WaitUntil([&] {
        const auto kinds = Kinds(received);
        return Holds(kinds, 1) && Holds(kinds, 2) && Holds(kinds, 4);
    }));
    EXPECT_EQ(greeted.count(), 1);
    EXPECT_FALSE(Holds(Kinds(received), 0));
}

TEST(LoopbackTest, ClientsComeAndGoAndEachGetsTheWholeBout) {
    TestApp();
    ClientHub hub;
    ASSERT_TRUE(hub.Listen(QHostAddress::LocalHost, 0));
    // A second port serves the same bout, as for a second strip.
    ASSERT_TRUE(hub.ListenAlso(QHostAddress::LocalHost, 0));
    const std::uint16_t port = hub.Port();
    ASSERT_EQ(hub.Ports().size(), 2u);
    const std::uint16_t alsoPort = hub.Ports()[1];
    QTemporaryDir dir;
    DemoScript script(DemoScriptConfig{50, kStrip, "x"},
                      DemoFolder(dir.filePath("VekTVdata").toStdString(), false));
    DemoRunner runner(script, hub);
    runner.Start();
    QSignalSpy greeted(&hub, &ClientHub::ClientGreeted);
    QSignalSpy other(&hub, &ClientHub::ClientSentOther);

    // One greets, the other sends something else (on the second port): both are served, both
    // at once.
    auto a = std::make_unique<RawClient>(port, kGreetingBytes);
    RawClient b(alsoPort, "hello");
    auto servedSinceJoin = [](const QByteArray& bytes) {
        const auto kinds = Kinds(bytes);
        // A late client is caught up: it sees who fences before the clock runs on.
        return kinds.size() > 5 && kinds.front() == 1 && !Holds(kinds, 0);
    };
    ASSERT_TRUE(
        WaitUntil([&] { return servedSinceJoin(a->Received) && servedSinceJoin(b.Received); }));
    EXPECT_EQ(hub.ClientCount(), 2);
    EXPECT_EQ(greeted.count(), 1);
    EXPECT_EQ(other.count(), 1);

    // One leaves; the other is still served.
    a->Leave();
    ASSERT_TRUE(WaitUntil([&] { return hub.ClientCount() == 1; }));
    a.reset();
    const qsizetype before = b.Received.size();
    ASSERT_TRUE(WaitUntil([&] { return b.Received.size() > before + 100; }));

    // It comes back and is served from the start of the bout again.
    RawClient again(port, kGreetingBytes);
    ASSERT_TRUE(WaitUntil([&] { return servedSinceJoin(again.Received); }));
    EXPECT_EQ(hub.ClientCount(), 2);
    EXPECT_EQ(greeted.count(), 2);
}

TEST(LoopbackTest, ReplayServesTheFileByteExactToEachClient) {
    TestApp();
    const std::vector<std::uint8_t> stream = SampleStream();
    for (const double rate : {0.0, 1000.0}) {
        ClientHub hub;
        ASSERT_TRUE(hub.Listen(QHostAddress::LocalHost, 0));
        ReplayRunner replay(stream, rate, hub);
        QSignalSpy served(&replay, &ReplayRunner::ClientServed);
        RawClient first(hub.Port(), kGreetingBytes);
        ASSERT_TRUE(WaitUntil([&] {
            return served.count() == 1 && first.Received.size() >= qsizetype(stream.size());
        })) << "rate "
            << rate;
        EXPECT_EQ(first.Received, Bytes(stream));
        // A later client gets the stream from its start.
        RawClient second(hub.Port(), kGreetingBytes);
        ASSERT_TRUE(WaitUntil([&] { return second.Received.size() >= qsizetype(stream.size()); }));
        EXPECT_EQ(second.Received, Bytes(stream));
    }
}

// A black-box recording played again: its reads at the pace they arrived from the first
// greeting, the clients' connections closed where the machine closed its own, and the next
// recorded connection played to the client that comes back; or everything at once.
TEST(LoopbackTest, ARecordingIsPlayedAgainAtItsPaceAndClosesWhereTheMachineClosed) {
    TestApp();
    QTemporaryDir dir;
    TouchMessage lit;
    lit.TouchLamps = 0x01;
    TouchMessage dark;
    using Clock = StreamRecorder::Clock;
    Clock::time_point now = Clock::now();
    {
        StreamRecorder recorder({.folder = dir.path().toStdString()});
        recorder.SetClock([&] { return now; });
        recorder.Connected(kStrip, "127.0.0.1");
        recorder.Bytes(kStrip, EncodeTouch(lit));
        now += std::chrono::milliseconds(400);
        recorder.Bytes(kStrip, EncodeTouch(dark));
        recorder.Closed(kStrip);
        now += std::chrono::seconds(5);
        recorder.Connected(kStrip, "127.0.0.1");
        recorder.Bytes(kStrip, EncodeTouch(lit));
    }
    const std::filesystem::path file =
        *std::filesystem::directory_iterator(dir.path().toStdString());
    const auto recording = ReadRecordedConnections(file);
    ASSERT_TRUE(recording);
    ASSERT_EQ(recording->connections.size(), 2u);
    const QByteArray first = Bytes(EncodeTouch(lit)) + Bytes(EncodeTouch(dark));

    for (const ReplayPace pace : {ReplayPace::Recorded, ReplayPace::Fast}) {
        ClientHub hub;
        ASSERT_TRUE(hub.Listen(QHostAddress::LocalHost, 0));
        RecordingReplay replay(*recording, pace, hub);
        QSignalSpy finished(&replay, &RecordingReplay::Finished);
        RawClient client(hub.Port(), kGreetingBytes);
        ASSERT_TRUE(WaitUntil([&] { return client.Received == first; }));
        if (pace == ReplayPace::Recorded) {
            EXPECT_GE(client.ArrivedMs.back().first - client.ArrivedMs.front().first, 390)
                << "the second read came before its time";
        }
        ASSERT_TRUE(WaitUntil([&] { return client.Gone(); })) << "not closed where it was";
        EXPECT_EQ(finished.count(), 0);
        // Back on the next announcement: the next recorded connection, at once (the five
        // seconds the machine was away are not waited again).
        RawClient back(hub.Port(), kGreetingBytes);
        ASSERT_TRUE(WaitUntil([&] { return back.Received == Bytes(EncodeTouch(lit)); }));
        ASSERT_TRUE(WaitUntil([&] { return finished.count() == 1; }));
        EXPECT_FALSE(back.Gone()) << "the last connection stays open";
        EXPECT_EQ(replay.BytesSent(), static_cast<std::uint64_t>(first.size() + 5));
    }
}

TEST(LoopbackTest, RecordCapturesWhatTheStripServes) {
    TestApp();
    const std::vector<std::uint8_t> stream = SampleStream();
    ClientHub hub;
    ASSERT_TRUE(hub.Listen(QHostAddress::LocalHost, 0));
    const std::uint16_t announcementPort = FreeUdpPort();
    Announcer announcer(QHostAddress::LocalHost, QHostAddress::LocalHost, announcementPort);
    ReplayRunner replay(stream, 0, hub);
    QSignalSpy greeted(&hub, &ClientHub::ClientGreeted);

    QTemporaryDir dir;
    const QString path = dir.filePath("capture.bin");
    StripListener listener(announcementPort, hub.Port());
    Recorder recorder(listener, path, 0.2);
    QSignalSpy finished(&recorder, &Recorder::Finished);
    ASSERT_TRUE(recorder.Open());
    ASSERT_TRUE(listener.Start());
    announcer.Start(100);

    ASSERT_TRUE(WaitUntil([&] { return recorder.BytesWritten() >= qint64(stream.size()); }));
    ASSERT_TRUE(WaitUntil([&] { return finished.count() == 1; }));
    EXPECT_EQ(greeted.count(), 1);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), Bytes(stream));
}

}  // namespace
}  // namespace vek
