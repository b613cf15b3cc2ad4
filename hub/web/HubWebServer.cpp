// The venue hub's web view.
#include "hub/web/HubWebServer.h"

#include <QAbstractHttpServer>
#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpSocket>
#include <QUrl>
#include <QWebSocket>
#include <algorithm>
#include <optional>
#include <set>
#include <vector>

#include "hub/web/StripJson.h"
#include "hub/web/WebHeaders.h"

namespace vek {

namespace {

using Status = QHttpServerResponder::StatusCode;

constexpr char kJson[] = "application/json";
constexpr qint64 kBacklogBytes = 256 * 1024;

QByteArray Compact(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// What Qt's server hands over to its WebSocket server: a connection that asks to be upgraded
// to a WebSocket.
bool AsksForWebSocket(const QHttpServerRequest& request) {
    return request.value("connection").toLower().contains("upgrade") &&
           request.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0;
}

// The feed's path: every strip at /ws, one at /ws/{strip}. nullopt: not the feed's.
std::optional<std::optional<std::string>> FeedOf(const QString& path) {
    if (path == QLatin1String("/ws")) return std::optional<std::string>();
    if (path.startsWith(QLatin1String("/ws/")) && path.size() > 4 && path.indexOf('/', 4) < 0)
        return std::optional<std::string>(path.mid(4).toStdString());
    return std::nullopt;
}

}  // namespace

// Qt's HTTP server with the hub's routes: every answer with its headers, a client's request
// passed by its guard first, and a WebSocket handed over only when its page may have it.
class HubWebServer::Http final : public QAbstractHttpServer {
public:
    explicit Http(HubWebServer& web) : web_(web) {}

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override {
        ConnectionGuard* guard = web_.tcp_ ? web_.tcp_->GuardOf(socket) : nullptr;
        // Answered by the guard already; a WebSocket request is not handed over either.
        if (guard && guard->Refused()) return !AsksForWebSocket(request);
        if (AsksForWebSocket(request)) {
            // Refused: the server calls missingHandler, which answers why.
            if (web_.FeedRefusal(request)) return false;
            if (guard) guard->Upgrading();
            return true;
        }
        web_.AnswerTo(request).write(makeResponder(request, socket));
        if (guard) guard->Answered();
        return true;
    }
    // Only a WebSocket request the feed does not take comes here; the server closes the
    // connection after it.
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override {
        if (ConnectionGuard* guard = web_.tcp_ ? web_.tcp_->GuardOf(socket) : nullptr;
            guard && guard->Refused())
            return;
        QHttpServerResponse response =
            web_.FeedRefusal(request).value_or(QHttpServerResponse(Status::NotFound));
        for (const auto& [name, value] : SecurityHeaders("'none'")) response.setHeader(name, value);
        response.setHeader("Connection", "close");
        response.write(makeResponder(request, socket));
    }

private:
    HubWebServer& web_;
};

// One page's WebSocket: which strips it follows, and the changes waiting for its next frame.
class HubWebServer::PageFeed {
public:
    PageFeed(HubWebServer& server, QWebSocket& socket, std::optional<std::string> only)
        : server_(server), socket_(socket), only_(std::move(only)) {}
    ~PageFeed() {
        if (timer_) server_.clock_.Cancel(timer_);
    }

    void SendAll() {
        for (const auto& [label, strip] : server_.strips_)
            if (Follows(label)) waiting_.insert(label);
        Send("snapshot");
    }

    void Changed(const std::string& label, HubChange change) {
        if (!Follows(label)) return;
        waiting_.insert(label);
        const std::int64_t since = server_.clock_.NowMs() - lastSentMs_;
        if (change == HubChange::Lamps || since >= kFrameMs) {
            Send("update");
        } else if (!timer_) {
            timer_ = server_.clock_.After(static_cast<int>(kFrameMs - since), [this] {
                timer_ = 0;
                Send("update");
            });
        }
    }

    // The overview's notices, on the feed of every strip.
    void Notices() {
        if (only_) return;
        socket_.sendTextMessage(QString::fromUtf8(Compact(QJsonObject{
            {"type", "notices"}, {"strips", QJsonArray()}, {"notices", server_.NoticesJson()}})));
    }

private:
    bool Follows(const std::string& label) const { return !only_ || *only_ == label; }

