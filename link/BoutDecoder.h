// Cuts the received bytes of the bout-state connection into messages and hands each one
// to the program's appliers. One decoder serves both programs.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "base/ByteSource.h"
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
    // Also a message of `kind` whose rest did not come in time: its `bytes` were dropped.
    virtual void OnDiscard(std::uint8_t /*kind*/, std::size_t /*bytes*/) {}
};

// How long a message the decoder waits for, and for how long. A wire string holds a name, a
// country, a club or a path on the scoring machine's computer, whose paths are at most 260
// characters: a string of up to 4,096 bytes is waited for, a longer one is no real one (the
// stream is damaged or out of step) and is taken at once as far as it has arrived. So at most
// 5 + 13 x (4 + 4,096) = 53,305 bytes (an identity message, the longest) wait at a time.
inline constexpr std::size_t kLongestWaitedString = 4096;
inline constexpr std::size_t kLongestWaitedMessage = [] {
    std::size_t longest = 0;
    for (std::size_t kind = 0; kind < 256; ++kind) {
        const auto k = static_cast<std::uint8_t>(kind);
        longest =
            std::max(longest, HeaderLength(k) + WireStringCount(k) * (4 + kLongestWaitedString));
    }
    return longest;
}();
// The scoring machine writes each message whole: its rest comes in the same instant, or after
// the retransmission of a lost packet (a few hundred milliseconds). A message still not whole
// after a second never will be; its bytes are dropped before the next arrival is read, so the
// next message is read in step.
inline constexpr std::int64_t kLongestWaitMs = 1000;

// Decodes the bout-state stream of one connection as it arrives. The network cuts the stream
// anywhere: a message whose rest has not arrived is left waiting in the source and decoded
// when the rest comes, within the bounds above; beyond them it is decoded as far as it
// arrived (a string too long) or dropped (the time), and decoding goes on as for a stream out
// of step. A message that arrives whole is decoded exactly as when the stream arrives at once.
//
// An applier may run the decoder again on the same source (the repeater's identity applier
// lets pending events run); the outer call then finds the source drained or continues with
// what is left.
class BoutStreamDecoder {
public:
    // Decodes every whole message waiting in `source`, in order, and returns; `nowMs` is the
    // time of this arrival on the program's clock, never going back.
    void DecodeArrived(ByteSource& source, BoutAppliers& appliers, std::int64_t nowMs);
    // The stream has ended (the end of a file): everything waiting is decoded, the last
    // message as far as it arrived.
    void DecodeToEnd(ByteSource& source, BoutAppliers& appliers);
    // The connection closed and its bytes are gone: no message is kept.
    void Forget() { kept_.reset(); }
    // The bytes of the message waiting for its rest (0: none).
    std::size_t KeptBytes() const { return kept_ ? kept_->bytes : 0; }

private:
    struct Kept {
        std::uint8_t kind = 0;
        std::size_t bytes = 0;   // waiting at the end of the last call
        std::size_t needed = 0;  // nothing new is known before this many bytes wait
        std::int64_t sinceMs = 0;
    };
    void Run(ByteSource& source, BoutAppliers& appliers, const std::int64_t* nowMs);

    std::optional<Kept> kept_;
};

// Decodes everything in `source` as a stream that has ended (a file, a test's bytes), the last
// message as far as it arrived.
void DecodeBoutStream(ByteSource& source, BoutAppliers& appliers);

// One wire string: a 32-bit signed length, least significant byte first, then that many
// bytes of Windows-1252 text, returned as UTF-8. Length 0, a negative length and a text of
// exactly one space give "". Reads at most the bytes that have arrived.
std::string ReadWireString(ByteSource& source);

}  // namespace vek
