// Pacing of the soak's day and serving of its final state.
#include "tools/standin/SoakRunner.h"

#include <algorithm>
#include <cmath>

#include "link/WireMessages.h"
#include "sheets/SheetWriter.h"

namespace vek {
namespace {

// Messages sent in one go before the event loop runs again, so clients joining, leaving and
// reading are seen while the day goes on.
constexpr int kBatch = 512;
// Quiet before the final state, once every client has been sent the whole day.
constexpr int kQuietMs = 300;
// The longest the final state waits for a client that does not read.
constexpr int kFinalDeadlineMs = 10'000;

}  // namespace

SoakRunner::SoakRunner(SoakScript* script, std::vector<DemoStep> finalState, ClientHub& hub,
                       SoakPace pace, QObject* parent)
    : QObject(parent), script_(script), final_(std::move(finalState)), hub_(hub), pace_(pace) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &SoakRunner::Pump);
    quiet_.setSingleShot(true);
    connect(&quiet_, &QTimer::timeout, this, &SoakRunner::SendFinalState);
    finalDeadline_.setSingleShot(true);
    connect(&finalDeadline_, &QTimer::timeout, this, &SoakRunner::SendFinalState);
    linger_.setSingleShot(true);
    connect(&linger_, &QTimer::timeout, this, &SoakRunner::Finished);
    connect(&hub_, &ClientHub::ClientJoined, this, [this](ClientHub::ClientId id) { Greet(id); });
    connect(&hub_, &ClientHub::ClientGreeted, this, [this] {
        ++greeted_;
        if (!started_ && greeted_ >= pace_.WaitForClients) Begin();
    });
    // A slow reader that catches up, or leaves, lets the day go on.
    const auto readersCaughtUp = [this] {
        if (dayOver_ && !finalSent_) {
            SendFinalStateWhenQuiet();
        } else if (waitingForReaders_ && hub_.MostQueued() < pace_.MostQueuedBytes) {
            waitingForReaders_ = false;
            Pump();
        }
    };
    connect(&hub_, &ClientHub::Written, this, readersCaughtUp);
    connect(&hub_, &ClientHub::ClientLeft, this, readersCaughtUp);
}

void SoakRunner::Start() {
    if (script_ == nullptr || pace_.WaitForClients <= 0) Begin();
}

void SoakRunner::Begin() {
    if (started_) return;
    started_ = true;
    elapsed_.start();
    emit DayStarted();
    if (script_ == nullptr) {
        EndDay();
        return;
    }
    Pump();
}

void SoakRunner::Pump() {
    if (dayOver_ || waitingForReaders_) return;
    const double seconds = static_cast<double>(elapsed_.nsecsElapsed()) / 1e9;
    if (pace_.Seconds > 0 && seconds >= pace_.Seconds) {
        cutShort_ = true;
        EndDay();
        return;
    }
    // With a rate: what is due by now, from the start, so late ticks catch up.
    const double due = pace_.Rate > 0 ? seconds * pace_.Rate : 0;
    for (int n = 0; n < kBatch; ++n) {
        if (hub_.MostQueued() >= pace_.MostQueuedBytes) {
            waitingForReaders_ = true;  // `Written` goes on
            return;
        }
        if (pace_.Rate > 0 && static_cast<double>(daySent_) >= due) {
            const double wait = (static_cast<double>(daySent_) + 1) / pace_.Rate - seconds;
            timer_.start(std::clamp(static_cast<int>(std::ceil(wait * 1000)), 1, 1000));
            return;
        }
        std::optional<DemoStep> step = script_->Next();
        if (!step) {
            EndDay();
            return;
        }
        Send(*step);
        ++daySent_;
    }
    timer_.start(0);
}

void SoakRunner::Send(const DemoStep& step) {
    if (step.Sheet) {
        if (WriteScoreSheet(step.SheetPath, *step.Sheet)) {
            ++sheets_;
        } else {
            ++sheetsFailed_;
            emit SheetFailed(QString::fromStdString(step.SheetPath.string()));
        }
    }
    const std::uint8_t kind = step.Message.front();
    latest_[kind] = step.Message;
    if (kind == static_cast<std::uint8_t>(MessageKind::Clock)) {
        latest_.erase(static_cast<std::uint8_t>(MessageKind::RestPeriod));
    }
    hub_.SendToAll(step.Message);
    ++sent_;
}

void SoakRunner::EndDay() {
    timer_.stop();
    dayOver_ = true;
    daySeconds_ = static_cast<double>(elapsed_.nsecsElapsed()) / 1e9;
    finalDeadline_.start(kFinalDeadlineMs);
    SendFinalStateWhenQuiet();
}

void SoakRunner::SendFinalStateWhenQuiet() {
    if (hub_.MostQueued() > 0) {
        quiet_.stop();  // `Written` comes back here
        return;
    }
    if (!quiet_.isActive()) quiet_.start(script_ == nullptr ? 0 : kQuietMs);
}

void SoakRunner::SendFinalState() {
    if (finalSent_) return;
    finalSent_ = true;
    quiet_.stop();
    finalDeadline_.stop();
    for (const DemoStep& step : final_) Send(step);
    emit FinalStateSent();
    if (pace_.LingerSeconds >= 0) {
        linger_.start(static_cast<int>(std::lround(pace_.LingerSeconds * 1000)));
    }
}

// A client that joins during the day gets the last identity, status, clock, sheet and rest
// message so it shows the bout at once; one that joins later gets the final state.
void SoakRunner::Greet(ClientHub::ClientId id) {
    if (finalSent_) {
        for (const DemoStep& step : final_) hub_.SendTo(id, step.Message);
        return;
    }
    for (const auto& [kind, message] : latest_) {
        if (kind == static_cast<std::uint8_t>(MessageKind::Touch)) continue;  // lamps go out
        hub_.SendTo(id, message);
    }
}

}  // namespace vek
