// The scoring-machine stand-in's announcement datagrams.
#include "tools/standin/Announcer.h"

namespace vek {

// Sends the announced address as Latin-1 text in one UDP datagram to the destination port on each
// timer tick. Start arms the timer and also sends at once, so the first announcement does not wait
// a full interval.
Announcer::Announcer(const QHostAddress& announced, const QHostAddress& destination,
                     std::uint16_t port, QObject* parent)
    : QObject(parent),
      text_(announced.toString().toLatin1()),
      destination_(destination),
      port_(port) {
    connect(&timer_, &QTimer::timeout, this, &Announcer::Announce);
}

void Announcer::Start(int intervalMs) {
    timer_.start(intervalMs);
    Announce();
}

void Announcer::Announce() {
    // A send counts only when the whole text went out; a short or failed send emits SendFailed
    // with the socket's error text.
    if (socket_.writeDatagram(text_, destination_, port_) == text_.size()) {
        ++sent_;
    } else {
        emit SendFailed(socket_.errorString());
    }
}

}  // namespace vek
