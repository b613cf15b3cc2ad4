// Timing of the chaos acts.
#include "tools/standin/ChaosRunner.h"

#include <algorithm>
#include <cmath>

namespace vek {

// Plays a ChaosScript on a precise timer. On each tick it either sends the next queued piece of a
// split act or plays a new act. A new act sends its datagrams by UDP to the announcement port and
// its first piece to every client of the hub. After Seconds of elapsed time the timer stops and
// Finished is emitted. Resets asked for by acts are spaced at least ResetGapMs apart and wait
// until the act's other pieces are sent.
ChaosRunner::ChaosRunner(ChaosScript& script, ClientHub& hub, QHostAddress datagramsTo,
                         std::uint16_t announcementPort, ChaosPace pace, QObject* parent)
    : QObject(parent),
      script_(script),
      hub_(hub),
      datagramsTo_(std::move(datagramsTo)),
      announcementPort_(announcementPort),
      pace_(pace) {
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &ChaosRunner::Tick);
}

void ChaosRunner::Start() {
    elapsed_.start();
    // A rate of zero or below counts as one act a second. A rate of 20 gives 50 ms, and 5000 would
    // round to 0 and is raised to 1 ms.
    const double rate = pace_.Rate > 0 ? pace_.Rate : 1;
    timer_.start(std::max(1, static_cast<int>(std::lround(1000.0 / rate))));
}

void ChaosRunner::Tick() {
    // The time limit is checked before anything is sent, so the tick that finds the time is up
    // sends nothing.
    if (static_cast<double>(elapsed_.elapsed()) >= pace_.Seconds * 1000) {
        timer_.stop();
        emit Finished();
        return;
    }
    // The rest of a cut message comes in an arrival of its own.
    if (!rest_.empty()) {
        const std::vector<std::uint8_t> piece = std::move(rest_.front());
        rest_.pop_front();
        hub_.SendToAll(piece);
        bytes_ += piece.size();
        // A reset held back for this act happens only after its last piece has gone out.
        if (rest_.empty() && resetAfterRest_) {
            resetAfterRest_ = false;
            Reset();
        }
        return;
    }
    Play(script_.Next());
}

void ChaosRunner::Play(const ChaosAct& act) {
    // Acts are counted by kind even when they carry no pieces.
    ++acts_[static_cast<std::size_t>(act.Kind)];
    for (const std::string& datagram : act.Datagrams) {
        datagramSocket_.writeDatagram(QByteArray::fromStdString(datagram), datagramsTo_,
                                      announcementPort_);
        ++datagrams_;
    }
    if (act.Pieces.empty()) return;
    hub_.SendToAll(act.Pieces.front());
    bytes_ += act.Pieces.front().size();
    rest_.assign(act.Pieces.begin() + 1, act.Pieces.end());
    // lastResetMs_ is -1 until the first counted reset, so the first reset an act asks for is
    // always due.
    const bool resetDue = lastResetMs_ < 0 || elapsed_.elapsed() - lastResetMs_ >= pace_.ResetGapMs;
    if (!act.ResetAfter || !resetDue) return;
    if (rest_.empty()) {
        Reset();
    } else {
        resetAfterRest_ = true;
    }
}

// A reset with no client connected resets nothing and is not counted.
void ChaosRunner::Reset() {
    // The time of the last reset moves only when some client was actually reset.
    if (hub_.ResetAll() == 0) return;
    ++resets_;
    lastResetMs_ = elapsed_.elapsed();
}

}  // namespace vek
