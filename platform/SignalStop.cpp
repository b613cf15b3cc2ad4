// Stop signals read from a descriptor: no handler, no global state.
#include "platform/SignalStop.h"

#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace vek {
namespace {

sigset_t StopSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

}  // namespace

void BlockStopSignals() {
    const sigset_t set = StopSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

SignalStop::SignalStop(QObject* parent) : QObject(parent) {
    const sigset_t set = StopSignals();
    // The signals must already be blocked by BlockStopSignals, or they keep their default action
    // and never reach the descriptor; on failure fd_ stays negative, no notifier is made and
    // Stopped never fires.
    fd_ = signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    if (fd_ < 0) return;
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
        signalfd_siginfo info{};
        // The descriptor is non-blocking, so this drains every signal queued before the
        // activation, one Stopped each, and ends when read comes back short or fails.
        while (read(fd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
            emit Stopped(static_cast<int>(info.ssi_signo));
        }
    });
}

SignalStop::~SignalStop() {
    // The notifier goes first so that it never watches a descriptor already closed.
    notifier_.reset();
    if (fd_ >= 0) close(fd_);
}

}  // namespace vek
