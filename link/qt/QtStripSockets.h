// The strip link's sockets over Qt Network: events come from the Qt event loop.
#pragma once

#include <QTcpSocket>
#include <QUdpSocket>

#include "link/StripSockets.h"

namespace vek {

class QtAnnouncementSocket final : public AnnouncementSocket {
public:
    QtAnnouncementSocket();

    void Close() override;
    BindResult Bind(std::uint16_t localPort) override;
    bool IsBound() const override { return socket_.state() == QAbstractSocket::BoundState; }

private:
    void ReadDatagrams();

    QUdpSocket socket_;
};

class QtBoutConnection final : public BoutConnection {
public:
    QtBoutConnection();

    ConnectionState State() const override;
    void Close() override;
    void Connect(const std::string& host, std::uint16_t port) override;
    void Send(std::span<const std::uint8_t> bytes) override;

    std::size_t BytesWaiting() const override;
    std::optional<std::uint8_t> PeekByte() const override;
    std::size_t Read(std::span<std::uint8_t> out) override;
    std::size_t DiscardAll() override;

private:
    mutable QTcpSocket socket_;  // peek() consumes nothing but is not const
};

}  // namespace vek
