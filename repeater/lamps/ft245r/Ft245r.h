// FT245R USB FIFO in bit-bang mode: its eight pins are set by one code byte, sent after a
// 0xFF, 0x00 lead-in; bits 0 to 3 follow relays 4 to 1 of the lamp command.
#pragma once

#include <cstdint>
#include <string_view>

#include "repeater/lamps/LampBoxKind.h"

namespace vek {

extern const LampBoxKind kFt245r;

// Bit k is set when character k of the command is not a digit, that is, when its lamp is lit.
std::uint8_t Ft245rCode(std::string_view lampCommand);

}  // namespace vek
