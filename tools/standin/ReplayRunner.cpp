// Replay of a recorded bout-state stream.
#include "tools/standin/ReplayRunner.h"

#include <cmath>

#include "tools/standin/MessageFraming.h"

namespace vek {

// messages_ are spans into stream_, so stream_ must not be resized or reassigned after the split.
ReplayRunner::ReplayRunner(std::vector<std::uint8_t> stream, double rate, ClientHub& hub,
                           QObject* parent)
    : QObject(parent), stream_(std::move(stream)), rate_(rate), hub_(hub) {
    messages_ = SplitIntoMessages(stream_);
    connect(&hub_, &ClientHub::ClientJoined, this, [this](ClientHub::ClientId id) { Begin(id); });
    connect(&hub_, &ClientHub::ClientLeft, this,
            [this](ClientHub::ClientId id) { feeds_.erase(id); });
}

void ReplayRunner::Begin(ClientHub::ClientId id) {
    // A rate of zero or below sends the whole stream in one write, with no feed or timer.
    if (rate_ <= 0) {
        hub_.SendTo(id, stream_);
        emit ClientServed(id);
        return;
    }
    Feed& feed = feeds_[id];
    feed.Timer = std::make_unique<QTimer>();
    feed.Timer->setTimerType(Qt::PreciseTimer);
    // The interval in milliseconds comes from messages per second; a rate of 4 gives 250 ms.
    feed.Timer->setInterval(static_cast<int>(std::lround(1000.0 / rate_)));
    connect(feed.Timer.get(), &QTimer::timeout, this, [this, id] { SendNext(id); });
    feed.Timer->start();
    // Sends the first message right away rather than after one interval.
    SendNext(id);
}

void ReplayRunner::SendNext(ClientHub::ClientId id) {
    const auto it = feeds_.find(id);
    if (it == feeds_.end()) return;
    Feed& feed = it->second;
    if (feed.Next < messages_.size()) hub_.SendTo(id, messages_[feed.Next++]);
    if (feed.Next >= messages_.size()) {
        // Erasing the feed destroys its timer, which ends the sends. An empty stream serves the
        // client on this first call.
        feeds_.erase(it);
        emit ClientServed(id);
    }
}

}  // namespace vek
