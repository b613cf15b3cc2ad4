// DLP-IO8: eight output lines, a digit raises its line and the line's letter lowers it; it
// takes the line string of the lamp command and answers the ping with "Q".
#pragma once

#include <array>

#include "repeater/lamps/LampBoxKind.h"

namespace vek {

extern const LampBoxKind kDlpIo8;

// Lines 1 to 8 as the box holds them (index 0 unused).
using DlpIo8Lines = std::array<bool, 9>;

// The box's side: applies one received byte; false for a byte that names no line.
bool ApplyDlpIo8Byte(DlpIo8Lines& lines, char byte);

}  // namespace vek
