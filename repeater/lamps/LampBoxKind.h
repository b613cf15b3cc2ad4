// What each kind of lamp box supplies: how it is recognised, set up and fed a lamp command.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "repeater/lamps/ftdi/FtdiBus.h"

namespace vek {

struct LampBoxKind {
    std::string_view Description;  // the USB description the box reports
    std::string_view SerialName;   // "IO8" or "IOR4"; empty for a box never on a serial port
    int BaudRate;
    char PingAnswer;  // the answer to the serial ping; 0 for none
    // Kind-specific USB set-up after the open; true when the box is to be listed.
    bool (*ConfigureUsb)(FtdiBus& bus, FtdiHandle handle);
    // The bytes one 11-character lamp command becomes for this box.
    std::string (*CommandBytes)(std::string_view lampCommand);
};

// The serial ping both DLP boxes answer.
inline constexpr char kLampBoxPing = '\'';

// The DLP boxes' byte rule, box side: digit n and the n-th of `letters` name output n (1 to
// N), one switching it on and the other off. False for a byte that names no output.
template <std::size_t Size>
bool ApplyDlpByte(std::array<bool, Size>& outputs, std::string_view letters, bool digitSwitchesOn,
                  char byte) {
    const std::size_t count = letters.size();
    if (byte >= '1' && static_cast<std::size_t>(byte - '0') <= count && count < Size) {
        outputs[static_cast<std::size_t>(byte - '0')] = digitSwitchesOn;
        return true;
    }
    const auto letter = letters.find(byte);
    if (letter == std::string_view::npos || letter + 1 >= Size) return false;
    outputs[letter + 1] = !digitSwitchesOn;
    return true;
}

}  // namespace vek
