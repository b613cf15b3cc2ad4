// Shared pieces of the lamp-output tests: a recording parallel port and the outputs wired to
// the FTDI fake, a fixed serial catalogue and a manual clock, on the shared Qt test
// application whose event loop brings the worker's reports back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "base/Scheduler.h"
#include "link/BoutState.h"
#include "repeater/lamps/RepeaterLampOutputs.h"
#include "repeater/lamps/emulator/EmulatedLampBox.h"
#include "tests/support/FakeFtdiBus.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/WaitUntil.h"

namespace vek::test {

// Written from the lamp outputs' worker thread.
class RecordingParallelPort final : public ParallelPort {
public:
    using Write = std::pair<std::int16_t, std::uint8_t>;
    void WriteData(std::int16_t address, std::uint8_t byte) override {
        std::lock_guard lock(mutex_);
        writes_.emplace_back(address, byte);
    }
    std::vector<Write> Writes() const {
        std::lock_guard lock(mutex_);
        return writes_;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        writes_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<Write> writes_;
};

// Runs the event loop until the outputs have nothing left to do: no scan result awaited, and
// everything handed to the worker written.
inline bool Settled(const RepeaterLampOutputs& outputs) {
    return vek::testing::WaitUntil([&] { return outputs.Drained(); });
}

// "Re-scan" and its result back on this thread: the USB boxes listed, or nothing.
inline std::optional<int> RescanAndWait(RepeaterLampOutputs& outputs) {
    outputs.Rescan();
    EXPECT_TRUE(vek::testing::WaitUntil([&] { return !outputs.Scanning(); }));
    return outputs.ListedBoxes();
}

struct LampRig {
    explicit LampRig(std::vector<std::string> serialPorts = {})
        : app((TestApp(), true)), catalogue(std::move(serialPorts)) {}
    // The worker may still be held in a stalled write; the outputs go first and wait for it.
    ~LampRig() { bus.Release(); }

    bool app;  // the Qt application comes first
    BoutState state;
    FakeFtdiBus bus;
    RecordingParallelPort parallel;
    ManualClock clock;
    FixedSerialPortCatalogue catalogue;
    UsbLampBoxes usb{bus};
    SerialLampBox serial{catalogue, clock};
    RepeaterLampOutputs outputs{state, parallel, usb, serial};
};

inline LampState LeftValid() {
    LampState l;
    l.LeftValid = true;
    return l;
}

}  // namespace vek::test
