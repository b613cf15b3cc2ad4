#include "hub/web/HubWebServer.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <QWebSocket>
#include <algorithm>
#include <optional>
#include <set>
#include <vector>

#include "hub/web/StripJson.h"

namespace vek {

namespace {

constexpr char kJson[] = "application/json";
constexpr qint64 kBacklogBytes = 256 * 1024;

// Pages load their script and style from the hub only, and never run script from anywhere
// else; the names they show are set as text.
QHttpServerResponse WithHeaders(QHttpServerResponse response) {
    response.setHeader("Content-Security-Policy",
                       "default-src 'self'; connect-src 'self' ws: wss:; img-src 'self' data:");
    response.setHeader("X-Content-Type-Options", "nosniff");
    response.setHeader("Cache-Control", "no-store");
    return response;
}

QByteArray Compact(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Every page's connection sends each frame at once: with the system's default, a touch's frame
// waits until the page acknowledged the frame before it, up to 40 ms while the page's system
// holds back its acknowledgements.
class LowDelayTcpServer final : public QTcpServer {
public:
    using QTcpServer::QTcpServer;

protected:
    void incomingConnection(qintptr descriptor) override {
        auto* socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        addPendingConnection(socket);
    }
};

}  // namespace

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

private:
    bool Follows(const std::string& label) const { return !only_ || *only_ == label; }

    void Send(const char* type) {
        if (timer_) {
            server_.clock_.Cancel(timer_);
            timer_ = 0;
        }
        // A page that stopped reading (a television on a weak network) gets no more frames
        // until it caught up; the changes wait here, one entry per strip, so nothing piles up.
        if (socket_.bytesToWrite() > kBacklogBytes) {
            timer_ = server_.clock_.After(kFrameMs, [this, type] {
                timer_ = 0;
                Send(type);
            });
            return;
        }
        const std::int64_t now = server_.clock_.NowMs();
        QJsonArray strips;
        for (const std::string& label : waiting_) {
            const auto it = server_.strips_.find(label);
            if (it != server_.strips_.end()) strips.append(StripJson(it->second, now));
        }
        waiting_.clear();
        lastSentMs_ = now;
        socket_.sendTextMessage(
            QString::fromUtf8(Compact(QJsonObject{{"type", type}, {"strips", strips}})));
    }

    HubWebServer& server_;
    QWebSocket& socket_;
    std::optional<std::string> only_;  // one strip's page, or every strip
    std::set<std::string> waiting_;
    std::int64_t lastSentMs_ = 0;
    Scheduler::Token timer_ = 0;
};

HubWebServer::HubWebServer(Scheduler& clock, QObject* parent) : QObject(parent), clock_(clock) {
    using Method = QHttpServerRequest::Method;
    http_.route("/", Method::Get,
                [this] { return Resource("overview.html", "text/html; charset=utf-8"); });
    http_.route("/strip/<arg>", Method::Get, [this](const QString&) {
        return Resource("strip.html", "text/html; charset=utf-8");
    });
    http_.route("/overlay/<arg>", Method::Get, [this](const QString&) {
        return Resource("overlay.html", "text/html; charset=utf-8");
    });
    http_.route("/hub.js", Method::Get,
                [this] { return Resource("hub.js", "text/javascript; charset=utf-8"); });
    http_.route("/overview.js", Method::Get,
                [this] { return Resource("overview.js", "text/javascript; charset=utf-8"); });
    http_.route("/strip.js", Method::Get,
                [this] { return Resource("strip.js", "text/javascript; charset=utf-8"); });
    http_.route("/hub.css", Method::Get,
                [this] { return Resource("hub.css", "text/css; charset=utf-8"); });
    http_.route("/api/strips", Method::Get, [this] { return StripsJson(); });
    http_.route("/api/strips/<arg>", Method::Get,
                [this](const QString& label) { return OneStripJson(label); });
    // The server hands a request over to the WebSocket side only when a route took it; the
    // route answers a plain request for the feed with 404.
    const auto feed = [](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
        if (request.value("upgrade").compare("websocket", Qt::CaseInsensitive) != 0)
            responder.write(QHttpServerResponder::StatusCode::NotFound);
    };
    http_.route("/ws", Method::Get, feed);
    http_.route("/ws/<arg>", Method::Get,
                [feed](const QString&, const QHttpServerRequest& request,
                       QHttpServerResponder&& responder) { feed(request, std::move(responder)); });
    connect(&http_, &QAbstractHttpServer::newWebSocketConnection, this, &HubWebServer::OnNewSocket);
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
    auto* tcp = new LowDelayTcpServer(&http_);
    if (!tcp->listen(address, port)) {
        delete tcp;
        return 0;
    }
    http_.bind(tcp);
    return tcp->serverPort();
}

void HubWebServer::OnStripChanged(const HubStrip& strip, HubChange change) {
    strips_[strip.label] = strip;
    for (auto& [socket, feed] : feeds_) feed->Changed(strip.label, change);
}

QHttpServerResponse HubWebServer::Resource(const char* name, const QByteArray& type) const {
    QFile file(QStringLiteral(":/hub/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return QHttpServerResponse(QHttpServerResponder::StatusCode::NotFound);
    return WithHeaders(QHttpServerResponse(type, file.readAll()));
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
    return WithHeaders(
        QHttpServerResponse(kJson, QJsonDocument(strips).toJson(QJsonDocument::Compact)));
}

QHttpServerResponse HubWebServer::OneStripJson(const QString& label) const {
    const auto it = strips_.find(label.toStdString());
    if (it == strips_.end()) return QHttpServerResponse(QHttpServerResponder::StatusCode::NotFound);
    return WithHeaders(QHttpServerResponse(kJson, Compact(StripJson(it->second, clock_.NowMs()))));
}

// A page asks for every strip at /ws, or for one at /ws/{strip}; what it sends is ignored.
void HubWebServer::OnNewSocket() {
    while (std::unique_ptr<QWebSocket> socket = http_.nextPendingWebSocketConnection()) {
        const QString path = socket->requestUrl().path(QUrl::FullyDecoded);
        std::optional<std::string> only;
        if (path.startsWith(QLatin1String("/ws/")))
            only = path.mid(4).toStdString();
        else if (path != QLatin1String("/ws")) {
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated);
            continue;
        }
        QWebSocket* raw = socket.release();
        raw->setParent(this);
        connect(raw, &QWebSocket::disconnected, this, [this, raw] {
            feeds_.erase(raw);
            raw->deleteLater();
        });
        auto feed = std::make_unique<PageFeed>(*this, *raw, std::move(only));
        feed->SendAll();
        feeds_.emplace(raw, std::move(feed));
    }
}

}  // namespace vek
