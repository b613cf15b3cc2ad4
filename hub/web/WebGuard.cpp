// What one client of the web view may cost the hub.
#include "hub/web/WebGuard.h"

#include <QTcpSocket>
#include <QWebSocket>
#include <algorithm>
#include <map>
#include <unordered_map>

#include "hub/web/WebHeaders.h"

#if defined(__unix__)
#include <fcntl.h>
#include <sys/select.h>
#include <unistd.h>
#endif

namespace vek {

namespace {

// Enough for a request within the header bound and the start of the next one; past it the
// socket stops reading until the server took what it holds. Qt's server keeps the whole of a
// request it has not finished reading.
constexpr qint64 kReadBufferBytes = 16 * 1024;
constexpr int kResumeAcceptingMs = 1000;
constexpr int kListenBacklog = 1024;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v';
}

// Whether the headers (the request line first) announce a body: a length other than 0, or a
// transfer coding.
bool AnnouncesBody(const QByteArray& headers) {
    const QList<QByteArray> lines = headers.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon < 0) continue;
        const QByteArray name = lines[i].left(colon).trimmed().toLower();
        const QByteArray value = lines[i].mid(colon + 1).trimmed();
        if (name == "transfer-encoding") return true;
        if (name == "content-length" && value != "0") return true;
    }
    return false;
}

#if defined(__unix__)
// The broker clients wait on their sockets with select(), which takes no descriptor at or past
// FD_SETSIZE: when the limit of open files allows more, the web view's connections live up there
// and leave the low descriptors to the broker clients.
qintptr AboveSelectRange(qintptr descriptor) {
    if (descriptor >= FD_SETSIZE) return descriptor;
    const int high = ::fcntl(static_cast<int>(descriptor), F_DUPFD_CLOEXEC, FD_SETSIZE);
    if (high < 0) return descriptor;
    ::close(static_cast<int>(descriptor));
    return high;
}
#else
qintptr AboveSelectRange(qintptr descriptor) {
    return descriptor;
}
#endif

}  // namespace

int ConnectionsWithin(std::uint64_t openFiles, std::uint64_t otherFiles) {
    // Qt's own descriptors, the files served, the libraries' and a margin.
    constexpr std::uint64_t kSpare = 64;
    constexpr std::uint64_t kLeast = 16;
    const std::uint64_t used = otherFiles + kSpare;
    const std::uint64_t room = openFiles > used + kLeast ? openFiles - used : kLeast;
    return static_cast<int>(std::min<std::uint64_t>(room, WebLimits{}.maxConnections));
}

// Every connection of one server, shared by the server and the guards so that either may go
// first.
struct WebConnections {
    WebConnections(Scheduler& c, const WebLimits& l) : clock(c), limits(l) {}
    Scheduler& clock;
    WebLimits limits;
    std::map<QString, int> perAddress;
    std::unordered_map<const QTcpSocket*, ConnectionGuard*> guards;
};

ConnectionGuard::ConnectionGuard(QTcpSocket& socket, std::shared_ptr<WebConnections> connections)
    : QObject(&socket),
      socket_(socket),
      connections_(std::move(connections)),
      address_(socket.peerAddress().toString()),
      port_(socket.peerPort()) {
    connections_->perAddress[address_] += 1;
    connections_->guards[&socket_] = this;
    Watch();
    ArmDeadline();
}

ConnectionGuard::~ConnectionGuard() {
    // The socket is half gone by now: only the counts and the clock are touched.
    Release();
}

// A closed connection counts no more, though its socket goes only later.
void ConnectionGuard::Release() {
    connections_->clock.Cancel(deadline_);
    deadline_ = 0;
    if (!counted_) return;
    counted_ = false;
    connections_->guards.erase(&socket_);
    if (--connections_->perAddress[address_] <= 0) connections_->perAddress.erase(address_);
}

// Made before the server's own, this connection looks at what arrived before the server reads.
void ConnectionGuard::Watch() {
    connect(&socket_, &QTcpSocket::readyRead, this, &ConnectionGuard::BeforeRead);
    connect(&socket_, &QAbstractSocket::stateChanged, this,
            [this](QAbstractSocket::SocketState state) {
                if (state == QAbstractSocket::UnconnectedState) Release();
            });
}

void ConnectionGuard::ArmDeadline() {
    if (!counted_) return;
    idleSinceMs_ = connections_->clock.NowMs();
    connections_->clock.Cancel(deadline_);
    deadline_ = connections_->clock.After(connections_->limits.requestMs, [this] {
        deadline_ = 0;
        Close();
    });
}

