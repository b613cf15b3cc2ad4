// FT245R bit-bang byte protocol and USB set-up.
#include "repeater/lamps/ft245r/Ft245r.h"

#include <string>

namespace vek {
namespace {

constexpr std::uint8_t kAllPinsOut = 0xFF;
// The mode byte these boxes have always been driven with.
constexpr std::uint8_t kBitMode = 0xFF;

bool ConfigureUsb(FtdiBus& bus, FtdiHandle handle) {
    bus.SetBaudRate(handle, kFt245r.BaudRate);
    return bus.SetBitMode(handle, kAllPinsOut, kBitMode);
}

std::string CommandBytes(std::string_view command) {
    return std::string{'\xFF', '\x00', static_cast<char>(Ft245rCode(command))};
}

}  // namespace

const LampBoxKind kFt245r{"FT245R USB FIFO", "", 9600, 0, ConfigureUsb, CommandBytes};

std::uint8_t Ft245rCode(std::string_view command) {
    std::uint8_t code = 0;
    for (std::size_t k = 0; k < 4 && k < command.size(); ++k) {
        if (command[k] < '0' || command[k] > '9') code |= static_cast<std::uint8_t>(1u << k);
    }
    return code;
}

}  // namespace vek
