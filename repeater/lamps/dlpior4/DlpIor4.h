// DLP-IOR4: four relays, a letter closes its relay and the relay's digit opens it; it takes
// the relay string of the lamp command and answers the ping with "R".
#pragma once

#include <array>

#include "repeater/lamps/LampBoxKind.h"

namespace vek {

extern const LampBoxKind kDlpIor4;

// Relays 1 to 4 as the box holds them, true when closed (index 0 unused).
using DlpIor4Relays = std::array<bool, 5>;

// The box's side: applies one received byte; false for a byte that names no relay.
bool ApplyDlpIor4Byte(DlpIor4Relays& relays, char byte);

}  // namespace vek
