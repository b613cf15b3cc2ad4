// Plays the demo script in real time to every client of the hub.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <map>
#include <vector>

#include "tools/standin/ClientHub.h"
#include "tools/standin/DemoScript.h"

namespace vek {

class DemoRunner : public QObject {
    Q_OBJECT
public:
    // `speed` above 1 plays the script that many times faster than real time (a quick look at
    // every sheet kind, or a test).
    DemoRunner(DemoScript& script, ClientHub& hub, double speed = 1, QObject* parent = nullptr);

    // Sends the first messages now; the script then loops until the runner is destroyed.
    void Start();
    int MessagesSent() const { return sent_; }

signals:
    void LoopStarted(int loop);
    // The loop just started fences on another sheet than the one before: its number since the
    // start and what it is (`DemoLoop`).
    void SheetStarted(int number, QString name);
    void SheetWritten(QString path, bool written);

private:
    void TakeLoop();
    void SendDue();
    void Send(const DemoStep& step);
    // A client that joins mid-bout gets the last identity, status, clock, sheet and rest
    // message, so it shows the bout at once rather than after the next loop starts.
    void CatchUp(ClientHub::ClientId id);

    DemoScript& script_;
    ClientHub& hub_;
    double speed_;
    QTimer timer_;
    QElapsedTimer elapsed_;
    DemoLoop loop_;
    double loopStartMs_ = 0;
    std::size_t next_ = 0;
    int sheetNumber_ = 0;  // of the loop in play
    std::map<std::uint8_t, std::vector<std::uint8_t>> latest_;
    int sent_ = 0;
};

}  // namespace vek
