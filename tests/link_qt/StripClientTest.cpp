// The strip client on loopback, against a scoring machine made of a plain TCP server and UDP
// announcements: listening, connecting to what is announced, greeting, decoding, the ends of a
// connection and a port held by another program; the link log it keeps for a harness.
#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/qt/QtEventPump.h"
#include "link/StripClient.h"
#include "link/qt/QtStripSockets.h"
#include "link/record/StreamRecording.h"
#include "tests/support/FreePorts.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/WaitUntil.h"

namespace vek {
namespace {

using testing::FreePortFinder;
using testing::WaitUntil;

constexpr int kStrip = 7;

class CountingPump final : public EventPump {
public:
    void LetPendingEventsRun() override { ++runs; }
    int runs = 0;
};

class DiscardCounter final : public BoutAppliers {
public:
    void OnDiscard(std::uint8_t kind, std::size_t bytes) override {
        kinds.push_back(kind);
        discarded += bytes;
    }
    void OnTouch(const TouchMessage&) override { ++touches; }
    std::vector<std::uint8_t> kinds;
    std::size_t discarded = 0;
    int touches = 0;
};

// The scoring machine's side: a bout-state server that keeps every client and what it sent.
class FakeScoringMachine {
public:
    explicit FakeScoringMachine(std::uint16_t port = 0) {
        listening = server_.listen(QHostAddress::LocalHost, port);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* client = server_.nextPendingConnection()) {
                clients.push_back(client);
                received.emplace_back();
                const std::size_t index = received.size() - 1;
                QObject::connect(client, &QTcpSocket::readyRead,
                                 [this, client, index] { received[index] += client->readAll(); });
            }
        });
    }

    std::uint16_t Port() const { return server_.serverPort(); }
    bool Greeted(std::size_t client) const {
        return client < received.size() && received[client] == QByteArray("\xFF\x00", 2);
    }

    bool listening = false;
    std::vector<QTcpSocket*> clients;  // owned by the server
    std::vector<QByteArray> received;

private:
    QTcpServer server_;
};

// The lines of a link log without their times, and whether each time is a plausible Unix time
// in milliseconds that never goes back.
std::vector<std::string> LogLines(const QString& file, bool* timesInOrder = nullptr) {
    std::ifstream in(file.toStdString());
    std::vector<std::string> lines;
    long long last = 0;
    bool inOrder = true;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        long long ms = 0;
        std::string what;
        std::string value;
        fields >> ms >> what >> value;
        inOrder = inOrder && ms >= last && ms > 1'600'000'000'000LL;
        last = ms;
        lines.push_back(what + " " + value);
    }
    if (timesInOrder) *timesInOrder = inOrder;
    return lines;
}

void Announce(std::uint16_t port, const QByteArray& text) {
    QUdpSocket sender;
    sender.writeDatagram(text, QHostAddress::LocalHost, port);
}

class StripClientTest : public ::testing::Test {
protected:
    void SetUp() override { TestApp(); }

    // A map in which only kStrip has ports: a free announcement port and `boutStream`.
    StripPortMap PortsWith(std::uint16_t boutStream) {
        announcementPort_ = FreePortFinder().Udp();  // free again once the finder is gone
        return StripPortMap::Listed({{kStrip, {announcementPort_, boutStream}}});
    }

    // The client's parts on the fixture's sockets and pump, for a machine on `boutStream`.
    StripClientParts PartsFor(std::uint16_t boutStream, BoutAppliers* appliers = nullptr,
                              LinkLog* log = nullptr, StreamRecorder* recorder = nullptr) {
        return {.announcements = announcements_,
                .connection = connection_,
                .pump = pump_,
                .appliers = appliers,
                .ports = PortsWith(boutStream),
                .log = log,
                .recorder = recorder};
    }

    std::uint16_t announcementPort_ = 0;
    QtAnnouncementSocket announcements_;
    QtBoutConnection connection_;
    CountingPump pump_;
};

TEST(StripClientAddressTest, OnlyATextWithThreeDotsIsAnAddress) {
    const struct {
        const char* text;
        bool address;
    } cases[] = {
        {"127.0.0.1", true}, {"10.0.0.12", true},  {"a.b.c.d", true}, {"...", true},
        {"", false},         {"localhost", false}, {"1.2.3", false},  {"1.2", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StripClient::LooksLikeAddress(c.text), c.address) << '"' << c.text << '"';
    }
}