void ConnectionGuard::Close() {
    phase_ = Phase::Refused;
    // Qt's HTTP server asks itself to read on with the signal queued: heard by nobody, it finds
    // no closed socket to read from.
    disconnect(&socket_, &QTcpSocket::readyRead, nullptr, nullptr);
    socket_.abort();
}

void ConnectionGuard::Refuse(const char* status) {
    phase_ = Phase::Refused;
    QByteArray answer = QByteArray("HTTP/1.1 ") + status + "\r\n";
    for (const auto& [name, value] : SecurityHeaders("'none'"))
        answer += name + ": " + value + "\r\n";
    answer += "Content-Length: 0\r\nConnection: close\r\n\r\n";
    socket_.write(answer);
    // Reads no more; the deadline closes a client that does not take the answer either.
    socket_.disconnectFromHost();
}

void ConnectionGuard::BeforeRead() {
    switch (phase_) {
        case Phase::Request:
            ScanRequest();
            break;
        case Phase::Handshake:
            // Closed once the WebSocket server is through with the request (Upgraded), which
            // would read from a socket closed now.
            if (!HandshakeAlone()) phase_ = Phase::Refused;
            break;
        case Phase::WebSocket: {
            // The WebSocket reads whole frames only: what waits unread was scanned before.
            const qint64 unread = socket_.bytesAvailable();
            if (unread > seen_) {
                const QByteArray data = socket_.peek(unread);
                if (!frames_.Take(data.constData() + seen_, data.size() - seen_)) {
                    phase_ = Phase::Refused;
                    if (page_)
                        page_->close(QWebSocketProtocol::CloseCodeProtocolError,
                                     QStringLiteral("unmasked frame"));
                    else
                        socket_.abort();
                    return;
                }
            }
            seen_ = unread;
            break;
        }
        case Phase::Refused:
            break;
    }
}

void ConnectionGuard::AfterRead() {
    seen_ = socket_.bytesAvailable();
    // Pongs to a ping flood that is never read, above all.
    if (socket_.bytesToWrite() > connections_->limits.maxUnsentBytes) Close();
}

// The server reads a request as it arrives, all that arrived each time until the request is
// whole: what waits unread is new, or is the start of the next request once one was answered.
void ConnectionGuard::ScanRequest() {
    if (headEnd_ >= 0) return;  // whole; the server answers it next
    const int limit = connections_->limits.maxHeaderBytes;
    const qint64 room = limit + 1 - head_.size();  // one past the limit tells it was passed
    const qsizetype before = head_.size();
    head_ += socket_.peek(std::min(socket_.bytesAvailable(), room));
    // As the server does: blank space before the request line is passed over, and the headers
    // end at a line feed followed by another, with or without a carriage return between.
    qsizetype start = 0;
    while (start < head_.size() && IsSpace(head_[start])) ++start;
    const qsizetype from = std::max(start, before - 2);
    const qsizetype lf = head_.indexOf("\n\n", from);
    const qsizetype crlf = head_.indexOf("\n\r\n", from);
    if (lf >= 0 && (crlf < 0 || lf < crlf)) headEnd_ = lf + 2;
    if (crlf >= 0 && (lf < 0 || crlf < lf)) headEnd_ = crlf + 3;
    if (headEnd_ < 0) {
        if (head_.size() - start > limit) Refuse("431 Request Header Fields Too Large");
        return;
    }
    if (headEnd_ - start > limit) {
        Refuse("431 Request Header Fields Too Large");
    } else if (AnnouncesBody(head_.mid(start, headEnd_ - start))) {
        Refuse("413 Content Too Large");
    }
}

void ConnectionGuard::Answered() {
    if (socket_.bytesToWrite() > connections_->limits.maxUnsentBytes) {
        Close();  // answers piling up for a client that asks on and never reads
        return;
    }
    head_.clear();
    headEnd_ = -1;
    ArmDeadline();
}

void ConnectionGuard::Upgrading() {
    phase_ = Phase::Handshake;
    // The HTTP server lets go of every connection of the socket's as it hands it over; this one
    // is made anew, before the WebSocket server's, which comes from that hand-over queued.
    QMetaObject::invokeMethod(this, &ConnectionGuard::Watch, Qt::QueuedConnection);
}

// A client sends nothing after its request until it has the answer: the request is all there
// is, unread yet or read by the WebSocket server.
bool ConnectionGuard::HandshakeAlone() {
    const qint64 unread = socket_.bytesAvailable();
    if (unread == 0) return true;
    if (unread > headEnd_) return false;
    return socket_.peek(unread) == head_.left(unread);
}

