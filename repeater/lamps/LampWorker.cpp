// The lamp-hardware thread: the latest lamp state first, then the scans and closes in order.
#include "repeater/lamps/LampWorker.h"

#include <algorithm>
#include <utility>

namespace vek {

LampWorker::LampWorker(ParallelPort& parallel, UsbLampBoxes& usb)
    : parallel_(parallel), usb_(usb), thread_([this] { Run(); }) {}

LampWorker::~LampWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void LampWorker::WriteParallel(std::int16_t address, std::uint8_t byte, int times) {
    {
        std::lock_guard lock(mutex_);
        std::erase_if(parallelWrites_,
                      [&](const ParallelWrite& w) { return w.address == address; });
        parallelWrites_.push_back({address, byte, times});
    }
    changed_.notify_all();
}

void LampWorker::WriteLampBoxes(std::string lampCommand) {
    {
        std::lock_guard lock(mutex_);
        lampCommand_ = std::move(lampCommand);
    }
    changed_.notify_all();
}

void LampWorker::OpenLampBoxes(std::function<void(std::optional<int>)> done) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back([this, done = std::move(done)] { done(usb_.OpenLampBoxes()); });
    }
    changed_.notify_all();
}

void LampWorker::CloseLampBoxes() {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back([this] { usb_.CloseLampBoxes(); });
    }
    changed_.notify_all();
}

bool LampWorker::HasWorkLocked() const {
    return !parallelWrites_.empty() || lampCommand_ || !jobs_.empty();
}

bool LampWorker::Drained() const {
    std::lock_guard lock(mutex_);
    return !busy_ && !HasWorkLocked();
}

bool LampWorker::WaitUntilDrained(std::chrono::milliseconds bound) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, bound, [this] { return !busy_ && !HasWorkLocked(); });
}

void LampWorker::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || HasWorkLocked(); });
        if (!HasWorkLocked()) return;  // stopping, and everything is out
        busy_ = true;
        if (!parallelWrites_.empty() || lampCommand_) {
            const std::vector<ParallelWrite> writes = std::exchange(parallelWrites_, {});
            const std::optional<std::string> command = std::exchange(lampCommand_, std::nullopt);
            lock.unlock();
            for (const ParallelWrite& w : writes) {
                for (int i = 0; i < w.times; ++i) parallel_.WriteData(w.address, w.byte);
            }
            // States that came while an earlier command was on its way went no further than
            // the slot: only the latest reaches the boxes, and only when it is new to them.
            if (command && *command != lastLampCommand_) {
                usb_.WriteLampBoxes(*command);
                lastLampCommand_ = *command;
            }
        } else {
            const std::function<void()> job = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            job();
        }
        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
}

}  // namespace vek