TEST_F(StripClientTest, ConnectsToTheAnnouncedAddressGreetsAndDecodes) {
    FakeScoringMachine machine;
    ASSERT_TRUE(machine.listening);
    DiscardCounter board;
    int connected = 0;
    StripClient client(PartsFor(machine.Port(), &board), {.Connected = [&] { ++connected; },
                                                          .DataArrival = {},
                                                          .Closed = {},
                                                          .Error = {},
                                                          .AnnouncementError = {}});
    const std::uint16_t port = announcementPort_;
    ASSERT_EQ(client.Listen(kStrip), BindResult::Bound);
    EXPECT_TRUE(client.Listening());
    EXPECT_EQ(announcements_.RemotePort(), machine.Port());

    // Texts that are no address are ignored; had one been taken, the address would be
    // ignored while that attempt is under way.
    Announce(port, "scoring machine");
    Announce(port, "1.2.3");
    Announce(port, "127.0.0.1");
    ASSERT_TRUE(WaitUntil([&] { return machine.Greeted(0); }));
    EXPECT_EQ(client.Host(), "127.0.0.1");
    EXPECT_EQ(client.State(), ConnectionState::Connected);
    EXPECT_EQ(connected, 1);

    // While connected, another announcement leaves the connection as it is.
    client.ConnectToScoringMachine("127.0.0.1");
    EXPECT_EQ(client.State(), ConnectionState::Connected);

    // What arrives goes to the appliers: kind 9 is dropped with all that waits.
    machine.clients[0]->write(QByteArray("\x09\x01\x02", 3));
    ASSERT_TRUE(WaitUntil([&] { return board.discarded == 3; }));
    EXPECT_EQ(board.kinds.front(), 9);
    EXPECT_EQ(machine.clients.size(), 1u);
    EXPECT_EQ(pump_.runs, 0);
}

TEST_F(StripClientTest, AfterTheMachineClosesTheNextAnnouncementReconnects) {
    FakeScoringMachine machine;
    ASSERT_TRUE(machine.listening);
    int closed = 0;
    QByteArray bytes;
    StripClient client(PartsFor(machine.Port()),
                       {.Connected = {},
                        // Without appliers the bytes are the owner's to read.
                        .DataArrival =
                            [&](ByteSource& received) {
                                std::vector<std::uint8_t> chunk(received.BytesWaiting());
                                chunk.resize(received.Read(chunk));
                                bytes.append(reinterpret_cast<const char*>(chunk.data()),
                                             static_cast<qsizetype>(chunk.size()));
                            },
                        .Closed = [&] { ++closed; },
                        .Error = {},
                        .AnnouncementError = {}});
    ASSERT_EQ(client.Listen(kStrip), BindResult::Bound);

    Announce(announcementPort_, "127.0.0.1");
    ASSERT_TRUE(WaitUntil([&] { return machine.Greeted(0); }));
    machine.clients[0]->write("first");
    ASSERT_TRUE(WaitUntil([&] { return bytes == "first"; }));

    machine.clients[0]->disconnectFromHost();
    ASSERT_TRUE(WaitUntil([&] { return closed == 1; }));
    EXPECT_EQ(client.State(), ConnectionState::Closed);
    EXPECT_TRUE(client.Listening());  // still listening for the strip

    Announce(announcementPort_, "127.0.0.1");
    ASSERT_TRUE(WaitUntil([&] { return machine.Greeted(1); }));
    machine.clients[1]->write("second");
    ASSERT_TRUE(WaitUntil([&] { return bytes == "firstsecond"; }));

    // The owner's own disconnect tells nothing back.
    client.Disconnect();
    EXPECT_EQ(client.State(), ConnectionState::Closed);
    ASSERT_TRUE(
        WaitUntil([&] { return machine.clients[1]->state() != QTcpSocket::ConnectedState; }));
    EXPECT_EQ(closed, 1);
}

// Events that count the closes of the connection in `closed`, and nothing else.
StripClientEvents ClosesCounted(int& closed) {
    return {.Connected = {},
            .DataArrival = {},
            .Closed = [&closed] { ++closed; },
            .Error = {},
            .AnnouncementError = {}};
}

// Like the repeater's identity applier, each touch lets pending events run.
class YieldingTouchCounter final : public BoutAppliers {
public:
    explicit YieldingTouchCounter(EventPump& pump) : pump_(pump) {}
    void OnTouch(const TouchMessage&) override {
        ++touches;
        pump_.LetPendingEventsRun();
    }
    int touches = 0;

private:
    EventPump& pump_;
};

