// Where each message of a recorded bout-state stream ends, so a replay can send it message by
// message as the scoring machine did.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vek {

// Cuts `stream` into pieces that together are exactly `stream`: one whole message each, by
// its kind's header length and the lengths of its wire strings. A piece that starts with a
// kind the decoder discards, or a message cut short by the end of the stream, runs to the end.
std::vector<std::span<const std::uint8_t>> SplitIntoMessages(std::span<const std::uint8_t> stream);

}  // namespace vek
