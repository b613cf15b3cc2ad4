// The strip link's sockets over Qt Network: events come from the Qt event loop.
#pragma once

#include <QTcpSocket>
#include <QUdpSocket>

#include "link/StripSockets.h"

namespace vek {

// Whether the announcement port may be shared with another program on the same computer.
// The programs never share it (a second one choosing the strip is refused and moves on); the
// tools that only listen in share it, so they can run beside a program on the same strip.
enum class PortSharing : std::uint8_t { Exclusive, Shared };

class QtAnnouncementSocket final : public AnnouncementSocket {
public:
    explicit QtAnnouncementSocket(PortSharing sharing = PortSharing::Exclusive);

    void Close() override;
    BindResult Bind(std::uint16_t localPort) override;
    bool IsBound() const override { return socket_.state() == QAbstractSocket::BoundState; }
    // The system's words for the last failure, for a tool to print.
    QString ErrorString() const { return socket_.errorString(); }

private:
    void ReadDatagrams();

    PortSharing sharing_;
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