TEST_F(StripClientTest, WhatArrivedBeforeTheMachineClosedIsAppliedEvenWhenAnApplierYields) {
    FakeScoringMachine machine;
    ASSERT_TRUE(machine.listening);
    QtEventPump pump;
    YieldingTouchCounter board(pump);
    int closed = 0;
    StripClient client({.announcements = announcements_,
                        .connection = connection_,
                        .pump = pump,
                        .appliers = &board,
                        .ports = PortsWith(machine.Port())},
                       ClosesCounted(closed));
    ASSERT_EQ(client.Listen(kStrip), BindResult::Bound);
    Announce(announcementPort_, "127.0.0.1");
    ASSERT_TRUE(WaitUntil([&] { return machine.Greeted(0); }));

    // A machine that sends its last touches and stops at once: the close may be seen while
    // the first touch is being applied.
    QByteArray touches;
    for (int i = 0; i < 200; ++i) touches.append("\x03\x00\x01\xff\x00", 5);
    machine.clients[0]->write(touches);
    machine.clients[0]->disconnectFromHost();
    ASSERT_TRUE(WaitUntil([&] { return closed == 1; }));
    EXPECT_EQ(board.touches, 200);
    EXPECT_EQ(client.State(), ConnectionState::Closed);
}

// A message cut between two arrivals waits for its rest on the client's clock, at most a
// second, and goes with its connection: the next connection's first message is timed afresh.
TEST_F(StripClientTest, ACutMessageWaitsForItsRestOnTheClientsClockAndGoesWithItsConnection) {
    FakeScoringMachine machine;
    ASSERT_TRUE(machine.listening);
    DiscardCounter board;
    std::int64_t now = 0;
    int closed = 0;
    StripClientParts parts = PartsFor(machine.Port(), &board);
    parts.nowMs = [&now] { return now; };
    StripClient client(std::move(parts), ClosesCounted(closed));
    ASSERT_EQ(client.Listen(kStrip), BindResult::Bound);
    Announce(announcementPort_, "127.0.0.1");
    ASSERT_TRUE(WaitUntil([&] { return machine.Greeted(0); }));
    const QByteArray touch("\x03\x00\x01\xff\x00", 5);
    const auto sendAndWait = [&](QTcpSocket* to, const QByteArray& bytes, std::size_t waiting) {
        to->write(bytes);
        return WaitUntil([&] { return connection_.BytesWaiting() == waiting; });
    };

    ASSERT_TRUE(sendAndWait(machine.clients[0], touch.left(3), 3));
    EXPECT_EQ(board.touches, 0);
    now = kLongestWaitMs - 1;
    ASSERT_TRUE(sendAndWait(machine.clients[0], touch.mid(3), 0));
    EXPECT_EQ(board.touches, 1);

    // Its rest never comes: the next message, a second later, is read in step.
    ASSERT_TRUE(sendAndWait(machine.clients[0], touch.left(3), 3));
    now += kLongestWaitMs;
    ASSERT_TRUE(sendAndWait(machine.clients[0], touch, 0));
    EXPECT_EQ(board.touches, 2);
    EXPECT_EQ(board.kinds, std::vector<std::uint8_t>{3});
    EXPECT_EQ(board.discarded, 3u);

    // The machine closes in the middle of a message: dropped with the connection, unapplied.
    ASSERT_TRUE(sendAndWait(machine.clients[0], touch.left(2), 2));
    machine.clients[0]->disconnectFromHost();
    ASSERT_TRUE(WaitUntil([&] { return closed == 1; }));
    Announce(announcementPort_, "127.0.0.1");
    ASSERT_TRUE(WaitUntil([&] { return machine.Greeted(1); }));
    now += kLongestWaitMs - 100;
    ASSERT_TRUE(sendAndWait(machine.clients[1], touch.left(4), 4));
    now += 200;
    ASSERT_TRUE(sendAndWait(machine.clients[1], touch.mid(4), 0));
    EXPECT_EQ(board.touches, 3);
    EXPECT_EQ(board.discarded, 3u);
}

