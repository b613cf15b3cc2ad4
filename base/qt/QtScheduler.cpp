// Single-shot QTimers, one per armed call.
#include "base/qt/QtScheduler.h"

#include <algorithm>

namespace vek {

// The clock starts at construction, so NowMs counts milliseconds from the moment this scheduler
// was made.
QtScheduler::QtScheduler(QObject* parent) : QObject(parent) {
    clock_.start();
}

QtScheduler::~QtScheduler() {
    // Only timers still pending are deleted here; those already handed to deleteLater are children
    // of this object and go with it.
    for (auto& [token, pending] : pending_) delete pending.timer;
}

// Tokens start at 1 and only grow, so a cancelled or fired token is never handed out again. A
// negative delay is clamped to 0.
Scheduler::Token QtScheduler::After(int delayMs, std::function<void()> fire) {
    const Token token = ++lastToken_;
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, [this, token] { Fire(token); });
    pending_.emplace(token, Pending{timer, std::move(fire)});
    timer->start(std::max(delayMs, 0));
    return token;
}

void QtScheduler::Cancel(Token token) {
    const auto found = pending_.find(token);
    if (found == pending_.end()) return;
    found->second.timer->stop();
    found->second.timer->deleteLater();
    pending_.erase(found);
}

// The callback is moved out and its entry erased before it runs, so it may call After or Cancel,
// and a Cancel of its own token then finds nothing.
void QtScheduler::Fire(Token token) {
    const auto found = pending_.find(token);
    if (found == pending_.end()) return;
    auto fire = std::move(found->second.fire);
    found->second.timer->deleteLater();
    pending_.erase(found);
    fire();
}

}  // namespace vek
