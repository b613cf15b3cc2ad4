// Windows-1252 to UTF-8 and back, for the single-byte text of the scoring machine.
#include "base/Text1252.h"

#include <array>
#include <cstdint>
#include <optional>

namespace vek {
namespace {

// Code points of the bytes 0x80 to 0x9F; the rest of the code page equals Latin-1. The five
// undefined codes keep their own number, so every byte survives a round trip.
constexpr std::array<char32_t, 32> kHighControls{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char32_t CodePointOf(unsigned char byte) {
    // Only 0x80 to 0x9F go through the table, indexed by byte − 0x80, so 0x85 reads entry 5.
    if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
    return byte;
}

void AppendUtf8(std::string& out, char32_t cp) {
    // Standard UTF-8 lengths: one byte below 0x80, two below 0x800, three below 0x10000, four
    // above; 0xE9 becomes C3 A9.
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

char ByteOf(char32_t cp) {
    // Code points under 0x80 and from 0xA0 to 0xFF are their own byte; the rest are sought in the
    // table, and any not found become '?'.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == cp) return static_cast<char>(0x80 + i);
    }
    return '?';
}

// Decodes one UTF-8 sequence starting at `i`; advances `i` past it. Returns nothing for an
// invalid sequence (then `i` has moved past one byte only).
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80) return lead;
    std::size_t extra = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07, minimum = 0x10000;
    } else {
        return std::nullopt;
    }
    // A sequence cut off by the end of the text fails before reading past it, with i moved past
    // the lead byte only.
    if (text.size() - i < extra) return std::nullopt;
    for (std::size_t k = 0; k < extra; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (next & 0x3F);
    }
    // Rejects overlong forms (C0 80 builds 0, below the minimum of 0x80), values beyond 0x10FFFF
    // and surrogate halves.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    // i moves past the continuation bytes only on success, so after a failure decoding resumes at
    // the byte after the lead.
    i += extra;
    return cp;
}

char32_t UpperOf(char32_t cp) {
    if (cp >= U'a' && cp <= U'z') return cp - 0x20;
    // The Latin-1 small letters sit 0x20 above their capitals; 0xF7 is skipped because it has no
    // capital.
    if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) return cp - 0x20;
    // The remaining cases map small letters to capitals that are themselves among the table's code
    // points, so the result still fits the code page.
    switch (cp) {
        case 0xFF:
            return 0x178;
        case 0x161:
            return 0x160;
        case 0x153:
            return 0x152;
        case 0x17E:
            return 0x17D;
        default:
            return cp;
    }
}

}  // namespace

std::string Windows1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) AppendUtf8(out, CodePointOf(static_cast<unsigned char>(c)));
    return out;
}

std::string Utf8ToWindows1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto cp = NextCodePoint(text, i);
        // One '?' stands for each invalid byte, and one byte for each valid sequence, so the
        // result is never longer than the input.
        out.push_back(cp ? ByteOf(*cp) : '?');
    }
    return out;
}

std::string UpperCase(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t start = i;
        const auto cp = NextCodePoint(text, i);
        if (cp) {
            AppendUtf8(out, UpperOf(*cp));
        } else {
            // Bytes that do not decode are copied through one at a time, so uppercasing never
            // loses or replaces a byte.
            out.append(text.substr(start, i - start));
        }
    }
    return out;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // Only the letter pairs UpperOf knows fold together; other letters must match exactly.
    return UpperCase(a) == UpperCase(b);
}

}  // namespace vek