TEST_F(StripClientTest, AFailedAttemptIsReportedAndTheNextAnnouncementTriesAgain) {
    const std::uint16_t nobody = FreePortFinder().Tcp();
    int errors = 0;
    StripClient client(PartsFor(nobody), {.Connected = {},
                                          .DataArrival = {},
                                          .Closed = {},
                                          .Error = [&] { ++errors; },
                                          .AnnouncementError = {}});
    ASSERT_EQ(client.Listen(kStrip), BindResult::Bound);

    Announce(announcementPort_, "127.0.0.1");
    ASSERT_TRUE(WaitUntil([&] { return errors == 1; }));
    EXPECT_NE(client.State(), ConnectionState::Connected);

    FakeScoringMachine machine(nobody);  // the scoring machine starts late
    ASSERT_TRUE(machine.listening);
    Announce(announcementPort_, "127.0.0.1");
    ASSERT_TRUE(WaitUntil([&] { return machine.Greeted(0); }));
    EXPECT_EQ(errors, 1);
}

TEST_F(StripClientTest, APortHeldElsewhereIsReportedAndAStripWithoutPortsFails) {
    QUdpSocket holder;  // another program on the strip's port
    ASSERT_TRUE(holder.bind(QHostAddress::AnyIPv4, 0));
    StripClient client({.announcements = announcements_,
                        .connection = connection_,
                        .pump = pump_,
                        .appliers = nullptr,
                        .ports = StripPortMap::Listed({{kStrip, {holder.localPort(), 4321}}})});

    EXPECT_EQ(client.Listen(kStrip), BindResult::PortInUse);
    EXPECT_FALSE(client.Listening());
    EXPECT_EQ(client.Listen(kStrip + 1), BindResult::Failed);
    EXPECT_FALSE(client.Listening());

    holder.close();
    ASSERT_EQ(client.Listen(kStrip), BindResult::Bound);
    EXPECT_TRUE(client.Listening());
    client.StopListening();  // the scoreboard's cancel
    EXPECT_FALSE(client.Listening());
    EXPECT_TRUE(testing::UdpPortFree(holder.localPort()));
}

TEST_F(StripClientTest, TheLinkLogHasEachConnectionUpAndDownAndTheMessagesApplied) {
    QTemporaryDir dir;
    const QString file = dir.filePath("link.log");
    FakeScoringMachine machine;
    ASSERT_TRUE(machine.listening);
    DiscardCounter board;
    {
        LinkLog log(file.toStdString());
        ASSERT_TRUE(log.IsOpen());
        StripClient client(PartsFor(machine.Port(), &board, &log));
        ASSERT_EQ(client.Listen(kStrip), BindResult::Bound);

        // Two messages and a kind that is dropped: two applied.
        Announce(announcementPort_, "127.0.0.1");
        ASSERT_TRUE(WaitUntil([&] { return machine.Greeted(0); }));
        machine.clients[0]->write(QByteArray("\x03\x00\x01\xff\x00", 5));
        machine.clients[0]->write(QByteArray("\x04\x00\x02\x11\x00\x02\x00\xff\x00\x00", 10));
        ASSERT_TRUE(WaitUntil([&] { return log.AppliedCount() == 2; }));
        machine.clients[0]->write(QByteArray("\x09\x01", 2));
        ASSERT_TRUE(WaitUntil([&] { return board.discarded == 2; }));

        // Closed by the machine, then reset in the middle of a message, then by the owner.
        machine.clients[0]->disconnectFromHost();
        ASSERT_TRUE(WaitUntil([&] { return client.State() == ConnectionState::Closed; }));
        Announce(announcementPort_, "127.0.0.1");
        ASSERT_TRUE(WaitUntil([&] { return machine.Greeted(1); }));
        machine.clients[1]->write(QByteArray("\x03\x00", 2));
        machine.clients[1]->abort();
        ASSERT_TRUE(WaitUntil([&] { return client.State() == ConnectionState::Closed; }));
        Announce(announcementPort_, "127.0.0.1");
        ASSERT_TRUE(WaitUntil([&] { return machine.Greeted(2); }));
        ASSERT_TRUE(WaitUntil([&] { return client.State() == ConnectionState::Connected; }));
        client.Disconnect();
        client.Disconnect();  // a second time: nothing more to tell
    }
    bool timesInOrder = false;
    const std::vector<std::string> lines = LogLines(file, &timesInOrder);
    EXPECT_TRUE(timesInOrder);
    // The counts every two seconds may fall anywhere; the last line is the count at the close.
    std::vector<std::string> links;
    for (const std::string& line : lines) {
        if (line.rfind("applied", 0) != 0) links.push_back(line);
    }
    EXPECT_EQ(links,
              (std::vector<std::string>{"up 7", "down 7", "up 7", "down 7", "up 7", "down 7"}));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "applied 2");
}

