// The strip link's Qt sockets on loopback: the port held by another socket, datagrams as text,
// connecting, greeting, reading what arrived, and the ends of a connection.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QUdpSocket>
#include <memory>

#include "link/qt/QtStripSockets.h"
#include "tests/support/FreePorts.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/WaitUntil.h"

namespace vek {
namespace {

using testing::FreeUdpPort;
using testing::WaitUntil;

class QtStripSocketsTest : public ::testing::Test {
protected:
    void SetUp() override { TestApp(); }
    QTemporaryDir claims_;  // where the programs' claims on strips are kept
};

TEST_F(QtStripSocketsTest, BindTellsAPortInUseFromOtherFailures) {
    QUdpSocket holder;  // a foreign program holding the port for itself
    ASSERT_TRUE(holder.bind(QHostAddress::AnyIPv4, 0, QAbstractSocket::DontShareAddress));
    const std::uint16_t port = holder.localPort();

    QtAnnouncementSocket socket(PortSharing::Exclusive, claims_.path());
    socket.SetRemotePort(4321);
    int errors = 0;
    socket.SetEvents({.DataArrival = {}, .Error = [&] { ++errors; }});
    EXPECT_EQ(socket.Bind(port), BindResult::PortInUse);
    EXPECT_FALSE(socket.IsBound());
    EXPECT_FALSE(socket.ErrorString().isEmpty());
    QtAnnouncementSocket tool(PortSharing::Shared);
    EXPECT_EQ(tool.Bind(port), BindResult::PortInUse);

    holder.close();
    EXPECT_EQ(socket.Bind(port), BindResult::Bound);
    EXPECT_TRUE(socket.IsBound());

    // A second program on the same strip is refused and told why; the first keeps it.
    QtAnnouncementSocket second(PortSharing::Exclusive, claims_.path());
    EXPECT_EQ(second.Bind(port), BindResult::PortInUse);
    EXPECT_FALSE(second.ErrorString().isEmpty());
    EXPECT_TRUE(socket.IsBound());

    socket.Close();
    EXPECT_FALSE(socket.IsBound());
    EXPECT_EQ(socket.RemotePort(), 4321);  // kept through close and bind
    EXPECT_EQ(second.Bind(port), BindResult::Bound);
    EXPECT_EQ(errors, 0);  // a refused bind is the caller's news, not an error event

    // Choosing another strip lets go of the first: a program may take it at once.
    const std::uint16_t other = FreeUdpPort();
    ASSERT_EQ(second.Bind(other), BindResult::Bound);
    EXPECT_EQ(socket.Bind(port), BindResult::Bound);
}

TEST_F(QtStripSocketsTest, ListenersShareAStripWithTheProgramThatShowsIt) {
    const std::uint16_t port = FreeUdpPort();
    ASSERT_NE(port, 0);
    std::vector<std::string> heard[3];
    QtAnnouncementSocket program(PortSharing::Exclusive, claims_.path());
    QtAnnouncementSocket hub(PortSharing::Shared);
    QtAnnouncementSocket tool(PortSharing::Shared);
    QtAnnouncementSocket* sockets[] = {&hub, &program, &tool};  // in any order of binding
    for (int i = 0; i < 3; ++i) {
        sockets[i]->SetEvents(
            {.DataArrival = [&heard, i](const std::string& text) { heard[i].push_back(text); },
             .Error = {}});
        ASSERT_EQ(sockets[i]->Bind(port), BindResult::Bound) << i;
    }

    // A broadcast reaches every listener on the port.
    QUdpSocket sender;
    sender.writeDatagram(QByteArray("10.0.0.7"), QHostAddress("127.255.255.255"), port);
    ASSERT_TRUE(
        WaitUntil([&] { return !heard[0].empty() && !heard[1].empty() && !heard[2].empty(); }));
    for (const auto& texts : heard) EXPECT_EQ(texts, std::vector<std::string>{"10.0.0.7"});
}

TEST_F(QtStripSocketsTest, AClaimLeftByAProgramThatDiedIsTakenOver) {
    const std::uint16_t port = FreeUdpPort();
    ASSERT_NE(port, 0);
    // The claim a program leaves when it is killed: its own, with the process gone.
    QByteArray claim;
    {
        QtAnnouncementSocket killed(PortSharing::Exclusive, claims_.path());
        ASSERT_EQ(killed.Bind(port), BindResult::Bound);
        QFile file(QDir(claims_.path()).filePath(QString("vek-strip-port-%1.lock").arg(port)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        claim = file.readAll();
    }
    QProcess ended;
    ended.start("/bin/sh", {"-c", "read line"});
    ASSERT_TRUE(ended.waitForStarted(5000));
    const qint64 pid = ended.processId();
    ended.closeWriteChannel();
    ASSERT_TRUE(ended.waitForFinished(5000));
    claim = QByteArray::number(pid) + claim.mid(claim.indexOf('\n'));
    QFile left(QDir(claims_.path()).filePath(QString("vek-strip-port-%1.lock").arg(port)));
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.write(claim);
    left.close();

    QtAnnouncementSocket program(PortSharing::Exclusive, claims_.path());
    EXPECT_EQ(program.Bind(port), BindResult::Bound);
}

TEST_F(QtStripSocketsTest, APrivilegedPortIsAnotherFailure) {
    QtAnnouncementSocket privileged;
    const BindResult low = privileged.Bind(1);
    if (low == BindResult::Bound) GTEST_SKIP() << "this user may bind port 1";
    EXPECT_EQ(low, BindResult::Failed);
    EXPECT_FALSE(privileged.IsBound());
}

TEST_F(QtStripSocketsTest, EachDatagramArrivesWholeAsText) {
    const std::uint16_t port = FreeUdpPort();
    ASSERT_NE(port, 0);
    QtAnnouncementSocket socket;
    std::vector<std::string> texts;
    socket.SetEvents(
        {.DataArrival = [&](const std::string& text) { texts.push_back(text); }, .Error = {}});
    ASSERT_EQ(socket.Bind(port), BindResult::Bound);

    QUdpSocket sender;
    for (const QByteArray& datagram :
         {QByteArray("127.0.0.1"), QByteArray("caf\xE9 1.2"), QByteArray("10.0.0.12")}) {
        sender.writeDatagram(datagram, QHostAddress::LocalHost, port);
    }
    ASSERT_TRUE(WaitUntil([&] { return texts.size() == 3; }));
    EXPECT_EQ(texts, (std::vector<std::string>{"127.0.0.1", "caf\xC3\xA9 1.2", "10.0.0.12"}));

    // Closed, it hears nothing more. A second socket hears a datagram sent after the one to
    // the closed port, through the same event loop: by then the first would have been heard.
    QtAnnouncementSocket witness;
    std::vector<std::string> witnessed;
    witness.SetEvents(
        {.DataArrival = [&](const std::string& text) { witnessed.push_back(text); }, .Error = {}});
    const std::uint16_t witnessPort = FreeUdpPort();
    ASSERT_EQ(witness.Bind(witnessPort), BindResult::Bound);
    socket.Close();
    sender.writeDatagram(QByteArray("127.0.0.2"), QHostAddress::LocalHost, port);
    sender.writeDatagram(QByteArray("127.0.0.3"), QHostAddress::LocalHost, witnessPort);
    ASSERT_TRUE(WaitUntil([&] { return !witnessed.empty(); }));
    EXPECT_EQ(texts.size(), 3u);
}

TEST_F(QtStripSocketsTest, AFloodOfDatagramsIsReadABatchAtATimeAndTheSocketHearsOn) {
    const std::uint16_t port = FreeUdpPort();
    ASSERT_NE(port, 0);
    QtAnnouncementSocket socket;
    std::vector<std::string> heard;
    socket.SetEvents(
        {.DataArrival = [&](const std::string& text) { heard.push_back(text); }, .Error = {}});
    ASSERT_EQ(socket.Bind(port), BindResult::Bound);

    QUdpSocket sender;
    constexpr int kFlood = 3 * QtAnnouncementSocket::kDatagramsPerTurn + 5;
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        heard.clear();
        // On loopback every datagram waits at the socket once sent.
        for (int i = 0; i < kFlood; ++i) {
            sender.writeDatagram(QByteArray("x"), QHostAddress::LocalHost, port);
        }
        // Other events get their turn between batches: one posted now runs before the last.
        std::size_t heardWhenOtherEventRan = 0;
        ASSERT_TRUE(WaitUntil([&] { return !heard.empty(); }));
        QTimer::singleShot(0, [&] { heardWhenOtherEventRan = heard.size(); });
        ASSERT_TRUE(WaitUntil([&] { return heard.size() == kFlood; }));
        EXPECT_GT(heardWhenOtherEventRan, 0u);
        EXPECT_LT(heardWhenOtherEventRan, static_cast<std::size_t>(kFlood));

        // After the flood, a single announcement is still heard.
        sender.writeDatagram(QByteArray("10.0.0.9"), QHostAddress::LocalHost, port);
        ASSERT_TRUE(WaitUntil([&] { return heard.size() == kFlood + 1; }));
        EXPECT_EQ(heard.back(), "10.0.0.9");
    }
}

// A server of one client that keeps what the client sends.
struct OneClientServer {
    QTcpServer server;
    QTcpSocket* client = nullptr;
    QByteArray received;

    OneClientServer() {
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            client = server.nextPendingConnection();
            QObject::connect(client, &QTcpSocket::readyRead,
                             [this] { received += client->readAll(); });
        });
    }
};

struct ConnectionLog {
    int connected = 0;
    int arrivals = 0;
    int closed = 0;
    int errors = 0;
    BoutConnection::Events Events() {
        return {.Connected = [this] { ++connected; },
                .DataArrival = [this] { ++arrivals; },
                .Closed = [this] { ++closed; },
                .Error = [this] { ++errors; }};
    }
};

TEST_F(QtStripSocketsTest, ConnectsGreetsAndReadsWhatArrived) {
    OneClientServer server;
    ASSERT_TRUE(server.server.isListening());
    QtBoutConnection connection;
    ConnectionLog log;
    connection.SetEvents(log.Events());
    EXPECT_EQ(connection.State(), ConnectionState::Closed);

    connection.Connect("127.0.0.1", server.server.serverPort());
    EXPECT_EQ(connection.State(), ConnectionState::Connecting);
    ASSERT_TRUE(WaitUntil([&] { return log.connected == 1 && server.client != nullptr; }));
    EXPECT_EQ(connection.State(), ConnectionState::Connected);

    const std::uint8_t greeting[] = {0xFF, 0x00};
    connection.Send(greeting);
    ASSERT_TRUE(WaitUntil([&] { return server.received.size() == 2; }));
    EXPECT_EQ(server.received, QByteArray("\xFF\x00", 2));

    server.client->write(QByteArray("\x03\x00\x09\x01\x00\x10\x00\x00\x00\x2A\x7F", 11));
    ASSERT_TRUE(WaitUntil([&] { return connection.BytesWaiting() == 11; }));
    EXPECT_GE(log.arrivals, 1);
    EXPECT_EQ(connection.PeekByte(), 3);
    EXPECT_EQ(connection.PeekByte(), 3);  // peeking consumes nothing
    EXPECT_EQ(connection.PeekInt32At(5), 16);
    std::uint8_t tail[4] = {};
    EXPECT_EQ(connection.PeekAt(9, tail), 2u);  // only what has arrived
    EXPECT_EQ(tail[1], 0x7F);
    EXPECT_EQ(connection.PeekAt(11, tail), 0u);
    EXPECT_EQ(connection.BytesWaiting(), 11u);
    std::uint8_t header[5] = {};
    EXPECT_EQ(connection.Read(header), 5u);
    EXPECT_EQ(header[2], 0x09);
    EXPECT_EQ(connection.ReadInt32(), 16);
    EXPECT_EQ(connection.DiscardAll(), 2u);
    EXPECT_EQ(connection.BytesWaiting(), 0u);
    EXPECT_EQ(connection.PeekByte(), std::nullopt);
    std::uint8_t none[4] = {};
    EXPECT_EQ(connection.Read(none), 0u);  // nothing waits, nothing blocks
    EXPECT_EQ(log.closed, 0);
    EXPECT_EQ(log.errors, 0);
}

// Destroyed while up, a connection tells nothing: whoever listened may be gone before it.
TEST_F(QtStripSocketsTest, AConnectionDestroyedWhileUpTellsNothing) {
    OneClientServer server;
    ASSERT_TRUE(server.server.isListening());
    ConnectionLog log;
    {
        QtBoutConnection connection;
        connection.SetEvents(log.Events());
        connection.Connect("127.0.0.1", server.server.serverPort());
        ASSERT_TRUE(WaitUntil([&] { return log.connected == 1 && server.client != nullptr; }));
    }
    EXPECT_EQ(log.closed, 0);
    EXPECT_EQ(log.errors, 0);
}

TEST_F(QtStripSocketsTest, TheRemoteCloseIsReportedAndAnOwnCloseIsNot) {
    OneClientServer server;
    QtBoutConnection connection;
    ConnectionLog log;
    connection.SetEvents(log.Events());
    connection.Connect("127.0.0.1", server.server.serverPort());
    ASSERT_TRUE(WaitUntil([&] { return log.connected == 1 && server.client != nullptr; }));

    server.client->disconnectFromHost();
    ASSERT_TRUE(WaitUntil([&] { return log.closed == 1; }));
    EXPECT_EQ(log.errors, 0);  // the remote close is a close, not an error
    connection.Close();
    EXPECT_EQ(connection.State(), ConnectionState::Closed);

    // Connected again, then closed from this side: no event.
    server.client = nullptr;
    connection.Connect("127.0.0.1", server.server.serverPort());
    ASSERT_TRUE(WaitUntil([&] { return log.connected == 2 && server.client != nullptr; }));
    connection.Close();
    EXPECT_EQ(connection.State(), ConnectionState::Closed);
    ASSERT_TRUE(
        WaitUntil([&] { return server.client->state() != QAbstractSocket::ConnectedState; }));
    // Connected once more: an event the close had left behind would have come before.
    server.client = nullptr;
    connection.Connect("127.0.0.1", server.server.serverPort());
    ASSERT_TRUE(WaitUntil([&] { return log.connected == 3 && server.client != nullptr; }));
    EXPECT_EQ(log.closed, 1);
    EXPECT_EQ(log.errors, 0);
}

TEST_F(QtStripSocketsTest, ARefusedConnectionIsAnErrorAndLeavesTheSocketClosed) {
    std::uint16_t port = 0;
    {
        QTcpServer gone;  // a port that was just free: nobody listens there now
        ASSERT_TRUE(gone.listen(QHostAddress::LocalHost, 0));
        port = gone.serverPort();
    }
    QtBoutConnection connection;
    ConnectionLog log;
    connection.SetEvents(log.Events());
    connection.Connect("127.0.0.1", port);
    ASSERT_TRUE(WaitUntil([&] { return log.errors == 1; }));
    EXPECT_EQ(connection.State(), ConnectionState::Closed);
    EXPECT_EQ(log.connected, 0);
    EXPECT_EQ(log.closed, 0);
}

// A listener that never takes a connection, with its queue full: a further attempt to
// connect gets no answer at all, as from an address nobody answers for.
class SilentListener {
public:
    SilentListener() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(listener_, 0) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            return;
        }
        port_ = ntohs(address.sin_port);
        // Fill the queue: connections the listener never accepts.
        for (auto& filler : fillers_) {
            filler.connectToHost(QHostAddress::LocalHost, port_);
            filler.waitForConnected(1000);
        }
    }
    ~SilentListener() { ::close(listener_); }
    std::uint16_t Port() const { return port_; }

private:
    int listener_ = -1;
    std::uint16_t port_ = 0;
    QTcpSocket fillers_[2];
};

TEST_F(QtStripSocketsTest, AConnectionNobodyAnswersIsGivenUpAsAFailedOne) {
    SilentListener silent;
    ASSERT_NE(silent.Port(), 0);
    QtBoutConnection connection(200);
    ConnectionLog log;
    connection.SetEvents(log.Events());
    connection.Connect("127.0.0.1", silent.Port());
    EXPECT_EQ(connection.State(), ConnectionState::Connecting);
    ASSERT_TRUE(WaitUntil([&] { return log.errors == 1; }));
    EXPECT_EQ(connection.State(), ConnectionState::Closed);
    EXPECT_EQ(log.connected, 0);

    // The next announcement connects again.
    OneClientServer server;
    connection.Connect("127.0.0.1", server.server.serverPort());
    ASSERT_TRUE(WaitUntil([&] { return log.connected == 1; }));
    EXPECT_EQ(connection.State(), ConnectionState::Connected);
}

}  // namespace
}  // namespace vek
