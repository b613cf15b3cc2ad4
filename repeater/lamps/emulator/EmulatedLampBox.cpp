// The emulated lamp box's pseudo-terminal and its reading thread.
#include "repeater/lamps/emulator/EmulatedLampBox.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>

namespace vek {
namespace {

// Only 115200 maps to its own constant; any other rate is taken as 9600.
speed_t SpeedOf(int baud) {
    return baud == 115200 ? B115200 : B9600;
}

}  // namespace

EmulatedLampBox::EmulatedLampBox(const LampBoxKind& kind, Speed speed)
    : kind_(kind), speed_(speed) {
    // If this fails, master_ stays negative. Ok() is then false, no thread starts, and the
    // destructor only closes descriptors.
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0) return;
    char name[128];
    // Any failure among these steps closes the master and leaves the box unusable. portPath_ stays
    // empty.
    if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0 ||
        ::ptsname_r(master_, name, sizeof name) != 0 || ::pipe2(wake_, O_CLOEXEC) != 0) {
        ::close(master_);
        master_ = -1;
        return;
    }
    portPath_ = name;
    slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    // Raw and at the box's own speed until a client sets the line up: no echo of its answers.
    termios t{};
    if (slave_ >= 0 && ::tcgetattr(slave_, &t) == 0) {
        ::cfmakeraw(&t);
        ::cfsetspeed(&t, SpeedOf(kind_.BaudRate));
        ::tcsetattr(slave_, TCSANOW, &t);
    }
    // The thread starts only after every descriptor is in place, since Run reads master_, slave_
    // and wake_ from the start.
    thread_ = std::thread([this] { Run(); });
}

EmulatedLampBox::~EmulatedLampBox() {
    if (thread_.joinable()) {
        const char stop = 0;
        // Any byte on the wake pipe makes Run return; only then is the join safe.
        [[maybe_unused]] const auto n = ::write(wake_[1], &stop, 1);
        thread_.join();
    }
    // Descriptors are closed only after the join, so the thread never polls a closed one.
    for (int fd : {master_, slave_, wake_[0], wake_[1]}) {
        if (fd >= 0) ::close(fd);
    }
}

void EmulatedLampBox::Run() {
    for (;;) {
        pollfd fds[2] = {{master_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        // A failed poll, such as one interrupted by a signal, is simply retried.
        if (::poll(fds, 2, -1) < 0) continue;
        // The wake pipe is checked before the master, so a stop request wins even when data is
        // waiting.
        if (fds[1].revents) return;
        if (!(fds[0].revents & POLLIN)) continue;
        char buffer[256];
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0) continue;
        // In Strict mode the speed the client last set on the line is checked at read time, and
        // the whole chunk read is counted as lost.
        if (speed_ == Speed::Strict && !AtOwnSpeed()) {
            {
                std::lock_guard lock(mutex_);
                state_.bytesLost += static_cast<int>(n);
            }
            changed_.notify_all();
            continue;
        }
        for (ssize_t i = 0; i < n; ++i) Take(buffer[i]);
    }
}

bool EmulatedLampBox::AtOwnSpeed() const {
    termios t{};
    return ::tcgetattr(slave_, &t) == 0 && ::cfgetospeed(&t) == SpeedOf(kind_.BaudRate);
}

void EmulatedLampBox::Take(char byte) {
    // The ping is answered before the state changes, and the call waits until the client could
    // read the answer.
    if (byte == kLampBoxPing) {
        [[maybe_unused]] const auto n = ::write(master_, &kind_.PingAnswer, 1);
        WaitUntilDelivered();
    }
    Snapshot now;
    std::function<void(const Snapshot&)> notify;
    {
        std::lock_guard lock(mutex_);
        // This copy of the state before the byte is used to tell whether a line or relay changed;
        // it is then replaced by the new state for the callback.
        now = state_;
        state_.received += byte;
        if (byte == kLampBoxPing) {
            ++state_.pingsAnswered;
        } else if (&kind_ == &kDlpIo8) {
            ApplyDlpIo8Byte(state_.lines, byte);
        } else {
            ApplyDlpIor4Byte(state_.relays, byte);
        }
        // The callback is copied under the lock but called outside it, so it may call Now()
        // without deadlocking.
        if (state_.lines != now.lines || state_.relays != now.relays) notify = onChange_;
        now = state_;
    }
    changed_.notify_all();
    if (notify) notify(now);
}

void EmulatedLampBox::WaitUntilDelivered() const {
    // The kernel hands written bytes to the other side a moment later; an answer counts once
    // the client could read it, so a test's clock may move on at once.
    for (int tries = 0; tries < 200; ++tries) {
        int waiting = 0;
        if (::ioctl(slave_, FIONREAD, &waiting) == 0 && waiting > 0) return;
        ::usleep(500);
    }
}

EmulatedLampBox::Snapshot EmulatedLampBox::Now() const {
    std::lock_guard lock(mutex_);
    return state_;
}

bool EmulatedLampBox::WaitUntil(const std::function<bool(const Snapshot&)>& condition,
                                std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    // The predicate is checked before any waiting, and on timeout the result is whatever it gives
    // then.
    return changed_.wait_for(lock, timeout, [&] { return condition(state_); });
}

void EmulatedLampBox::SetOnChange(std::function<void(const Snapshot&)> changed) {
    std::lock_guard lock(mutex_);
    onChange_ = std::move(changed);
}

}  // namespace vek
