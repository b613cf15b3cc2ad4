// A client of the hub's web view on a plain socket, for what no browser sends: requests that
// never end, bodies, floods and frames of any shape. Nothing it sends waits in a buffer of its
// own, so the test process's memory is the hub's and the kernel's.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "tests/support/WaitUntil.h"

namespace vek::testing {

// One WebSocket frame as a client sends it: masked unless told otherwise, the payload's
// length as the frame says (which may be more than it carries).
inline std::string WsFrame(int opcode, std::string_view payload, bool final = true,
                           bool masked = true, std::uint64_t announced = UINT64_MAX) {
    const std::uint64_t length = announced == UINT64_MAX ? payload.size() : announced;
    std::string frame;
    frame += static_cast<char>((final ? 0x80 : 0) | opcode);
    const char mask = masked ? static_cast<char>(0x80) : 0;
    if (length < 126) {
        frame += static_cast<char>(mask | static_cast<char>(length));
    } else if (length < 65536) {
        frame += static_cast<char>(mask | 126);
        for (int shift = 8; shift >= 0; shift -= 8) frame += static_cast<char>(length >> shift);
    } else {
        frame += static_cast<char>(mask | 127);
        for (int shift = 56; shift >= 0; shift -= 8) frame += static_cast<char>(length >> shift);
    }
    const char key[4] = {0x12, 0x34, 0x56, 0x78};
    if (masked) frame.append(key, 4);
    for (std::size_t i = 0; i < payload.size(); ++i)
        frame += masked ? static_cast<char>(payload[i] ^ key[i % 4]) : payload[i];
    return frame;
}

class RawClient {
public:
    // Connects from `from` (any address of the loopback network); a small `receiveBuffer`
    // makes a client that does not read fill up soon.
    RawClient(std::uint16_t port, const char* from = "127.0.0.1", int receiveBuffer = 0) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (receiveBuffer > 0)
            ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        ::inet_pton(AF_INET, from, &local.sin_addr);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local);
        sockaddr_in server{};
        server.sin_family = AF_INET;
        server.sin_port = htons(port);
        ::inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&server), sizeof server) == 0;
        ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
    }
    ~RawClient() { ::close(fd_); }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    // Sends `bytes` over and over until `total` bytes are sent or the hub closed the
    // connection, the event loop running whenever the socket is full (`each` then, too).
    // Returns the bytes sent.
    std::uint64_t SendRepeated(
        std::string_view bytes, std::uint64_t total, const std::function<void()>& each = [] {},
        int ms = 20000) {
        std::uint64_t sent = 0;
        std::size_t at = 0;
        WaitUntil(
            [&] {
                each();
                while (sent < total && !closed_) {
                    const ssize_t n =
                        ::send(fd_, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
                    if (n < 0) {
                        if (errno != EAGAIN && errno != EWOULDBLOCK) closed_ = true;
                        return closed_;
                    }
                    sent += static_cast<std::uint64_t>(n);
                    at = (at + static_cast<std::size_t>(n)) % bytes.size();
                }
                return true;
            },
            ms);
        return sent;
    }
    bool Send(std::string_view bytes) { return SendRepeated(bytes, bytes.size()) == bytes.size(); }

    // Takes what arrived, without waiting.
    void Read() {
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n > 0) {
                received_.append(buffer, static_cast<std::size_t>(n));
                continue;
            }
            if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) closed_ = true;
            return;
        }
    }
    // Waits until the hub closed the connection (what it sent before is kept).
    bool WaitClosed(int ms = 5000) {
        return WaitUntil(
            [&] {
                Read();
                return closed_;
            },
            ms);
    }
    // Waits until `text` arrived.
    bool WaitFor(std::string_view text, int ms = 5000) {
        return WaitUntil(
                   [&] {
                       Read();
                       return received_.find(text) != std::string::npos || closed_;
                   },
                   ms) &&
               received_.find(text) != std::string::npos;
    }
    // Waits for one whole answer (status line, headers and the body its length says).
    bool WaitAnswer(int ms = 5000) {
        return WaitUntil(
                   [&] {
                       Read();
                       const auto end = received_.find("\r\n\r\n");
                       if (end == std::string::npos) return closed_;
                       const auto at = received_.find("Content-Length: ");
                       const std::size_t length = at == std::string::npos || at > end
                                                      ? 0
                                                      : std::stoul(received_.substr(at + 16));
                       return received_.size() >= end + 4 + length || closed_;
                   },
                   ms) &&
               received_.find("\r\n\r\n") != std::string::npos;
    }
    // A GET and its whole answer on a connection of its own, from another address than the
    // probes'.
    static std::string Get(std::uint16_t port, const std::string& path,
                           const char* from = "127.0.0.2") {
        RawClient client(port, from);
        client.Send("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        client.WaitAnswer();
        return client.received_;
    }
    // Asks for the WebSocket at `path`, with `headers` besides the upgrade's own.
    bool Upgrade(const std::string& path, const std::string& headers = "") {
        Send("GET " + path +
             " HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
             "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n" +
             headers + "\r\n");
        return WaitFor("\r\n\r\n") && received_.rfind("HTTP/1.1 101", 0) == 0;
    }

    bool Connected() const { return connected_; }
    bool Closed() const { return closed_; }
    const std::string& Received() const { return received_; }

private:
    int fd_ = -1;
    bool connected_ = false;
    bool closed_ = false;
    std::string received_;
};

}  // namespace vek::testing
