// The client side of a strip for the tools: the strip client of the programs, handing on
// every byte received instead of decoding it.
#pragma once

#include <QObject>
#include <cstdint>

#include "base/qt/QtEventPump.h"
#include "link/StripClient.h"
#include "link/qt/QtStripSockets.h"

namespace vek {

// Used by the stand-in's recorder and by the decode tool. When the connection closes, the
// next announcement connects again, as the programs do. The announcement port is shared, so
// that a tool can listen in beside a program on the same strip.
class StripListener : public QObject {
    Q_OBJECT
public:
    StripListener(std::uint16_t announcementPort, std::uint16_t boutStreamPort,
                  QObject* parent = nullptr);

    // Binds the announcement port; false (see ErrorString) when it cannot.
    bool Start();
    QString ErrorString() const { return announcements_.ErrorString(); }

signals:
    void Connected(QString host);
    void BytesArrived(QByteArray bytes);
    void Disconnected();

private:
    QtAnnouncementSocket announcements_{PortSharing::Shared};
    QtBoutConnection connection_;
    QtEventPump pump_;
    StripClient client_;
};

}  // namespace vek
