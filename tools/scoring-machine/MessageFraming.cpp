// Cutting a recorded bout-state stream into its messages.
#include "tools/scoring-machine/MessageFraming.h"

#include <algorithm>

#include "link/WireMessages.h"

namespace vek {
namespace {

// Length of the message at the start of `rest`, or rest.size() when it runs to the end.
std::size_t MessageLength(std::span<const std::uint8_t> rest) {
    const std::uint8_t kind = rest[0];
    std::size_t at = HeaderLength(kind);
    if (at == 0 || at > rest.size()) return rest.size();
    for (std::size_t s = 0; s < WireStringCount(kind); ++s) {
        if (rest.size() - at < 4) return rest.size();
        std::uint32_t length = 0;
        for (std::size_t b = 0; b < 4; ++b) length |= std::uint32_t{rest[at + b]} << (8 * b);
        at += 4;
        // A negative length carries no text.
        const auto signedLength = static_cast<std::int32_t>(length);
        if (signedLength > 0) {
            if (static_cast<std::size_t>(signedLength) > rest.size() - at) return rest.size();
            at += static_cast<std::size_t>(signedLength);
        }
    }
    return at;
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
