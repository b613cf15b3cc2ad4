// The scoring-machine stand-in's announcement: its address as text, once a second, on the
// strip's announcement port.
#pragma once

#include <QHostAddress>
#include <QObject>
#include <QTimer>
#include <QUdpSocket>
#include <cstdint>

namespace vek {

class Announcer : public QObject {
    Q_OBJECT
public:
    // `announced` is the address the datagram holds; it goes to `port` of `destination`.
    Announcer(const QHostAddress& announced, const QHostAddress& destination, std::uint16_t port,
              QObject* parent = nullptr);

    // Sends one announcement now and then one every `intervalMs`.
    void Start(int intervalMs = 1000);
    void Stop() { timer_.stop(); }
    int Sent() const { return sent_; }

signals:
    // A datagram could not be sent (no route, no broadcast permission, ...).
    void SendFailed(QString error);

private:
    void Announce();

    QByteArray text_;
    QHostAddress destination_;
    std::uint16_t port_;
    QUdpSocket socket_;
    QTimer timer_;
    int sent_ = 0;
};

}  // namespace vek
