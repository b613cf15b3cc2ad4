// The scoring-machine stand-in's bout-state server: every client that connects gets every message.
#pragma once

#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

class QTcpSocket;

namespace vek {

// Clients come and go; each is known by an id that is never reused. A client is expected to
// greet with FF 00 and then only listen; one that sends anything else is served all the same.
class ClientHub : public QObject {
    Q_OBJECT
public:
    using ClientId = std::uint64_t;

    explicit ClientHub(QObject* parent = nullptr);

    // Listens on `port` of `host` (port 0: any free port); false when it cannot.
    bool Listen(const QHostAddress& host, std::uint16_t port);
    // Listens on another port as well; its clients get the same messages.
    bool ListenAlso(const QHostAddress& host, std::uint16_t port);
    QString ErrorString() const { return server_.errorString(); }
    std::uint16_t Port() const { return server_.serverPort(); }
    // The port of `Listen`, then those of `ListenAlso` in turn.
    std::vector<std::uint16_t> Ports() const;
    int ClientCount() const { return static_cast<int>(clients_.size()); }
    // Clients that have joined since the hub was made.
    std::uint64_t ClientsJoined() const { return nextId_ - 1; }
    // The most bytes any one client has still to be sent: what a sender that keeps pace with
    // the slowest reader waits on (see `Written`).
    qint64 MostQueued() const;

    // Stops taking new clients; those connected stay.
    void StopListening();
    // Closes every client's connection the way a stopped program's do: what was sent still
    // goes, then the connection ends.
    void CloseAll();
    // Resets every client's connection at once (TCP RST): what was still to be sent is lost,
    // as when the scoring machine's computer drops off the network mid-message. Returns how
    // many were reset.
    int ResetAll();

    void SendToAll(std::span<const std::uint8_t> bytes);
    // Hands what waits for every client to the system now rather than when the event loop next
    // runs, so that the time a message left is known (a benchmark's touches).
    void FlushAll();
    // False when the client has left.
    bool SendTo(ClientId id, std::span<const std::uint8_t> bytes);

signals:
    void ClientJoined(vek::ClientHub::ClientId id, QString peer);
    void ClientGreeted(vek::ClientHub::ClientId id);
    // The first bytes of the client were not the greeting.
    void ClientSentOther(vek::ClientHub::ClientId id);
    void ClientLeft(vek::ClientHub::ClientId id);
    // Some of a client's queued bytes went out.
    void Written();

private:
    struct Client {
        QTcpSocket* Socket = nullptr;
        QByteArray FirstBytes;  // until the greeting can be judged
    };

    void Accept();
    void AcceptFrom(QTcpServer& server);
    std::vector<QTcpServer*> Servers();
    void Receive(ClientId id);
    void Drop(ClientId id);

    QTcpServer server_;
    std::vector<std::unique_ptr<QTcpServer>> moreServers_;
    std::map<ClientId, Client> clients_;
    ClientId nextId_ = 1;
};

}  // namespace vek
