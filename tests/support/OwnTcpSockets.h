// The connected TCP sockets of this process with the ports at both ends, and whether each puts
// a small write on the wire at once: for the parts that keep their sockets out of a test's reach.
#pragma once

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace vek::testing {

struct OwnTcpSocket {
    int descriptor = -1;
    std::uint16_t localPort = 0;
    std::uint16_t peerPort = 0;
};

inline std::uint16_t PortOf(const sockaddr_storage& address) {
    if (address.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    if (address.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    return 0;
}

// Every TCP socket of this process that is connected (a listening socket has no peer).
inline std::vector<OwnTcpSocket> OwnTcpSockets() {
    std::vector<OwnTcpSocket> found;
    const long limit = std::min(::sysconf(_SC_OPEN_MAX), 65536L);
    for (int fd = 0; fd < limit; ++fd) {
        int type = 0;
        socklen_t length = sizeof type;
        if (::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &length) != 0 || type != SOCK_STREAM)
            continue;
        sockaddr_storage local{}, peer{};
        socklen_t localLength = sizeof local, peerLength = sizeof peer;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLength) != 0 ||
            ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0)
            continue;
        if (PortOf(local) == 0 || PortOf(peer) == 0) continue;  // not an internet socket
        found.push_back({fd, PortOf(local), PortOf(peer)});
    }
    return found;
}

// Whether the socket sends a small write at once rather than waiting for the acknowledgement
// of what it sent before (TCP_NODELAY).
inline bool SendsAtOnce(int descriptor) {
    int on = 0;
    socklen_t length = sizeof on;
    return ::getsockopt(descriptor, IPPROTO_TCP, TCP_NODELAY, &on, &length) == 0 && on != 0;
}

}  // namespace vek::testing
