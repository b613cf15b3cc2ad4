// The client side of a strip: announcement, connection, greeting.
#include "tools/scoring-machine/StripListener.h"

#include <QNetworkDatagram>

#include "link/WireMessages.h"

namespace vek {

StripListener::StripListener(std::uint16_t announcementPort, std::uint16_t boutStreamPort,
                             QObject* parent)
    : QObject(parent), announcementPort_(announcementPort), boutStreamPort_(boutStreamPort) {
    connect(&udp_, &QUdpSocket::readyRead, this, &StripListener::ReadAnnouncements);
    connect(&tcp_, &QTcpSocket::connected, this, [this] {
        tcp_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        tcp_.write(reinterpret_cast<const char*>(kGreeting.data()), kGreeting.size());
        emit Connected(tcp_.peerAddress().toString());
    });
    connect(&tcp_, &QTcpSocket::readyRead, this, [this] { emit BytesArrived(tcp_.readAll()); });
    connect(&tcp_, &QTcpSocket::disconnected, this, [this] {
        tcp_.abort();
        emit Disconnected();
    });
    // A failed attempt leaves the socket closed; the next announcement tries again.
    connect(&tcp_, &QTcpSocket::errorOccurred, this, [this] {
        if (tcp_.state() != QAbstractSocket::ConnectedState) tcp_.abort();
    });
}

bool StripListener::Start() {
    return udp_.bind(QHostAddress::AnyIPv4, announcementPort_,
                     QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint);
}

void StripListener::ReadAnnouncements() {
    while (udp_.hasPendingDatagrams()) {
        const QString text = QString::fromLatin1(udp_.receiveDatagram().data()).trimmed();
        // Any text with three dots is taken for an address; the rest is ignored.
        if (text.count('.') < 3) continue;
        if (tcp_.state() != QAbstractSocket::UnconnectedState) continue;
        tcp_.connectToHost(text, boutStreamPort_);
    }
}

}  // namespace vek
