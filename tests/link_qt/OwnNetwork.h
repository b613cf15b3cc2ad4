// A network of the test program's own, where it may drop packets as a pulled cable would: the
// program enters a network namespace while it still has one thread (from a static
// initialiser), inside a user namespace of its own when it is not root, and brings its
// loopback up. Packets are dropped with nft, run as root of that namespace.
#pragma once

#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QProcess>
#include <QStandardPaths>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

namespace vek::testing {

namespace detail {

inline bool WriteProcFile(const char* path, const std::string& text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return written;
}

}  // namespace detail

// Enters the network; "" when entered, else what failed. Call before any thread starts.
inline std::string EnterOwnNetwork() {
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (uid == 0) {
        if (::unshare(CLONE_NEWNET) != 0) return std::string("unshare: ") + std::strerror(errno);
    } else {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) {
            return std::string("unshare of a user namespace: ") + std::strerror(errno);
        }
        // Root of the new namespace, as the one user mapped into it.
        if (!detail::WriteProcFile("/proc/self/setgroups", "deny") ||
            !detail::WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !detail::WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
            return "the user namespace's identity maps could not be written";
        }
    }
    const int probe = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (probe < 0) return std::string("socket: ") + std::strerror(errno);
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool up = ::ioctl(probe, SIOCGIFFLAGS, &request) == 0;
    if (up) {
        request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP | IFF_RUNNING);
        up = ::ioctl(probe, SIOCSIFFLAGS, &request) == 0;
    }
    const std::string error = up ? "" : std::string("loopback up: ") + std::strerror(errno);
    ::close(probe);
    return error;
}

// Runs an nft script in the network; "" when it ran, else what failed.
inline std::string RunNft(const QString& script) {
    QString nft = QStandardPaths::findExecutable("nft");
    if (nft.isEmpty()) nft = QStandardPaths::findExecutable("nft", {"/usr/sbin", "/sbin"});
    if (nft.isEmpty()) return "nft is not installed";
    QProcess process;
    process.start(nft, {"-f", "-"});
    process.write(script.toUtf8());
    process.closeWriteChannel();
    if (!process.waitForFinished(10000)) return "nft did not finish";
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        return "nft: " + process.readAllStandardError().trimmed().toStdString();
    }
    return "";
}

// Drops every TCP packet sent from `port` from now on: what that side sends never arrives.
inline std::string DropTcpFrom(std::uint16_t port) {
    return RunNft(QString("table inet vek_test {\n"
                          "  chain input { type filter hook input priority 0; }\n"
                          "}\n"
                          "add rule inet vek_test input tcp sport %1 drop\n")
                      .arg(port));
}

}  // namespace vek::testing
