// The two sockets of a strip link: the announcement listener and the bout-state connection.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "base/ByteSource.h"

namespace vek {

enum class BindResult : std::uint8_t {
    Bound,
    PortInUse,  // another program holds the port
    Failed,     // any other reason; the socket stays unbound
};

// The UDP socket on which a strip's scoring machine announces its address. Events come on
// the user-interface thread; nothing blocks.
class AnnouncementSocket {
public:
    struct Events {
        // The whole datagram, read as Windows-1252 text and given as UTF-8.
        std::function<void(const std::string& text)> DataArrival;
        std::function<void()> Error;
    };

    virtual ~AnnouncementSocket() = default;

    void SetEvents(Events events) { events_ = std::move(events); }

    // Stops listening; the remote port is kept.
    virtual void Close() = 0;
    // Closes, then listens on `localPort` of every local IPv4 address, without sharing the
    // port with another program.
    virtual BindResult Bind(std::uint16_t localPort) = 0;
    virtual bool IsBound() const = 0;

    // The bout-state port of the strip, kept here for the connection to take.
    void SetRemotePort(std::uint16_t port) { remotePort_ = port; }
    std::uint16_t RemotePort() const { return remotePort_; }

protected:
    void RaiseDataArrival(const std::string& text) {
        if (events_.DataArrival) events_.DataArrival(text);
    }
    void RaiseError() {
        if (events_.Error) events_.Error();
    }

private:
    Events events_;
    std::uint16_t remotePort_ = 0;
};

// The states of the bout-state connection that matter to the link; the numbers are those
// the programs always used.
enum class ConnectionState : std::uint8_t { Closed = 0, Connecting = 6, Connected = 7 };

// The TCP connection to the scoring machine. The bytes it has received are read through the
// ByteSource interface; no call waits for the network.
class BoutConnection : public ByteSource {
public:
    struct Events {
        std::function<void()> Connected;
        std::function<void()> DataArrival;
        // The remote side closed the connection (not raised by Close).
        std::function<void()> Closed;
        // A failed connection attempt or another socket failure.
        std::function<void()> Error;
    };

    void SetEvents(Events events) { events_ = std::move(events); }

    virtual ConnectionState State() const = 0;
    // Drops the connection and every byte not yet read; raises no event.
    virtual void Close() = 0;
    // Starts connecting; Connected or Error tells how it went.
    virtual void Connect(const std::string& host, std::uint16_t port) = 0;
    virtual void Send(std::span<const std::uint8_t> bytes) = 0;
    // Hands `sink` the bytes that arrived since the last call (or since the connection was
    // made), for a recording; they stay to be read. A connection that cannot tell hands none.
    virtual void PeekArrived(const std::function<void(std::span<const std::uint8_t>)>& sink) {
        (void)sink;
    }

protected:
    void RaiseConnected() {
        if (events_.Connected) events_.Connected();
    }
    void RaiseDataArrival() {
        if (events_.DataArrival) events_.DataArrival();
    }
    void RaiseClosed() {
        if (events_.Closed) events_.Closed();
    }
    void RaiseError() {
        if (events_.Error) events_.Error();
    }

private:
    Events events_;
};

}  // namespace vek
