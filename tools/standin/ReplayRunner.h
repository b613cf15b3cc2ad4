// Serves a recorded bout-state stream, as it stands, to each client from its start.
#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "tools/standin/ClientHub.h"

namespace vek {

// Each client gets the whole stream once, message by message at `rate` messages a second
// (all at once for 0); the connection then stays open and idle.
class ReplayRunner : public QObject {
    Q_OBJECT
public:
    ReplayRunner(std::vector<std::uint8_t> stream, double rate, ClientHub& hub,
                 QObject* parent = nullptr);

signals:
    void ClientServed(vek::ClientHub::ClientId id);

private:
    struct Feed {
        std::size_t Next = 0;
        std::unique_ptr<QTimer> Timer;
    };

    void Begin(ClientHub::ClientId id);
    void SendNext(ClientHub::ClientId id);

    std::vector<std::uint8_t> stream_;
    std::vector<std::span<const std::uint8_t>> messages_;
    double rate_;
    ClientHub& hub_;
    std::map<ClientHub::ClientId, Feed> feeds_;
};

}  // namespace vek
