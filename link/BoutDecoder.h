// Cuts the received bytes of the bout-state connection into messages and hands each one
// to the program's appliers. One decoder serves both programs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "link/ByteSource.h"
#include "link/WireMessages.h"

namespace vek {

// Each program implements the appliers it needs; the others do nothing.
class BoutAppliers {
public:
    virtual ~BoutAppliers() = default;
    virtual void OnIdentity(const IdentityMessage&) {}
    virtual void OnStatus(const StatusMessage&) {}
    virtual void OnTouch(const TouchMessage&) {}
    virtual void OnClock(const ClockMessage&) {}
    virtual void OnScoreSheet(const ScoreSheetMessage&) {}
    virtual void OnRestPeriod(const RestPeriodMessage&) {}
    // Kind 0, 5 or 8 to 255: everything waiting (`bytes`, the kind byte included) was dropped.
    virtual void OnDiscard(std::uint8_t /*kind*/, std::size_t /*bytes*/) {}
};

// Decodes every message waiting in `source` and returns when it is empty. Keeps no partial
// message between calls and never reads past what has arrived. An applier may run the
// decoder again on the same source (the repeater's identity applier lets pending events
// run); the outer call then finds the source drained or continues with what is left.
void DecodeBoutStream(ByteSource& source, BoutAppliers& appliers);

// One wire string: a 32-bit signed length, least significant byte first, then that many
// bytes of Windows-1252 text, returned as UTF-8. Length 0, a negative length and a text of
// exactly one space give "". Reads at most the bytes that have arrived.
std::string ReadWireString(ByteSource& source);

}  // namespace vek
