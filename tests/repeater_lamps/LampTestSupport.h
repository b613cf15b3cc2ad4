// Shared pieces of the lamp-output tests: a recording parallel port and the outputs wired to
// the FTDI fake, a fixed serial catalogue and a manual clock.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "FakeFtdiBus.h"
#include "form/Scheduler.h"
#include "link/BoutState.h"
#include "repeater/lamps/RepeaterLampOutputs.h"
#include "repeater/lamps/emulator/EmulatedLampBox.h"

namespace vek::test {

class RecordingParallelPort final : public ParallelPort {
public:
    std::vector<std::pair<std::int16_t, std::uint8_t>> writes;
    void WriteData(std::int16_t address, std::uint8_t byte) override {
        writes.emplace_back(address, byte);
    }
};

struct LampRig {
    explicit LampRig(std::vector<std::string> serialPorts = {})
        : catalogue(std::move(serialPorts)) {}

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