    void Send(const char* type) {
        if (timer_) {
            server_.clock_.Cancel(timer_);
            timer_ = 0;
        }
        const std::int64_t now = server_.clock_.NowMs();
        // A page that stopped reading (a television on a weak network) gets no more frames
        // until it caught up; the changes wait here, one entry per strip, so nothing piles up.
        // One that takes nothing for long is closed.
        if (socket_.bytesToWrite() > kBacklogBytes) {
            if (heldSinceMs_ < 0) heldSinceMs_ = now;
            if (now - heldSinceMs_ >= kStuckPageMs) {
                QMetaObject::invokeMethod(
                    &socket_, [socket = &socket_] { socket->abort(); }, Qt::QueuedConnection);
                return;
            }
            timer_ = server_.clock_.After(kFrameMs, [this, type] {
                timer_ = 0;
                Send(type);
            });
            return;
        }
        heldSinceMs_ = -1;
        QJsonArray strips;
        for (const std::string& label : waiting_) {
            const auto it = server_.strips_.find(label);
            if (it != server_.strips_.end()) strips.append(StripJson(it->second, now));
        }
        waiting_.clear();
        lastSentMs_ = now;
        QJsonObject frame{{"type", type}, {"strips", strips}};
        if (!only_ && std::string_view(type) == "snapshot")
            frame["notices"] = server_.NoticesJson();
        socket_.sendTextMessage(QString::fromUtf8(Compact(frame)));
    }