// The black box keeps each connection's every byte as it arrived, between the connection's up
// and down, whether the machine closes it or the owner.
TEST_F(StripClientTest, TheRecorderKeepsEveryByteOfEachConnectionBetweenItsUpAndDown) {
    QTemporaryDir dir;
    FakeScoringMachine machine;
    ASSERT_TRUE(machine.listening);
    DiscardCounter board;
    const QByteArray first = QByteArray("\x03\x00\x01\xff\x00", 5) +
                             QByteArray("\x04\x00\x02\x11\x00\x02\x00\xff\x00\x00", 10) +
                             QByteArray("\x09\x01", 2);
    {
        StreamRecorder recorder({.folder = dir.path().toStdString()});
        StripClient client(PartsFor(machine.Port(), &board, nullptr, &recorder));
        ASSERT_EQ(client.Listen(kStrip), BindResult::Bound);
        Announce(announcementPort_, "127.0.0.1");
        ASSERT_TRUE(WaitUntil([&] { return machine.Greeted(0); }));
        machine.clients[0]->write(first.left(5));  // two reads
        ASSERT_TRUE(WaitUntil([&] { return board.touches == 1; }));
        machine.clients[0]->write(first.mid(5));
        ASSERT_TRUE(WaitUntil([&] { return board.discarded == 2; }));
        machine.clients[0]->disconnectFromHost();
        ASSERT_TRUE(WaitUntil([&] { return client.State() == ConnectionState::Closed; }));

        Announce(announcementPort_, "127.0.0.1");
        ASSERT_TRUE(WaitUntil([&] { return machine.Greeted(1); }));
        machine.clients[1]->write(QByteArray("\x03\x00\x01\xff\x00", 5));
        ASSERT_TRUE(WaitUntil([&] { return board.touches == 2; }));
        client.Disconnect();
    }
    // Each connection's records, the bytes of its reads taken together.
    std::vector<std::string> seen;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path().toStdString())) {
        RecordingReader reader(entry.path());
        ASSERT_TRUE(reader.IsRecording());
        ASSERT_TRUE(ParseRecordingFileName(entry.path().filename().string()));
        std::int64_t last = 0;
        while (auto record = reader.Next()) {
            EXPECT_GE(record->microseconds, last);
            last = record->microseconds;
            const std::string payload(record->payload.begin(), record->payload.end());
            switch (record->kind) {
                case RecordKind::Connected:
                    seen.push_back("up " + payload);
                    break;
                case RecordKind::Bytes:
                    if (seen.empty() || seen.back().rfind("bytes ", 0) != 0)
                        seen.push_back("bytes ");
                    seen.back() += payload;
                    break;
                case RecordKind::Closed:
                    seen.push_back("down");
                    break;
                case RecordKind::Lost:
                    seen.push_back("lost");
                    break;
            }
        }
    }
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "up 127.0.0.1", "bytes " + first.toStdString(), "down", "up 127.0.0.1",
                        std::string("bytes \x03\x00\x01\xff\x00", 11), "down"}));
}

// What the log's count was as each touch was applied.
class CountWatcher final : public BoutAppliers {
public:
    void OnTouch(const TouchMessage&) override { seen.push_back(log->AppliedCount()); }
    LinkLog* log = nullptr;
    std::vector<std::uint64_t> seen;
};

TEST_F(StripClientTest, TheLogCountsEachMessageAsItIsAppliedNotAfterTheDecode) {
    QTemporaryDir dir;
    LinkLog log(dir.filePath("link.log").toStdString());
    FakeScoringMachine machine;
    ASSERT_TRUE(machine.listening);
    CountWatcher board;
    board.log = &log;
    StripClient client(PartsFor(machine.Port(), &board, &log));
    ASSERT_EQ(client.Listen(kStrip), BindResult::Bound);
    Announce(announcementPort_, "127.0.0.1");
    ASSERT_TRUE(WaitUntil([&] { return machine.Greeted(0); }));
    // One write: most likely one decode of all three.
    QByteArray touches;
    for (int i = 0; i < 3; ++i) touches.append("\x03\x00\x01\xff\x00", 5);
    machine.clients[0]->write(touches);
    ASSERT_TRUE(WaitUntil([&] { return board.seen.size() == 3; }));
    EXPECT_EQ(board.seen, (std::vector<std::uint64_t>{0, 1, 2}));
    EXPECT_EQ(log.AppliedCount(), 3u);
}

