// The venue hub's web view: the overview of every strip, one strip full screen, the overlay for
// a streaming mixer's browser source, the strips as JSON, and one WebSocket per page that carries
// each change as it arrives. Read-only: nothing a browser sends reaches a strip or the hub.
// Anyone on the venue's network may reach it: every client is bounded (hub/web/WebGuard.h).
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QHttpServerResponse>
#include <QJsonArray>
#include <QObject>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Scheduler.h"
#include "hub/core/HubStrip.h"
#include "hub/web/WebGuard.h"

class QHttpServerRequest;
class QWebSocket;

namespace vek {

struct WebSettings {
    // The sites that may show the overlay inside a page of theirs (a video mixer's), as a
    // Content-Security-Policy source list. The overview, the board and the data never.
    QByteArray overlayFrameAncestors = "*";
    // Which pages may open the feed: "self" (the hub's own), "none" (clients that name no
    // origin, as OBS's browser source), an origin such as "http://mixer.local:8000", or "*".
    std::vector<QByteArray> feedOrigins = {"self", "none"};
    WebLimits limits;
};

class HubWebServer : public QObject, public HubObserver {
    Q_OBJECT
public:
    // A page gets at most one frame per `kFrameMs` (60 a second), except that a touch goes out
    // at once.
    static constexpr int kFrameMs = 17;
    // A page that took none of its frames for this long is closed; it connects again once it
    // reads again.
    static constexpr int kStuckPageMs = 30000;

    // `clock` is the one that stamps the strips' last messages; it also paces the frames and
    // times the requests.
    explicit HubWebServer(Scheduler& clock, WebSettings settings = {}, QObject* parent = nullptr);
    ~HubWebServer() override;

    // Listens on `address`; port 0 lets the system choose. Returns the port, 0 when it failed.
    std::uint16_t Listen(const QHostAddress& address, std::uint16_t port);

    void OnStripChanged(const HubStrip& strip, HubChange change) override;

    // A line the overview shows above the strips until it is set to "" again; `key` tells
    // the lines apart, and orders them.
    void SetNotice(const std::string& key, const std::string& text);

    // The connections open now, pages' WebSockets included.
    int Connections() const;

private:
    class Http;
    class PageFeed;

    // The answer to a request, with its headers.
    QHttpServerResponse AnswerTo(const QHttpServerRequest& request) const;
    QHttpServerResponse ResponseTo(const QHttpServerRequest& request) const;
    // The answer to a WebSocket request the feed does not take; nullopt when it takes it.
    std::optional<QHttpServerResponse> FeedRefusal(const QHttpServerRequest& request) const;
    QJsonArray NoticesJson() const;
    bool OriginAllowed(const QHttpServerRequest& request) const;
    QHttpServerResponse Resource(const char* name, const QByteArray& type) const;
    QHttpServerResponse StripsJson() const;
    QHttpServerResponse OneStripJson(const QString& label) const;
    void OnNewSocket();

    Scheduler& clock_;
    WebSettings settings_;
    std::unique_ptr<Http> http_;
    GuardedTcpServer* tcp_ = nullptr;         // the HTTP server's
    std::map<std::string, HubStrip> strips_;  // by label, in label order
    std::map<std::string, std::string> notices_;
    std::map<QWebSocket*, std::unique_ptr<PageFeed>> feeds_;
};

}  // namespace vek
