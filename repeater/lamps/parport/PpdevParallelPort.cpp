// Parallel-port writes through ppdev.
#include "repeater/lamps/parport/PpdevParallelPort.h"

#include <fcntl.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace vek {

std::optional<std::string> ParportDeviceFor(const ParportPaths& paths, std::uint16_t address) {
    namespace fs = std::filesystem;
    std::error_code error;
    for (const fs::directory_entry& port : fs::directory_iterator(paths.listing, error)) {
        const std::string name = port.path().filename().string();
        if (name.rfind("parport", 0) != 0) continue;
        // "base-addr" holds the base and the upper base address in decimal.
        std::ifstream file(port.path() / "base-addr");
        long base = -1;
        if (file >> base && base == address) return paths.devices + "/" + name;
    }
    return std::nullopt;
}

PpdevParallelPort::PpdevParallelPort(ParportPaths paths) : paths_(std::move(paths)) {}

PpdevParallelPort::~PpdevParallelPort() {
    for (const auto& [address, fd] : fdOf_) {
        if (fd >= 0) ::close(fd);
    }
}

int PpdevParallelPort::DeviceFd(std::uint16_t address) {
    const auto it = fdOf_.find(address);
    if (it != fdOf_.end()) return it->second;
    const std::optional<std::string> device = ParportDeviceFor(paths_, address);
    const int fd = device ? ::open(device->c_str(), O_RDWR | O_CLOEXEC) : -1;
    fdOf_[address] = fd;
    return fd;
}

void PpdevParallelPort::WriteData(std::int16_t address, std::uint8_t byte) {
    const int fd = DeviceFd(static_cast<std::uint16_t>(address));
    if (fd < 0) return;
    // Claimed only around the write, so a printer driver sharing the port is not locked out.
    if (::ioctl(fd, PPCLAIM) != 0) return;
    unsigned char data = byte;
    ::ioctl(fd, PPWDATA, &data);
    ::ioctl(fd, PPRELEASE);
}

}  // namespace vek
