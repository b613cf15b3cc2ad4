// The venue hub's web view: the overview of every strip, one strip full screen, the overlay for
// a streaming mixer's browser source, the strips as JSON, and one WebSocket per page that carries
// each change as it arrives. Read-only: nothing a browser sends reaches a strip or the hub.
#pragma once

#include <QHostAddress>
#include <QHttpServer>
#include <QObject>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "base/Scheduler.h"
#include "hub/core/HubStrip.h"

class QWebSocket;

namespace vek {

class HubWebServer : public QObject, public HubObserver {
    Q_OBJECT
public:
    // A page gets at most one frame per `kFrameMs` (60 a second), except that a touch goes out
    // at once.
    static constexpr int kFrameMs = 17;

    // `clock` is the one that stamps the strips' last messages; it also paces the frames.
    explicit HubWebServer(Scheduler& clock, QObject* parent = nullptr);
    ~HubWebServer() override;

    // Listens on `address`; port 0 lets the system choose. Returns the port, 0 when it failed.
    std::uint16_t Listen(const QHostAddress& address, std::uint16_t port);

    void OnStripChanged(const HubStrip& strip, HubChange change) override;

private:
    class PageFeed;

    QHttpServerResponse Resource(const char* name, const QByteArray& type) const;
    QHttpServerResponse StripsJson() const;
    QHttpServerResponse OneStripJson(const QString& label) const;
    void OnNewSocket();

    Scheduler& clock_;
    QHttpServer http_;
    std::map<std::string, HubStrip> strips_;  // by label, in label order
    std::map<QWebSocket*, std::unique_ptr<PageFeed>> feeds_;
};

}  // namespace vek
