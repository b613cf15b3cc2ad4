// Ports for the strips of a test: ports the system hands out as free rather than the strips'
// own, so that test programs running side by side never meet on a port.
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <map>
#include <vector>

#include "link/StripLabels.h"

namespace vek::testing {

// Finds free ports: the system chooses each for a probe bound to port 0 of every address,
// which holds it until the finder goes, so that no port is found twice; then the part under
// test binds it. The system hands its free ports out in no order, so another program is all
// but certain not to be given the same one in between.
class FreePortFinder {
public:
    FreePortFinder() = default;
    FreePortFinder(const FreePortFinder&) = delete;
    FreePortFinder& operator=(const FreePortFinder&) = delete;
    ~FreePortFinder() {
        for (const int probe : probes_) ::close(probe);
    }

    std::uint16_t Udp() { return Find(SOCK_DGRAM); }
    std::uint16_t Tcp() { return Find(SOCK_STREAM); }

private:
    std::uint16_t Find(int type) {
        const int probe = ::socket(AF_INET, type, 0);
        if (probe < 0) return 0;
        probes_.push_back(probe);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_ANY);
        socklen_t length = sizeof address;
        if (::bind(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            return 0;
        }
        return ntohs(address.sin_port);
    }

    std::vector<int> probes_;
};

inline std::uint16_t FreeUdpPort() {
    return FreePortFinder().Udp();
}

// A map in which only `strips` have ports: a free announcement port each, and a free TCP port
// that nobody listens on.
inline StripPortMap FreeStripPortMap(const std::vector<int>& strips) {
    FreePortFinder finder;
    std::map<int, StripPorts> ports;
    for (const int strip : strips) ports[strip] = {finder.Udp(), finder.Tcp()};
    return StripPortMap::Listed(std::move(ports));
}

// Whether nobody holds the UDP port of every address right now.
inline bool UdpPortFree(std::uint16_t port) {
    const int probe = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (probe < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(port);
    const bool bound =
        ::bind(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(probe);
    return bound;
}

}  // namespace vek::testing
