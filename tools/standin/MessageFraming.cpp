// Cutting a recorded bout-state stream into its messages.
#include "tools/standin/MessageFraming.h"

#include <algorithm>
#include <cstdint>

#include "link/WireMessages.h"

namespace vek {
namespace {

// Length of the message at the start of `rest`, or rest.size() when it runs to the end.
std::size_t MessageLength(std::span<const std::uint8_t> rest) {
    const MessageExtent extent =
        MeasureMessage(rest[0], rest.size(), SIZE_MAX, [rest](std::size_t at) {
            std::uint32_t length = 0;
            for (std::size_t b = 0; b < 4; ++b) length |= std::uint32_t{rest[at + b]} << (8 * b);
            return static_cast<std::int32_t>(length);
        });
    return extent.Result == MessageExtent::Outcome::Whole ? extent.Bytes : rest.size();
}

}  // namespace

std::vector<std::span<const std::uint8_t>> SplitIntoMessages(std::span<const std::uint8_t> stream) {
    std::vector<std::span<const std::uint8_t>> pieces;
    while (!stream.empty()) {
        const std::size_t length = std::max<std::size_t>(1, MessageLength(stream));
        pieces.push_back(stream.first(length));
        stream = stream.subspan(length);
    }
    return pieces;
}

}  // namespace vek
