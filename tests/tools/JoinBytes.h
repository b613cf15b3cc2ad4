// Byte streams made of encoded messages, for the tests of the stand-in and the decode tool.
#pragma once

#include <cstdint>
#include <vector>

namespace vek::testing {

inline std::vector<std::uint8_t> Join(const std::vector<std::vector<std::uint8_t>>& parts) {
    std::vector<std::uint8_t> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

}  // namespace vek::testing
