// Sends the soak's day to every client of the hub as fast as the slowest one reads (or at a
// set rate), then its final state, which it keeps serving to clients that join later.
//
// The clients decode what has arrived and put nothing together across arrivals: a message
// that a full receive window cut in two puts a client out of step until a byte it takes for
// a discarding kind. So the final state goes only once every client has read the whole day
// and the line has been quiet a moment: it then arrives on its own, and whole.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <map>
#include <vector>

#include "tools/standin/ClientHub.h"
#include "tools/standin/SoakScript.h"

namespace vek {

struct SoakPace {
    double Rate = 0;            // messages a second; 0: as fast as the clients read
    double Seconds = 3600;      // the day is cut short after this long (0: never)
    int WaitForClients = 0;     // the day starts once this many clients have greeted
    double LingerSeconds = -1;  // after the final state: Finished after this long (below 0: never)
    // No client is given more while it has this many bytes still to read.
    qint64 MostQueuedBytes = 256 * 1024;
};

class SoakRunner : public QObject {
    Q_OBJECT
public:
    // `script` is null for the final state alone: it is sent at once and then served.
    SoakRunner(SoakScript* script, std::vector<DemoStep> finalState, ClientHub& hub, SoakPace pace,
               QObject* parent = nullptr);

    void Start();
    // Every message sent to all clients: the day's and the final state's.
    std::uint64_t MessagesSent() const { return sent_; }
    std::uint64_t DayMessagesSent() const { return daySent_; }
    int SheetsWritten() const { return sheets_; }
    int SheetsFailed() const { return sheetsFailed_; }
    bool CutShort() const { return cutShort_; }
    bool DayOver() const { return dayOver_; }
    bool FinalStateServed() const { return finalSent_; }
    double DaySeconds() const { return daySeconds_; }

signals:
    void DayStarted();
    // The final state has been sent to every client.
    void FinalStateSent();
    void Finished();
    void SheetFailed(QString path);

private:
    void Begin();
    void Pump();
    void Send(const DemoStep& step);
    void EndDay();
    void SendFinalStateWhenQuiet();
    void SendFinalState();
    void Greet(ClientHub::ClientId id);

    SoakScript* script_;
    std::vector<DemoStep> final_;
    ClientHub& hub_;
    SoakPace pace_;
    QTimer timer_;
    QTimer linger_;
    QTimer quiet_;
    QTimer finalDeadline_;  // a client that reads nothing holds the final state back no longer
    QElapsedTimer elapsed_;
    std::map<std::uint8_t, std::vector<std::uint8_t>> latest_;  // for clients that join
    bool started_ = false;
    bool waitingForReaders_ = false;
    bool dayOver_ = false;
    bool finalSent_ = false;
    bool cutShort_ = false;
    int greeted_ = 0;
    std::uint64_t sent_ = 0;
    std::uint64_t daySent_ = 0;
    int sheets_ = 0;
    int sheetsFailed_ = 0;
    double daySeconds_ = 0;
};

}  // namespace vek
