// Plays the chaos script at a rate for a time: its bytes to every client of the hub, its
// datagrams to the strip's announcement port, its resets to every connection.
#pragma once

#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QTimer>
#include <QUdpSocket>
#include <array>
#include <cstdint>
#include <deque>

#include "tools/standin/ChaosScript.h"
#include "tools/standin/ClientHub.h"

namespace vek {

struct ChaosPace {
    double Rate = 20;     // acts a second (a cut message's second half is an act of its own)
    double Seconds = 60;  // Finished after this long
    // Resets come no closer than this, so that clients are connected most of the time (they
    // come back on the next announcement).
    int ResetGapMs = 3000;
};

class ChaosRunner : public QObject {
    Q_OBJECT
public:
    ChaosRunner(ChaosScript& script, ClientHub& hub, QHostAddress datagramsTo,
                std::uint16_t announcementPort, ChaosPace pace, QObject* parent = nullptr);

    void Start();
    int Acts(ChaosKind kind) const { return acts_[static_cast<std::size_t>(kind)]; }
    std::uint64_t BytesSent() const { return bytes_; }
    int DatagramsSent() const { return datagrams_; }
    // Times the clients' connections were reset (with at least one client there).
    int Resets() const { return resets_; }

signals:
    void Finished();

private:
    void Tick();
    void Play(const ChaosAct& act);
    void Reset();

    ChaosScript& script_;
    ClientHub& hub_;
    QHostAddress datagramsTo_;
    std::uint16_t announcementPort_;
    ChaosPace pace_;
    QUdpSocket datagramSocket_;
    QTimer timer_;
    QElapsedTimer elapsed_;
    qint64 lastResetMs_ = -1;
    std::deque<std::vector<std::uint8_t>> rest_;  // pieces still to send, one a tick
    bool resetAfterRest_ = false;
    std::array<int, kChaosKinds> acts_{};
    std::uint64_t bytes_ = 0;
    int datagrams_ = 0;
    int resets_ = 0;
};

}  // namespace vek