bool ConnectionGuard::Upgraded(QWebSocket& page) {
    // Refused: frames sent along with the request, before its answer.
    if (phase_ != Phase::Handshake || socket_.bytesAvailable() > 0) return false;
    connections_->clock.Cancel(deadline_);
    deadline_ = 0;
    page_ = &page;
    phase_ = Phase::WebSocket;
    page.setMaxAllowedIncomingFrameSize(
        static_cast<quint64>(connections_->limits.maxPageMessageBytes));
    page.setMaxAllowedIncomingMessageSize(
        static_cast<quint64>(connections_->limits.maxPageMessageBytes));
    // After the WebSocket's own: looks at what it left unread and at what it has to send.
    connect(&socket_, &QTcpSocket::readyRead, this, &ConnectionGuard::AfterRead);
    seen_ = 0;
    return true;
}

bool ConnectionGuard::FrameScan::Take(const char* data, qint64 size) {
    qint64 at = 0;
    while (at < size) {
        if (payloadLeft > 0) {
            const qint64 skip = static_cast<qint64>(
                std::min<std::uint64_t>(payloadLeft, static_cast<std::uint64_t>(size - at)));
            payloadLeft -= static_cast<std::uint64_t>(skip);
            at += skip;
            continue;
        }
        header[have++] = static_cast<unsigned char>(data[at++]);
        if (have == 2) {
            // Every frame from a page carries a mask; the protocol says to close on one without.
            if ((header[1] & 0x80) == 0) return false;
            const int length = header[1] & 0x7f;
            need = 2 + (length == 126 ? 2 : length == 127 ? 8 : 0) + 4;
        }
        if (have < need) continue;
        std::uint64_t length = header[1] & 0x7f;
        const int extended = need - 6;
        if (extended > 0) {
            length = 0;
            for (int i = 0; i < extended; ++i) length = (length << 8) | header[2 + i];
        }
        payloadLeft = length;
        have = 0;
        need = 2;
    }
    return true;
}

GuardedTcpServer::GuardedTcpServer(Scheduler& clock, const WebLimits& limits, QObject* parent)
    : QTcpServer(parent), connections_(std::make_shared<WebConnections>(clock, limits)) {
    // A burst of connections waits for the hub to take them rather than have the system drop
    // them, and a normal request's with them, for a second.
    setListenBacklogSize(kListenBacklog);
    // Out of descriptors or memory, the server stops taking connections: it takes them again a
    // moment later rather than never.
    connect(this, &QTcpServer::acceptError, this, [this] {
        if (resume_) return;
        resume_ = connections_->clock.After(kResumeAcceptingMs, [this] {
            resume_ = 0;
            resumeAccepting();
        });
    });
}

GuardedTcpServer::~GuardedTcpServer() {
    connections_->clock.Cancel(resume_);
}

ConnectionGuard* GuardedTcpServer::GuardOf(const QTcpSocket* socket) const {
    const auto found = connections_->guards.find(socket);
    return found == connections_->guards.end() ? nullptr : found->second;
}

ConnectionGuard* GuardedTcpServer::GuardOfPeer(const QString& address, quint16 port) const {
    for (const auto& [socket, guard] : connections_->guards)
        if (guard->IsPeer(address, port)) return guard;
    return nullptr;
}

int GuardedTcpServer::Connections() const {
    return static_cast<int>(connections_->guards.size());
}

// Closes the connection that has waited longest without asking anything, if one does.
bool GuardedTcpServer::MakeRoom() {
    ConnectionGuard* oldest = nullptr;
    for (const auto& [socket, guard] : connections_->guards) {
        const std::int64_t since = guard->IdleSinceMs();
        if (since >= 0 && (!oldest || since < oldest->IdleSinceMs())) oldest = guard;
    }
    if (!oldest) return false;
    oldest->Close();
    return true;
}

void GuardedTcpServer::incomingConnection(qintptr descriptor) {
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(AboveSelectRange(descriptor))) {
        delete socket;
        return;
    }
    const WebLimits& limits = connections_->limits;
    const auto from = connections_->perAddress.find(socket->peerAddress().toString());
    const bool addressFull =
        from != connections_->perAddress.end() && from->second >= limits.maxConnectionsPerAddress;
    if (addressFull || (Connections() >= limits.maxConnections && !MakeRoom())) {
        socket->abort();
        delete socket;
        return;
    }
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    socket->setReadBufferSize(kReadBufferBytes);
    new ConnectionGuard(*socket, connections_);
    addPendingConnection(socket);
}

}  // namespace vek
