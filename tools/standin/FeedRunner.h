// One bout at a steady pace, to measure what following it costs a board: the clock at a set
// number of messages a second and both lamps lit and put out at a set interval, the fencers
// named with their pictures, a score and the strip's pool sheet, for a set time.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <string>
#include <vector>

#include "sheets/ScoreSheet.h"
#include "tools/standin/ClientHub.h"
#include "tools/standin/DemoFolder.h"

namespace vek {

struct FeedPace {
    double Rate = 10;  // clock messages a second; 0: the clock stands and none are sent
    // The clock runs down from this and starts over from it when it runs out: 180'000 (3:00)
    // shows whole seconds until the last ten; 10'000 shows hundredths all the while, so that
    // every message changes the clock shown.
    int ClockFromMs = 180'000;
    int LampEveryMs = 2000;  // the lamps light for this long, then stay out as long; 0: never
    double Seconds = 60;     // Finished after this long (0: never)
    int PoolSize = 16;       // fencers of the strip's pool sheet
    int StripNumber = 1;
    std::string StripText = "1";
};

// The bout the feed serves: its pool, whose next bout is on the strip, and the messages a
// client is sent as it joins.
struct FeedBout {
    ScoreSheetState Pool;
    std::vector<std::uint8_t> Identity;
    std::vector<std::uint8_t> Status;
    std::vector<std::uint8_t> Sheet;
};
FeedBout MakeFeedBout(const FeedPace& pace, const DemoFolder& folder);

class FeedRunner : public QObject {
    Q_OBJECT
public:
    // Writes the pool sheet into `folder` as it starts (the pictures are the caller's).
    FeedRunner(FeedPace pace, DemoFolder folder, ClientHub& hub, QObject* parent = nullptr);

    // False when the pool sheet could not be written (the feed runs all the same).
    bool Start();
    const FeedBout& Bout() const { return bout_; }
    std::uint64_t ClockMessages() const { return clocks_; }
    std::uint64_t LampChanges() const { return lampChanges_; }
    std::uint64_t MessagesSent() const { return sent_; }
    // How long it ran: until Finished, or until now.
    double SecondsRun() const;

signals:
    void Finished();

private:
    // Sends every clock message and lamp change due by `ms` from the start.
    void SendDue(double ms);
    void Tick();
    void Finish();
    void Send(const std::vector<std::uint8_t>& message);
    std::vector<std::uint8_t> ClockAt(std::uint64_t tick) const;
    std::vector<std::uint8_t> Lamps() const;
    void Greet(ClientHub::ClientId id);

    FeedPace pace_;
    DemoFolder folder_;
    ClientHub& hub_;
    FeedBout bout_;
    QTimer timer_;
    QTimer end_;
    QElapsedTimer elapsed_;
    bool running_ = false;
    bool lit_ = false;
    std::uint64_t clocks_ = 0;
    std::uint64_t lampChanges_ = 0;
    std::uint64_t sent_ = 0;
    double secondsRun_ = 0;
};

}  // namespace vek