TEST(LinkLogTest, CountsEveryFewSecondsWhileOpenAndAppends) {
    QTemporaryDir dir;
    const QString file = dir.filePath("link.log");
    {
        LinkLog log(file.toStdString(), std::chrono::milliseconds(10));
        log.Applied(3);
        // Written while the log is open, without a connection going up or down.
        ASSERT_TRUE(WaitUntil([&] {
            const auto lines = LogLines(file);
            return !lines.empty() && lines.back() == "applied 3";
        }));
    }
    {
        LinkLog again(file.toStdString());  // a second run goes on in the same file
        again.Up(12);
    }
    const std::vector<std::string> lines = LogLines(file);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 2], "up 12");
    EXPECT_EQ(lines.back(), "applied 0");

    LinkLog nowhere((dir.filePath("missing") + "/link.log").toStdString());
    EXPECT_FALSE(nowhere.IsOpen());
    nowhere.Up(1);  // tells nothing, and does not fail
}

// An announcement socket driven by the test: it hears an announcement or fails exactly when
// told, which fixes the order of an announcement and a close that loopback leaves open.
class ScriptedAnnouncementSocket final : public AnnouncementSocket {
public:
    void Close() override { bound = false; }
    BindResult Bind(std::uint16_t) override {
        bound = true;
        return BindResult::Bound;
    }
    bool IsBound() const override { return bound; }
    void Hear(const std::string& text) { RaiseDataArrival(text); }
    void Fail() { RaiseError(); }

    bool bound = false;
};

TEST_F(StripClientTest, AFailingAnnouncementSocketIsClosedAndPendingEventsRunOnce) {
    ScriptedAnnouncementSocket failing;
    StripClient client({.announcements = failing,
                        .connection = connection_,
                        .pump = pump_,
                        .appliers = nullptr,
                        .ports = PortsWith(4321)});
    ASSERT_EQ(client.Listen(kStrip), BindResult::Bound);
    failing.Fail();
    EXPECT_FALSE(client.Listening());  // deaf until the owner listens again
    EXPECT_EQ(pump_.runs, 1);
}

// A machine restarted between two turns of the event loop: its new announcement is seen
// before the old connection's close. The client tries the address heard at once, and a try
// that finds nobody tells the owner nothing.
TEST_F(StripClientTest, AnAnnouncementHeardBeforeTheCloseIsTriedOnceAtTheClose) {
    auto machine = std::make_unique<FakeScoringMachine>();
    ASSERT_TRUE(machine->listening);
    const std::uint16_t port = machine->Port();
    ScriptedAnnouncementSocket announcements;
    int closed = 0;
    int errors = 0;
    StripClient client({.announcements = announcements,
                        .connection = connection_,
                        .pump = pump_,
                        .appliers = nullptr,
                        .ports = PortsWith(port)},
                       {.Connected = {},
                        .DataArrival = {},
                        .Closed = [&] { ++closed; },
                        .Error = [&] { ++errors; },
                        .AnnouncementError = {}});
    ASSERT_EQ(client.Listen(kStrip), BindResult::Bound);
    announcements.Hear("127.0.0.1");
    ASSERT_TRUE(WaitUntil([&] { return machine->Greeted(0); }));

    announcements.Hear("127.0.0.1");  // ignored while up, and kept
    EXPECT_EQ(machine->clients.size(), 1U);
    machine->clients[0]->disconnectFromHost();
    ASSERT_TRUE(WaitUntil([&] { return machine->Greeted(1); }));  // no announcement since
    EXPECT_EQ(closed, 1);

    // Heard while up, then the machine is gone for good: one silent try, then waiting.
    announcements.Hear("127.0.0.1");
    machine.reset();
    ASSERT_TRUE(WaitUntil([&] { return closed == 2; }));
    ASSERT_TRUE(WaitUntil([&] { return client.State() == ConnectionState::Closed; }));
    EXPECT_EQ(errors, 0);

    // Without an announcement heard while up, a close waits for the next one.
    FakeScoringMachine again(port);
    ASSERT_TRUE(again.listening);
    announcements.Hear("127.0.0.1");
    ASSERT_TRUE(WaitUntil([&] { return again.Greeted(0); }));
    again.clients[0]->disconnectFromHost();
    ASSERT_TRUE(WaitUntil([&] { return closed == 3; }));
    EXPECT_EQ(client.State(), ConnectionState::Closed);  // no try was started
    EXPECT_EQ(errors, 0);
}

}  // namespace
}  // namespace vek
