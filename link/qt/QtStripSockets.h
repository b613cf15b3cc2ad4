// The strip link's sockets over Qt Network: events come from the Qt event loop.
#pragma once

#include <QLockFile>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>
#include <memory>

#include "link/StripSockets.h"

namespace vek {

// Who may listen on a strip's announcement port beside this socket on the same computer.
// Every socket binds the port shared, so the hub and the tools that only listen in hear a strip
// beside the program that shows it. A program (Exclusive) also claims the strip among the
// programs: a second program choosing a strip another one shows is refused, as if the port
// were in use, and moves on. A foreign program holding the port for itself refuses everyone.
enum class PortSharing : std::uint8_t { Exclusive, Shared };

class QtAnnouncementSocket final : public AnnouncementSocket {
public:
    // Datagrams read before the other events waiting get their turn.
    static constexpr int kDatagramsPerTurn = 32;

    // claimFolder: where the programs' claims on strips are kept; empty for the user's runtime
    // folder (tests give their own).
    explicit QtAnnouncementSocket(PortSharing sharing = PortSharing::Exclusive,
                                  QString claimFolder = {});
    ~QtAnnouncementSocket() override;

    void Close() override;
    BindResult Bind(std::uint16_t localPort) override;
    bool IsBound() const override { return socket_.state() == QAbstractSocket::BoundState; }
    // The system's words for the last failure, for a tool to print.
    QString ErrorString() const { return error_; }

private:
    void ReadDatagrams();
    // Claims the strip of this port among the programs; false when another program holds it.
    // A folder where no claim can be written claims nothing and binds the port for itself.
    enum class Claim : std::uint8_t { Held, Refused, Unavailable };
    Claim ClaimPort(std::uint16_t localPort);

    PortSharing sharing_;
    QString claimFolder_;
    bool runtimeFolderAsked_ = false;
    std::unique_ptr<QLockFile> claim_;
    QUdpSocket socket_;
    QString error_;
};

// How soon a connection whose scoring machine no longer answers (a pulled cable, a switch
// without power, a frozen computer) is found dead. The clients only receive, so without this
// the system never notices, or only after two hours. After `idleSeconds` without a byte the
// system asks the other side, again every `intervalSeconds`, and gives the connection up after
// `probes` unanswered questions: about 11 s. A machine that is alive but quiet (its clock
// stopped) answers in its kernel and is never cut.
struct KeepAlive {
    int idleSeconds = 5;
    int intervalSeconds = 2;
    int probes = 3;
    int DeadAfterMs() const { return 1000 * (idleSeconds + intervalSeconds * probes); }
};

// Turns keepalive on for a connected TCP socket with these times; false when the system did not
// take every one of them (the system's own times then stand for the rest).
bool SetKeepAlive(qintptr socketDescriptor, const KeepAlive& times);

class QtBoutConnection final : public BoutConnection {
public:
    // A connection still being made after `connectTimeoutMs` (a name that takes long to look
    // up, an address that never answers) is given up as failed: while it is being made the
    // strip's announcements are not heard, so it must not last the system's two minutes.
    static constexpr int kConnectTimeoutMs = 3000;
    explicit QtBoutConnection(int connectTimeoutMs = kConnectTimeoutMs, KeepAlive keepAlive = {});
    // Closes without an event: whoever listens may already be gone.
    ~QtBoutConnection() override;

    ConnectionState State() const override;
    void Close() override;
    void Connect(const std::string& host, std::uint16_t port) override;
    void Send(std::span<const std::uint8_t> bytes) override;
    void PeekArrived(const std::function<void(std::span<const std::uint8_t>)>& sink) override;

    std::size_t BytesWaiting() const override;
    std::optional<std::uint8_t> PeekByte() const override;
    std::size_t PeekAt(std::size_t offset, std::span<std::uint8_t> out) const override;
    std::size_t Read(std::span<std::uint8_t> out) override;
    std::size_t DiscardAll() override;

private:
    void GiveUpConnecting();
    void OnConnected();
    void OnError(QAbstractSocket::SocketError error);

    KeepAlive keepAlive_;
    // Connected and not yet closed: a failure now is the link lost, told as a close.
    bool up_ = false;
    // Bytes of this connection read (or dropped) and handed to PeekArrived's sink so far.
    qint64 consumed_ = 0;
    qint64 peeked_ = 0;
    // Made before the socket and gone after it: the socket tells of its state as it closes.
    QTimer connectTimer_;
    mutable QTcpSocket socket_;  // peek() consumes nothing but is not const
};

}  // namespace vek
