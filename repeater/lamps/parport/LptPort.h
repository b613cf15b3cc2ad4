// `LptPort`, the parallel-port address, and how the port box shows and reads it: hexadecimal
// without prefix, the 16 bits held as a signed number (FEE8 is -280).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vek {

inline constexpr std::int16_t kDefaultLptPort = 0x378;
inline constexpr std::array<std::string_view, 6> kLptPortChoices{"378",  "278",  "3BC",
                                                                 "FEE8", "FEE0", "FED8"};

// The address a hexadecimal text names; nothing for a text that is no 16-bit hex number.
std::optional<std::int16_t> ParseLptPortText(std::string_view text);
// Upper-case hexadecimal of the 16 bits, without leading zeros.
std::string FormatLptPortText(std::int16_t port);

}  // namespace vek
