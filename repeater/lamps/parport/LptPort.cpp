// Text of the parallel-port address.
#include "repeater/lamps/parport/LptPort.h"

#include <cctype>
#include <cstdio>

namespace vek {

// Blanks at both ends are dropped first. An empty text yields nothing, and so does any other
// character that is not a hex digit, so "0x378" is refused at its x.
std::optional<std::int16_t> ParseLptPortText(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    if (text.empty()) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
        const int digit = std::isdigit(static_cast<unsigned char>(c))
                              ? c - '0'
                              : std::toupper(static_cast<unsigned char>(c)) - 'A' + 10;
        value = value * 16 + static_cast<std::uint32_t>(digit);
        // The check runs after each digit, so the 32-bit sum never overflows: "10000" fails at its
        // fifth digit, where it reaches 65536.
        if (value > 0xFFFF) return std::nullopt;
    }
    // Going through uint16 keeps the 16 bits: "FEE8" adds up to 65256 and comes back as -280.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

std::string FormatLptPortText(std::int16_t port) {
    char text[8];
    // Going through uint16 makes -280 print as FEE8 with no sign-extended F digits. At most four
    // digits and the NUL need the eight bytes.
    std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(static_cast<std::uint16_t>(port)));
    return text;
}

}  // namespace vek
