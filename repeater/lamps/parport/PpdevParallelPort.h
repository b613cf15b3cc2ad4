// The parallel port through the kernel's parport devices: an I/O address is mapped to the
// port whose base address the kernel lists as that number, and the byte goes out through the
// device's data-register write while the port is claimed.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "repeater/lamps/parport/ParallelPort.h"

namespace vek {

struct ParportPaths {
    std::string listing = "/proc/sys/dev/parport";  // parportN/base-addr per port
    std::string devices = "/dev";                   // parportN device files
};

// The device file of the port whose base address is `address`, from the kernel's listing.
std::optional<std::string> ParportDeviceFor(const ParportPaths& paths, std::uint16_t address);

class PpdevParallelPort final : public ParallelPort {
public:
    explicit PpdevParallelPort(ParportPaths paths = {});
    ~PpdevParallelPort() override;
    PpdevParallelPort(const PpdevParallelPort&) = delete;
    PpdevParallelPort& operator=(const PpdevParallelPort&) = delete;

    void WriteData(std::int16_t address, std::uint8_t byte) override;

private:
    int DeviceFd(std::uint16_t address);

    ParportPaths paths_;
    // Address to open descriptor (-1 where none opened), looked up once and held for the run.
    std::map<std::uint16_t, int> fdOf_;
};

}  // namespace vek