    HubWebServer& server_;
    QWebSocket& socket_;
    std::optional<std::string> only_;  // one strip's page, or every strip
    std::set<std::string> waiting_;
    std::int64_t lastSentMs_ = 0;
    std::int64_t heldSinceMs_ = -1;  // since when frames wait for the page to read
    Scheduler::Token timer_ = 0;
};

HubWebServer::HubWebServer(Scheduler& clock, WebSettings settings, QObject* parent)
    : QObject(parent),
      clock_(clock),
      settings_(std::move(settings)),
      http_(std::make_unique<Http>(*this)) {
    connect(http_.get(), &QAbstractHttpServer::newWebSocketConnection, this,
            &HubWebServer::OnNewSocket);
}

HubWebServer::~HubWebServer() {
    // The feeds cancel their timers before the sockets they write to go, and a socket going
    // now must not reach back into the server.
    for (auto& [socket, feed] : feeds_) {
        feed.reset();
        socket->disconnect(this);
        delete socket;
    }
}

std::uint16_t HubWebServer::Listen(const QHostAddress& address, std::uint16_t port) {
    // Bound here rather than by the server's own listen, which cannot say that it failed.
    auto* tcp = new GuardedTcpServer(clock_, settings_.limits, http_.get());
    if (!tcp->listen(address, port)) {
        delete tcp;
        return 0;
    }
    http_->bind(tcp);
    tcp_ = tcp;
    return tcp->serverPort();
}

int HubWebServer::Connections() const {
    return tcp_ ? tcp_->Connections() : 0;
}

void HubWebServer::OnStripChanged(const HubStrip& strip, HubChange change) {
    strips_[strip.label] = strip;
    for (auto& [socket, feed] : feeds_) feed->Changed(strip.label, change);
}

void HubWebServer::SetNotice(const std::string& key, const std::string& text) {
    const auto found = notices_.find(key);
    if (text.empty() ? found == notices_.end() : found != notices_.end() && found->second == text)
        return;
    if (text.empty())
        notices_.erase(found);
    else
        notices_[key] = text;
    for (auto& [socket, feed] : feeds_) feed->Notices();
}

QJsonArray HubWebServer::NoticesJson() const {
    QJsonArray notices;
    for (const auto& [key, text] : notices_) notices.append(QString::fromStdString(text));
    return notices;
}

QHttpServerResponse HubWebServer::AnswerTo(const QHttpServerRequest& request) const {
    const bool overlay = request.url().path().startsWith(QLatin1String("/overlay/"));
    QHttpServerResponse response = ResponseTo(request);
    // Only the overlay may be shown inside another site's page.
    const QByteArray ancestors =
        overlay && response.statusCode() == Status::Ok ? settings_.overlayFrameAncestors : "'none'";
    for (const auto& [name, value] : SecurityHeaders(ancestors)) response.setHeader(name, value);
    return response;
}

QHttpServerResponse HubWebServer::ResponseTo(const QHttpServerRequest& request) const {
    if (request.method() != QHttpServerRequest::Method::Get) {
        QHttpServerResponse refused(Status::MethodNotAllowed);
        refused.setHeader("Allow", "GET");
        return refused;
    }
    // The path as its parts: "/strip/12" is "", "strip", "12".
    const QStringList parts = request.url().path(QUrl::FullyDecoded).split('/');
    const QString first = parts.value(1);
    const bool one = parts.size() == 3 && !parts[2].isEmpty();
    if (parts.size() == 2) {
        const struct {
            const char* path;
            const char* name;
            const char* type;
        } files[] = {
            {"", "overview.html", "text/html; charset=utf-8"},
            {"hub.js", "hub.js", "text/javascript; charset=utf-8"},
            {"overview.js", "overview.js", "text/javascript; charset=utf-8"},
            {"strip.js", "strip.js", "text/javascript; charset=utf-8"},
            {"hub.css", "hub.css", "text/css; charset=utf-8"},
        };
        for (const auto& file : files)
            if (first == QLatin1String(file.path)) return Resource(file.name, file.type);
    }
    if (one && first == QLatin1String("strip"))
        return Resource("strip.html", "text/html; charset=utf-8");
    if (one && first == QLatin1String("overlay"))
        return Resource("overlay.html", "text/html; charset=utf-8");
    if (first == QLatin1String("api") && parts.value(2) == QLatin1String("strips")) {
        if (parts.size() == 3) return StripsJson();
        if (parts.size() == 4 && !parts[3].isEmpty()) return OneStripJson(parts[3]);
    }
    // The feed answers WebSocket requests only.
    return QHttpServerResponse(Status::NotFound);
}

std::optional<QHttpServerResponse> HubWebServer::FeedRefusal(
    const QHttpServerRequest& request) const {
    if (request.method() != QHttpServerRequest::Method::Get ||
        !FeedOf(request.url().path(QUrl::FullyDecoded)))
        return QHttpServerResponse(Status::NotFound);
    if (!OriginAllowed(request)) return QHttpServerResponse(Status::Forbidden);
    // Answered here, with the headers every answer has, rather than by the WebSocket server.
    if (request.value("sec-websocket-version") != "13") {
        QHttpServerResponse refused(Status::UpgradeRequired);
        refused.setHeader("Sec-WebSocket-Version", "13");
        return refused;
    }
    if (request.value("sec-websocket-key").isEmpty())
        return QHttpServerResponse(Status::BadRequest);
    return std::nullopt;
}

// Another site's page may not open the feed: its script would read the strips as the viewer's
// browser, from inside the venue's network.
bool HubWebServer::OriginAllowed(const QHttpServerRequest& request) const {
    const QByteArray origin = request.value("origin");
    const QByteArray host = request.value("host");
    for (const QByteArray& allowed : settings_.feedOrigins) {
        if (allowed == "*") return true;
        if (allowed == "none" && origin.isEmpty()) return true;
        if (origin.isEmpty()) continue;
        if (allowed == "self" && !host.isEmpty() &&
            (origin.compare("http://" + host, Qt::CaseInsensitive) == 0 ||
             origin.compare("https://" + host, Qt::CaseInsensitive) == 0))
            return true;
        if (origin.compare(allowed, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

QHttpServerResponse HubWebServer::Resource(const char* name, const QByteArray& type) const {
    QFile file(QStringLiteral(":/hub/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly)) return QHttpServerResponse(Status::NotFound);
    return QHttpServerResponse(type, file.readAll());
}

QHttpServerResponse HubWebServer::StripsJson() const {
    const std::int64_t now = clock_.NowMs();
    // In strip order, as the overview shows them: "2" before "10", a named strip by its number.
    std::vector<const HubStrip*> sorted;
    for (const auto& [label, strip] : strips_) sorted.push_back(&strip);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const HubStrip* a, const HubStrip* b) { return a->number < b->number; });
    QJsonArray strips;
    for (const HubStrip* strip : sorted) strips.append(StripJson(*strip, now));
    return QHttpServerResponse(kJson, QJsonDocument(strips).toJson(QJsonDocument::Compact));
}

QHttpServerResponse HubWebServer::OneStripJson(const QString& label) const {
    const auto it = strips_.find(label.toStdString());
    if (it == strips_.end()) return QHttpServerResponse(Status::NotFound);
    return QHttpServerResponse(kJson, Compact(StripJson(it->second, clock_.NowMs())));
}

// A page asks for every strip at /ws, or for one at /ws/{strip}; what it sends is ignored.
void HubWebServer::OnNewSocket() {
    while (std::unique_ptr<QWebSocket> socket = http_->nextPendingWebSocketConnection()) {
        const auto feed = FeedOf(socket->requestUrl().path(QUrl::FullyDecoded));
        ConnectionGuard* guard =
            tcp_ ? tcp_->GuardOfPeer(socket->peerAddress().toString(), socket->peerPort())
                 : nullptr;
        // The path was checked before the hand-over. A client that sent frames along with its
        // request is closed once the WebSocket server's calls queued for it have run.
        if (!feed || !guard || socket->state() != QAbstractSocket::ConnectedState ||
            !guard->Upgraded(*socket)) {
            QWebSocket* refused = socket.release();
            QMetaObject::invokeMethod(
                refused,
                [refused] {
                    refused->abort();
                    refused->deleteLater();
                },
                Qt::QueuedConnection);
            continue;
        }
        QWebSocket* raw = socket.release();
        raw->setParent(this);
        connect(raw, &QWebSocket::disconnected, this, [this, raw] {
            feeds_.erase(raw);
            raw->deleteLater();
        });
        auto page = std::make_unique<PageFeed>(*this, *raw, *feed);
        page->SendAll();
        feeds_.emplace(raw, std::move(page));
    }
}

}  // namespace vek
