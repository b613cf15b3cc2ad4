// What one client of the web view may cost the hub. Qt's servers read the requests and the
// pages' frames and answer them; a guard on every connection watches its socket around them:
// the connections are counted per address and in total, a request must be complete within a
// size and a time, a page may send only small frames and must mask them, and a client that
// leaves too much output unread is closed.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QWebSocket>
#include <cstdint>
#include <memory>

#include "base/Scheduler.h"

class QTcpSocket;

namespace vek {

struct WebLimits {
    int maxConnections = 512;
    int maxConnectionsPerAddress = 64;
    // The request line and the headers; the pages ask for nothing with a body.
    int maxHeaderBytes = 8 * 1024;
    // From the connection, or from the answer before, to the end of the next request.
    int requestMs = 10000;
    // Answers, pongs and frames the client has not taken yet.
    qint64 maxUnsentBytes = 1024 * 1024;
    // A page's WebSocket frame or message; the hub reads nothing a page sends.
    int maxPageMessageBytes = 4 * 1024;
};

// The connections the web view may keep with `openFiles` as the process's limit of open files,
// of which the rest of the hub (its strips, broker clients and recordings) uses `otherFiles`.
int ConnectionsWithin(std::uint64_t openFiles, std::uint64_t otherFiles);

struct WebConnections;

// The guard of one connection, made with it by the server and gone with its socket.
class ConnectionGuard final : public QObject {
public:
    ConnectionGuard(QTcpSocket& socket, std::shared_ptr<WebConnections> connections);
    ~ConnectionGuard() override;

    // The request being read went past a bound and has been answered as such: nothing more is.
    bool Refused() const { return phase_ == Phase::Refused; }
    // A request has been answered: the next one's time starts. A client that leaves too much
    // output unread is closed.
    void Answered();
    // The request opens a page's WebSocket, which Qt's WebSocket server takes over next.
    void Upgrading();
    // `page` is the WebSocket made from this connection; false when the client sent frames
    // before the answer to its request, and is to be closed.
    bool Upgraded(QWebSocket& page);

    bool IsPeer(const QString& address, quint16 port) const {
        return port_ == port && address_ == address;
    }
    // Since when the connection waits for a request of which nothing arrived yet; -1 while a
    // request is on its way, or for a page's WebSocket.
    std::int64_t IdleSinceMs() const {
        return phase_ == Phase::Request && head_.isEmpty() ? idleSinceMs_ : -1;
    }
    // Closes the connection at once.
    void Close();

private:
    enum class Phase { Request, Handshake, WebSocket, Refused };

    // Where a client's frame stands: the header bytes so far, then the payload to pass over.
    struct FrameScan {
        unsigned char header[14] = {};
        int have = 0;
        int need = 2;
        std::uint64_t payloadLeft = 0;
        // Takes the next bytes of the stream; false at a frame without a mask.
        bool Take(const char* data, qint64 size);
    };

    void Watch();
    void Release();
    void BeforeRead();
    void AfterRead();
    void ScanRequest();
    bool HandshakeAlone();
    void Refuse(const char* status);
    void ArmDeadline();

    QTcpSocket& socket_;
    std::shared_ptr<WebConnections> connections_;
    QString address_;  // the peer's
    quint16 port_ = 0;
    Phase phase_ = Phase::Request;
    bool counted_ = true;  // among the open connections
    Scheduler::Token deadline_ = 0;
    std::int64_t idleSinceMs_ = 0;
    QByteArray head_;         // the request so far, up to the end of its headers
    qsizetype headEnd_ = -1;  // past the blank line that ends the headers, once found
    QPointer<QWebSocket> page_;
    qint64 seen_ = 0;  // bytes waiting in the socket that the frame scan has taken already
    FrameScan frames_;
};

// A TCP server that counts its connections and puts a guard on each. With every connection
// taken, a new one takes the place of the one that has waited longest without asking anything.
// Every connection sends
// each write at once: with the system's default, a touch's frame would wait until the page
// acknowledged the frame before it, up to 40 ms while the page's system holds that back.
class GuardedTcpServer final : public QTcpServer {
public:
    GuardedTcpServer(Scheduler& clock, const WebLimits& limits, QObject* parent = nullptr);
    ~GuardedTcpServer() override;

    ConnectionGuard* GuardOf(const QTcpSocket* socket) const;
    // The guard of the connection from this peer.
    ConnectionGuard* GuardOfPeer(const QString& address, quint16 port) const;
    int Connections() const;

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    bool MakeRoom();

    std::shared_ptr<WebConnections> connections_;
    Scheduler::Token resume_ = 0;
};

}  // namespace vek
