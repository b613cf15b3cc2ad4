// QUdpSocket and QTcpSocket behind the strip link's socket seams.
#include "link/qt/QtStripSockets.h"

#include <QDir>
#include <QNetworkDatagram>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <algorithm>
#include <utility>

#include "base/Text1252.h"

#ifdef Q_OS_WIN
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#endif

namespace vek {

QtAnnouncementSocket::QtAnnouncementSocket(PortSharing sharing, QString claimFolder)
    : sharing_(sharing), claimFolder_(std::move(claimFolder)) {
    QObject::connect(&socket_, &QUdpSocket::readyRead, &socket_, [this] { ReadDatagrams(); });
    QObject::connect(&socket_, &QUdpSocket::errorOccurred, &socket_,
                     [this](QAbstractSocket::SocketError) { RaiseError(); });
}

QtAnnouncementSocket::~QtAnnouncementSocket() {
    Close();
}

void QtAnnouncementSocket::Close() {
    const QSignalBlocker blocker(socket_);
    socket_.close();
    claim_.reset();  // unlocks and removes the claim
}

QtAnnouncementSocket::Claim QtAnnouncementSocket::ClaimPort(std::uint16_t localPort) {
    // Asked once: outside a desktop session Qt warns about the runtime folder each time.
    if (claimFolder_.isEmpty() && !runtimeFolderAsked_) {
        claimFolder_ = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        runtimeFolderAsked_ = true;
    }
    const QString& folder = claimFolder_;
    if (folder.isEmpty() || !QDir().mkpath(folder)) return Claim::Unavailable;
    auto claim = std::make_unique<QLockFile>(
        QDir(folder).filePath(QString("vek-strip-port-%1.lock").arg(localPort)));
    // A claim lives as long as its program: never stale by age, only when its process is gone.
    claim->setStaleLockTime(0);
    if (claim->tryLock(0)) {
        claim_ = std::move(claim);
        return Claim::Held;
    }
    return claim->error() == QLockFile::LockFailedError ? Claim::Refused : Claim::Unavailable;
}

BindResult QtAnnouncementSocket::Bind(std::uint16_t localPort) {
    Close();
    // A failed bind is the caller's news, not an error event of the socket.
    const QSignalBlocker blocker(socket_);
    bool shared = true;
    if (sharing_ == PortSharing::Exclusive) {
        switch (ClaimPort(localPort)) {
            case Claim::Held:
                break;
            case Claim::Refused:
                error_ = QString("another program shows strip port %1").arg(localPort);
                return BindResult::PortInUse;
            case Claim::Unavailable:
                shared = false;  // without claims, the port itself keeps a second program out
                break;
        }
    }
    const QAbstractSocket::BindMode mode =
        shared ? QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint
               : QAbstractSocket::DontShareAddress;
    if (socket_.bind(QHostAddress::AnyIPv4, localPort, mode)) {
        error_.clear();
        return BindResult::Bound;
    }
    const bool inUse = socket_.error() == QAbstractSocket::AddressInUseError;
    error_ = socket_.errorString();
    socket_.close();
    claim_.reset();
    return inUse ? BindResult::PortInUse : BindResult::Failed;
}

void QtAnnouncementSocket::ReadDatagrams() {
    // A flood of datagrams on the port is read a batch at a time: the socket tells of the
    // rest again once the events waiting meanwhile (a touch, a repaint) had their turn, so a
    // flood never holds up the program.
    for (int read = 0; read < kDatagramsPerTurn && socket_.state() == QAbstractSocket::BoundState &&
                       socket_.hasPendingDatagrams();
         ++read) {
        const QByteArray data = socket_.receiveDatagram().data();
        RaiseDataArrival(Windows1252ToUtf8(std::string_view(data.constData(), data.size())));
    }
}

bool SetKeepAlive(qintptr socketDescriptor, const KeepAlive& times) {
#ifdef Q_OS_WIN
    const auto descriptor = static_cast<SOCKET>(socketDescriptor);
    const auto set = [&](int level, int name, DWORD value) {
        return ::setsockopt(descriptor, level, name, reinterpret_cast<const char*>(&value),
                            sizeof value) == 0;
    };
#else
    const auto descriptor = static_cast<int>(socketDescriptor);
    const auto set = [&](int level, int name, int value) {
        return ::setsockopt(descriptor, level, name, &value, sizeof value) == 0;
    };
#endif
    bool taken = set(SOL_SOCKET, SO_KEEPALIVE, 1);
#if defined(TCP_KEEPIDLE)
    taken = set(IPPROTO_TCP, TCP_KEEPIDLE, times.idleSeconds) && taken;
#elif defined(TCP_KEEPALIVE)
    taken = set(IPPROTO_TCP, TCP_KEEPALIVE, times.idleSeconds) && taken;
#else
    taken = false;
#endif
#if defined(TCP_KEEPINTVL) && defined(TCP_KEEPCNT)
    taken = set(IPPROTO_TCP, TCP_KEEPINTVL, times.intervalSeconds) && taken;
    taken = set(IPPROTO_TCP, TCP_KEEPCNT, times.probes) && taken;
#else
    taken = false;
#endif
#if defined(TCP_USER_TIMEOUT)
    // Keepalive asks only while nothing is on its way out; the greeting unanswered by a machine
    // that died as it was sent is given up as soon.
    taken = set(IPPROTO_TCP, TCP_USER_TIMEOUT, times.DeadAfterMs()) && taken;
#endif
    return taken;
}

QtBoutConnection::QtBoutConnection(int connectTimeoutMs, KeepAlive keepAlive)
    : keepAlive_(keepAlive) {
    connectTimer_.setSingleShot(true);
    connectTimer_.setInterval(connectTimeoutMs);
    QObject::connect(&connectTimer_, &QTimer::timeout, &socket_, [this] { GiveUpConnecting(); });
    QObject::connect(&socket_, &QTcpSocket::stateChanged, &socket_,
                     [this](QAbstractSocket::SocketState state) {
                         if (state != QAbstractSocket::HostLookupState &&
                             state != QAbstractSocket::ConnectingState) {
                             connectTimer_.stop();
                         }
                     });
    QObject::connect(&socket_, &QTcpSocket::connected, &socket_, [this] { OnConnected(); });
    QObject::connect(&socket_, &QTcpSocket::readyRead, &socket_, [this] { RaiseDataArrival(); });
    QObject::connect(&socket_, &QTcpSocket::disconnected, &socket_, [this] {
        if (!up_) return;
        up_ = false;
        RaiseClosed();
    });
    QObject::connect(&socket_, &QTcpSocket::errorOccurred, &socket_,
                     [this](QAbstractSocket::SocketError error) { OnError(error); });
}

QtBoutConnection::~QtBoutConnection() {
    // The socket would tell of its own disconnection as it is destroyed.
    Close();
}

void QtBoutConnection::OnConnected() {
    SetKeepAlive(socket_.socketDescriptor(), keepAlive_);
    up_ = true;
    RaiseConnected();
}

void QtBoutConnection::OnError(QAbstractSocket::SocketError error) {
    // The remote side closing is told by the close event that follows.
    if (error == QAbstractSocket::RemoteHostClosedError) return;
    if (!up_) {
        RaiseError();
        return;
    }
    // A connection that was up and failed (the machine stopped answering, the network gone):
    // closed here, and told as the machine closing it, so that each program resets as for a
    // close and the next announcement connects again.
    Close();
    RaiseClosed();
}

ConnectionState QtBoutConnection::State() const {
    switch (socket_.state()) {
        case QAbstractSocket::HostLookupState:
        case QAbstractSocket::ConnectingState:
            return ConnectionState::Connecting;
        case QAbstractSocket::ConnectedState:
            return ConnectionState::Connected;
        default:
            return ConnectionState::Closed;
    }
}

void QtBoutConnection::Close() {
    up_ = false;
    consumed_ = 0;
    peeked_ = 0;
    connectTimer_.stop();
    const QSignalBlocker blocker(socket_);
    socket_.abort();
}

void QtBoutConnection::Connect(const std::string& host, std::uint16_t port) {
    Close();
    connectTimer_.start();
    socket_.connectToHost(QString::fromStdString(host), port);
}

void QtBoutConnection::GiveUpConnecting() {
    if (State() != ConnectionState::Connecting) return;
    Close();
    // A failed attempt, as a refused one: the next announcement connects again.
    RaiseError();
}

void QtBoutConnection::Send(std::span<const std::uint8_t> bytes) {
    socket_.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

void QtBoutConnection::PeekArrived(const std::function<void(std::span<const std::uint8_t>)>& sink) {
    // Bytes read before anyone peeked at them are gone: what is new begins no earlier than
    // what still waits.
    peeked_ = std::max(peeked_, consumed_);
    const qint64 waiting = socket_.bytesAvailable();
    const qint64 fresh = consumed_ + waiting - peeked_;
    if (fresh <= 0) return;
    const QByteArray all = socket_.peek(waiting);
    if (all.size() != waiting) return;
    sink(std::span(reinterpret_cast<const std::uint8_t*>(all.constData()) + (waiting - fresh),
                   static_cast<std::size_t>(fresh)));
    peeked_ += fresh;
}

std::size_t QtBoutConnection::BytesWaiting() const {
    return static_cast<std::size_t>(socket_.bytesAvailable());
}

std::optional<std::uint8_t> QtBoutConnection::PeekByte() const {
    char byte = 0;
    if (socket_.peek(&byte, 1) != 1) return std::nullopt;
    return static_cast<std::uint8_t>(byte);
}

std::size_t QtBoutConnection::PeekAt(std::size_t offset, std::span<std::uint8_t> out) const {
    const auto waiting = static_cast<std::size_t>(socket_.bytesAvailable());
    if (out.empty() || offset >= waiting) return 0;
    const std::size_t n = std::min(out.size(), waiting - offset);
    // The socket peeks only from its first waiting byte.
    const QByteArray bytes = socket_.peek(static_cast<qint64>(offset + n));
    if (static_cast<std::size_t>(bytes.size()) != offset + n) return 0;
    std::copy_n(reinterpret_cast<const std::uint8_t*>(bytes.constData()) + offset, n, out.begin());
    return n;
}

std::size_t QtBoutConnection::Read(std::span<std::uint8_t> out) {
    if (out.empty()) return 0;
    const qint64 got =
        socket_.read(reinterpret_cast<char*>(out.data()), static_cast<qint64>(out.size()));
    if (got <= 0) return 0;
    consumed_ += got;
    return static_cast<std::size_t>(got);
}

std::size_t QtBoutConnection::DiscardAll() {
    const qint64 waiting = socket_.bytesAvailable();
    const qint64 skipped = waiting > 0 ? socket_.skip(waiting) : 0;
    if (skipped <= 0) return 0;
    consumed_ += skipped;
    return static_cast<std::size_t>(skipped);
}

}  // namespace vek
