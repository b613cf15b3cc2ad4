// The lamp-hardware thread: lamp states, scans and closes in the order handed over, the lamp
// states that pile up meanwhile taken as one.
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

LampWorker::Task& LampWorker::WaitingStateLocked() {
    if (tasks_.empty() || tasks_.back().job) tasks_.emplace_back();
    return tasks_.back();
}

void LampWorker::WriteParallel(std::int16_t address, std::uint8_t byte, int times) {
    {
        std::lock_guard lock(mutex_);
        std::vector<ParallelWrite>& writes = WaitingStateLocked().parallel;
        std::erase_if(writes, [&](const ParallelWrite& w) { return w.address == address; });
        writes.push_back({address, byte, times});
    }
    changed_.notify_all();
}

void LampWorker::WriteLampBoxes(std::string lampCommand) {
    {
        std::lock_guard lock(mutex_);
        WaitingStateLocked().lampCommand = std::move(lampCommand);
    }
    changed_.notify_all();
}

void LampWorker::AddJob(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back({.job = std::move(job), .parallel = {}, .lampCommand = {}});
    }
    changed_.notify_all();
}

void LampWorker::OpenLampBoxes(std::function<void(std::optional<int>)> done) {
    AddJob([this, done = std::move(done)] { done(usb_.OpenLampBoxes()); });
}

void LampWorker::CloseLampBoxes() {
    AddJob([this] { usb_.CloseLampBoxes(); });
}

bool LampWorker::Drained() const {
    std::lock_guard lock(mutex_);
    return !busy_ && tasks_.empty();
}

bool LampWorker::WaitUntilDrained(std::chrono::milliseconds bound) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, bound, [this] { return !busy_ && tasks_.empty(); });
}

void LampWorker::RunState(const Task& state) {
    for (const ParallelWrite& w : state.parallel) {
        for (int i = 0; i < w.times; ++i) parallel_.WriteData(w.address, w.byte);
    }
    // States that came while an earlier command was on its way went no further than the
    // queue's last state: only the latest reaches the boxes, and only when it is new to them.
    if (state.lampCommand && *state.lampCommand != lastLampCommand_) {
        usb_.WriteLampBoxes(*state.lampCommand);
        lastLampCommand_ = *state.lampCommand;
    }
}

void LampWorker::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
        if (tasks_.empty()) return;  // stopping, and everything is done
        const Task task = std::move(tasks_.front());
        tasks_.pop_front();
        busy_ = true;
        lock.unlock();
        if (task.job) {
            task.job();
        } else {
            RunState(task);
        }
        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
}

}  // namespace vek
