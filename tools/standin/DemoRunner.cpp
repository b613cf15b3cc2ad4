// Real-time playing of the demo script.
#include "tools/standin/DemoRunner.h"

#include <algorithm>
#include <cmath>

#include "link/WireMessages.h"
#include "sheets/SheetWriter.h"

namespace vek {

DemoRunner::DemoRunner(DemoScript& script, ClientHub& hub, double speed, QObject* parent)
    : QObject(parent), script_(script), hub_(hub), speed_(speed > 0 ? speed : 1) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &DemoRunner::SendDue);
    connect(&hub_, &ClientHub::ClientJoined, this, [this](ClientHub::ClientId id) { CatchUp(id); });
}

void DemoRunner::Start() {
    elapsed_.start();
    loopStartMs_ = 0;
    TakeLoop();
    SendDue();
}

void DemoRunner::TakeLoop() {
    loop_ = script_.NextLoop();
    next_ = 0;
    emit LoopStarted(script_.LoopsDone());
    if (loop_.SheetNumber != sheetNumber_) {
        sheetNumber_ = loop_.SheetNumber;
        emit SheetStarted(sheetNumber_, QString::fromStdString(loop_.SheetName));
    }
}

void DemoRunner::SendDue() {
    // Times are kept from one start, so late timer ticks do not add up. In script time.
    const double now = static_cast<double>(elapsed_.nsecsElapsed()) / 1e6 * speed_;
    while (true) {
        if (next_ >= loop_.Steps.size()) {
            loopStartMs_ += std::max(loop_.LengthMs, 1.0);
            TakeLoop();
        }
        const DemoStep& step = loop_.Steps[next_];
        const double due = loopStartMs_ + step.AtMs;
        if (due > now) {
            timer_.start(static_cast<int>(std::ceil((due - now) / speed_)));
            return;
        }
        Send(step);
        ++next_;
    }
}

void DemoRunner::Send(const DemoStep& step) {
    if (step.Message.empty()) return;
    if (step.Sheet) {
        const bool written = WriteScoreSheet(step.SheetPath, *step.Sheet);
        emit SheetWritten(QString::fromStdString(step.SheetPath.string()), written);
    }
    const std::uint8_t kind = step.Message.front();
    latest_[kind] = step.Message;
    // The rest period is over once the clock shows again.
    if (kind == static_cast<std::uint8_t>(MessageKind::Clock)) {
        latest_.erase(static_cast<std::uint8_t>(MessageKind::RestPeriod));
    }
    hub_.SendToAll(step.Message);
    ++sent_;
}

void DemoRunner::CatchUp(ClientHub::ClientId id) {
    for (const auto& [kind, message] : latest_) {
        if (kind == static_cast<std::uint8_t>(MessageKind::Touch)) continue;  // lamps go out
        hub_.SendTo(id, message);
    }
}

}  // namespace vek
