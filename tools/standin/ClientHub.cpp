// The scoring-machine stand-in's bout-state server.
#include "tools/standin/ClientHub.h"

#include <sys/socket.h>
#include <QTcpSocket>

#include <algorithm>
#include <vector>

#include "link/WireMessages.h"

namespace vek {

ClientHub::ClientHub(QObject* parent) : QObject(parent) {
    connect(&server_, &QTcpServer::newConnection, this, &ClientHub::Accept);
}

bool ClientHub::Listen(const QHostAddress& host, std::uint16_t port) {
    return server_.listen(host, port);
}

bool ClientHub::ListenAlso(const QHostAddress& host, std::uint16_t port) {
    auto server = std::make_unique<QTcpServer>();
    connect(server.get(), &QTcpServer::newConnection, this, &ClientHub::Accept);
    if (!server->listen(host, port)) return false;
    moreServers_.push_back(std::move(server));
    return true;
}

std::vector<std::uint16_t> ClientHub::Ports() const {
    std::vector<std::uint16_t> ports{server_.serverPort()};
    for (const auto& more : moreServers_) ports.push_back(more->serverPort());
    return ports;
}

void ClientHub::Accept() {
    for (QTcpServer* server : Servers()) AcceptFrom(*server);
}

std::vector<QTcpServer*> ClientHub::Servers() {
    std::vector<QTcpServer*> servers{&server_};
    for (const auto& more : moreServers_) servers.push_back(more.get());
    return servers;
}

void ClientHub::AcceptFrom(QTcpServer& server) {
    while (QTcpSocket* socket = server.nextPendingConnection()) {
        const ClientId id = nextId_++;
        socket->setParent(this);
        // Messages are small and must not wait for more to fill a segment.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        clients_[id] = Client{socket, {}};
        connect(socket, &QTcpSocket::readyRead, this, [this, id] { Receive(id); });
        connect(socket, &QTcpSocket::disconnected, this, [this, id] { Drop(id); });
        connect(socket, &QTcpSocket::bytesWritten, this, &ClientHub::Written);
        const QString peer =
            socket->peerAddress().toString() + ":" + QString::number(socket->peerPort());
        emit ClientJoined(id, peer);
        // The greeting may have arrived with the connection.
        if (clients_.contains(id) && socket->bytesAvailable() > 0) Receive(id);
    }
}

void ClientHub::Receive(ClientId id) {
    const auto it = clients_.find(id);
    if (it == clients_.end()) return;
    Client& client = it->second;
    const QByteArray bytes = client.Socket->readAll();
    constexpr qsizetype kGreetingSize = static_cast<qsizetype>(kGreeting.size());
    if (client.FirstBytes.size() >= kGreetingSize) return;  // judged already: only listened to
    client.FirstBytes.append(bytes.left(kGreetingSize - client.FirstBytes.size()));
    if (client.FirstBytes.size() < kGreetingSize) return;
    const bool greeted = static_cast<std::uint8_t>(client.FirstBytes[0]) == kGreeting[0] &&
                         static_cast<std::uint8_t>(client.FirstBytes[1]) == kGreeting[1];
    if (greeted) {
        emit ClientGreeted(id);
    } else {
        emit ClientSentOther(id);
    }
}

void ClientHub::Drop(ClientId id) {
    const auto it = clients_.find(id);
    if (it == clients_.end()) return;
    it->second.Socket->deleteLater();
    clients_.erase(it);
    emit ClientLeft(id);
}

qint64 ClientHub::MostQueued() const {
    qint64 most = 0;
    for (const auto& [id, client] : clients_) most = std::max(most, client.Socket->bytesToWrite());
    return most;
}

void ClientHub::StopListening() {
    for (QTcpServer* server : Servers()) server->close();
}

void ClientHub::CloseAll() {
    std::vector<QTcpSocket*> sockets;
    for (const auto& [id, client] : clients_) sockets.push_back(client.Socket);
    // Each close may drop its client from the map (disconnected), so close from a copy.
    for (QTcpSocket* socket : sockets) socket->disconnectFromHost();
}

int ClientHub::ResetAll() {
    std::vector<ClientId> ids;
    for (const auto& [id, client] : clients_) ids.push_back(id);
    for (const ClientId id : ids) {
        const auto it = clients_.find(id);
        if (it == clients_.end()) continue;
        QTcpSocket* socket = it->second.Socket;
        socket->flush();  // what was written is on its way: the reset cuts it off after that
        // A close that lingers for no time at all resets the connection.
        const linger reset{1, 0};
        const auto descriptor = static_cast<int>(socket->socketDescriptor());
        if (descriptor >= 0) {
            ::setsockopt(descriptor, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        }
        socket->abort();
        Drop(id);
    }
    return static_cast<int>(ids.size());
}

void ClientHub::SendToAll(std::span<const std::uint8_t> bytes) {
    for (auto& [id, client] : clients_) {
        client.Socket->write(reinterpret_cast<const char*>(bytes.data()),
                             static_cast<qint64>(bytes.size()));
    }
}

void ClientHub::FlushAll() {
    for (auto& [id, client] : clients_) client.Socket->flush();
}

bool ClientHub::SendTo(ClientId id, std::span<const std::uint8_t> bytes) {
    const auto it = clients_.find(id);
    if (it == clients_.end()) return false;
    it->second.Socket->write(reinterpret_cast<const char*>(bytes.data()),
                             static_cast<qint64>(bytes.size()));
    return true;
}

}  // namespace vek
