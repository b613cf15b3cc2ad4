// DLP-IO8 byte protocol, its USB set-up and its share of the lamp command.
#include "repeater/lamps/dlpio8/DlpIo8.h"

#include <string_view>

#include "repeater/lamps/LampTable.h"

namespace vek {
namespace {

// The letters of lines 1 to 8, in line order.
constexpr std::string_view kLowLetters = "QWERTYUI";

bool ConfigureUsb(FtdiBus& bus, FtdiHandle handle) {
    return bus.SetBaudRate(handle, kDlpIo8.BaudRate);
}

std::string CommandBytes(std::string_view command) {
    return std::string(command.substr(kRelayStringLength, kLineStringLength));
}

}  // namespace

const LampBoxKind kDlpIo8{"DLP-IO8", "IO8", 115200, 'Q', ConfigureUsb, CommandBytes};

bool ApplyDlpIo8Byte(DlpIo8Lines& lines, char byte) {
    return ApplyDlpByte(lines, kLowLetters, true, byte);
}

}  // namespace vek
