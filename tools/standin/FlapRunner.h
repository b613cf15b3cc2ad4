// The scoring-machine stand-in stopping and starting again: each run announces, serves a short
// bout to whoever connects and then goes away, its clients' connections closed, for a random gap.
#pragma once

#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "tools/standin/Announcer.h"
#include "tools/standin/ClientHub.h"
#include "tools/standin/DemoFolder.h"

namespace vek {

struct FlapPlan {
    QHostAddress Host = QHostAddress::LocalHost;  // announced, and listened on
    std::uint16_t BoutStreamPort = 0;
    QHostAddress AnnounceTo = QHostAddress::LocalHost;
    std::uint16_t AnnouncementPort = 0;
    int Times = 1000;  // runs
    int MinGapMs = 50;
    int MaxGapMs = 500;
    int RunMs = 1500;  // how long each run serves
    int AnnounceEveryMs = 1000;
    std::uint64_t Seed = 1;
};

class FlapRunner : public QObject {
    Q_OBJECT
public:
    // `folder` names the pictures of the bout's fencers.
    FlapRunner(FlapPlan plan, DemoFolder folder, QObject* parent = nullptr);
    ~FlapRunner() override;

    void Start();
    int Runs() const { return run_; }
    std::uint64_t ClientsServed() const { return clientsServed_; }
    int RunsWithoutClient() const { return runsWithoutClient_; }
    int RunsNotListening() const { return runsNotListening_; }
    // Messages sent to the clients of a run (to none when none was there).
    std::uint64_t MessagesSent() const { return sent_; }
    // The longest time from a run's first announcement to a client's greeting.
    qint64 SlowestReconnectMs() const { return slowestMs_; }

signals:
    // Run `run` (from 1) started announcing at `epochMs` (milliseconds since 1970, UTC).
    void RunStarted(int run, qint64 epochMs);
    // A client greeted `ms` after the run's first announcement.
    void ClientGreeted(int run, qint64 ms);
    // The port could not be listened on: the run announces nothing and is skipped.
    void ListenFailed(int run, QString error);
    void Finished();

private:
    void StartRun();
    void StopRun();
    void Tick();
    void Send(const std::vector<std::uint8_t>& message);

    FlapPlan plan_;
    DemoFolder folder_;
    std::mt19937_64 random_;
    std::unique_ptr<ClientHub> hub_;
    std::unique_ptr<Announcer> announcer_;
    std::vector<std::unique_ptr<ClientHub>> closing_;  // hubs whose clients are being let go
    QTimer runTimer_;
    QTimer gapTimer_;
    QTimer clockTimer_;
    QElapsedTimer sinceAnnounced_;
    std::vector<std::vector<std::uint8_t>> opening_;  // identity, status, clock for joiners
    int run_ = 0;
    int ticks_ = 0;
    int greetedThisRun_ = 0;
    std::uint64_t clientsServed_ = 0;
    int runsWithoutClient_ = 0;
    int runsNotListening_ = 0;
    std::uint64_t sent_ = 0;
    qint64 slowestMs_ = 0;
};

}  // namespace vek
