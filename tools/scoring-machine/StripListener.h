// The client side of a strip: waits for the scoring machine's announcement, connects to its
// bout-state port, greets, and hands on every byte received.
#pragma once

#include <QObject>
#include <QTcpSocket>
#include <QUdpSocket>
#include <cstdint>

namespace vek {

// Used by the stand-in's recorder and by the decode tool. When the connection closes, the
// next announcement connects again, as the programs do.
class StripListener : public QObject {
    Q_OBJECT
public:
    StripListener(std::uint16_t announcementPort, std::uint16_t boutStreamPort,
                  QObject* parent = nullptr);

    // Binds the announcement port; false (see ErrorString) when it cannot.
    bool Start();
    QString ErrorString() const { return udp_.errorString(); }

signals:
    void Connected(QString host);
    void BytesArrived(QByteArray bytes);
    void Disconnected();

private:
    void ReadAnnouncements();

    std::uint16_t announcementPort_;
    std::uint16_t boutStreamPort_;
    QUdpSocket udp_;
    QTcpSocket tcp_;
};

}  // namespace vek
