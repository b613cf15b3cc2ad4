// DLP-IOR4 byte protocol, its USB set-up and its share of the lamp command.
#include "repeater/lamps/dlpior4/DlpIor4.h"

#include <string_view>

#include "repeater/lamps/LampTable.h"

namespace vek {
namespace {

// The letters of relays 1 to 4, in relay order.
constexpr std::string_view kCloseLetters = "QWER";

bool ConfigureUsb(FtdiBus& bus, FtdiHandle handle) {
    return bus.SetBaudRate(handle, kDlpIor4.BaudRate);
}

std::string CommandBytes(std::string_view command) {
    return std::string(command.substr(0, kRelayStringLength));
}

}  // namespace

const LampBoxKind kDlpIor4{"DLP-IOR4", "IOR4", 9600, 'R', ConfigureUsb, CommandBytes};

bool ApplyDlpIor4Byte(DlpIor4Relays& relays, char byte) {
    return ApplyDlpByte(relays, kCloseLetters, false, byte);
}

}  // namespace vek
