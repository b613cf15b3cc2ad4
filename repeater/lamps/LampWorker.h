// The one thread that talks to the lamp hardware: the parallel port and the USB lamp boxes.
// The window's thread hands it lamp states and jobs and never waits for it, so a box that
// stops taking data holds up nothing but the boxes.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "repeater/lamps/ftdi/UsbLampBoxes.h"
#include "repeater/lamps/parport/ParallelPort.h"

namespace vek {

class LampWorker {
public:
    // From here on only the worker touches `parallel` and `usb` (and the bus behind it), until
    // it has been destroyed.
    LampWorker(ParallelPort& parallel, UsbLampBoxes& usb);
    // Writes and runs what is still handed over, then stops.
    ~LampWorker();
    LampWorker(const LampWorker&) = delete;
    LampWorker& operator=(const LampWorker&) = delete;

    // `byte` to the parallel port at `address`, `times` writes in a row. Writes for one address
    // that have not gone out yet are replaced by the latest (unless a scan or close came
    // between).
    void WriteParallel(std::int16_t address, std::uint8_t byte, int times);
    // The lamp command for the USB boxes. One that has not gone out yet is replaced by the
    // latest (unless a scan or close came between); the boxes get a command only when it
    // differs from the one they got last.
    void WriteLampBoxes(std::string lampCommand);
    // Finds and opens the USB boxes again, then calls `done` on the worker's thread with the
    // number listed, or nothing when the devices could not be counted.
    void OpenLampBoxes(std::function<void(std::optional<int>)> done);
    void CloseLampBoxes();

    // Everything handed over so far is done.
    bool Drained() const;
    // Waits at most `bound` for that; false when the time ran out first.
    bool WaitUntilDrained(std::chrono::milliseconds bound) const;

private:
    struct ParallelWrite {
        std::int16_t address;
        std::uint8_t byte;
        int times;
    };
    // A scan or a close, or else a lamp state: the latest byte per parallel address and the
    // latest lamp command.
    struct Task {
        std::function<void()> job;
        std::vector<ParallelWrite> parallel;
        std::optional<std::string> lampCommand;
    };
    // The lamp state still waiting at the end of the queue, a new one when a job is last.
    Task& WaitingStateLocked();
    void AddJob(std::function<void()> job);
    void RunState(const Task& state);
    void Run();

    ParallelPort& parallel_;
    UsbLampBoxes& usb_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    // In the order handed over: lamp states that follow one another are taken as one, and a
    // state handed over after a scan or a close comes after it.
    std::deque<Task> tasks_;
    bool busy_ = false;
    bool stopping_ = false;
    std::string lastLampCommand_;  // the worker's own

    std::thread thread_;  // last: starts once the rest is in place
};

}  // namespace vek
