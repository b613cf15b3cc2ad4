// Single-byte Windows-1252 text, as the scoring machine writes it, to and from UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace vek {

// Every one of the 256 byte values maps to one character: 0x80 is the euro sign, and the
// five codes Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the
// control characters of the same number.
std::string Windows1252ToUtf8(std::string_view bytes);

// The reverse, for writers (the stand-in, test files). A character Windows-1252 cannot
// hold becomes '?'; invalid UTF-8 bytes become '?' as well.
std::string Utf8ToWindows1252(std::string_view text);

// Upper case of UTF-8 text for the letters Windows-1252 holds (a to z, the accented Latin-1
// letters, and š, œ, ž, ÿ); every other character, and bytes that are not UTF-8, stay as
// they are. Names and paths from the scoring machine are compared through it.
std::string UpperCase(std::string_view text);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace vek
