// Free-format text fields, as the strip names file and the repeater's settings file hold
// them. One reader serves both files.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vek {

// Splits Windows-1252 text into fields, each returned as UTF-8:
// - a field ends at a comma or a line end (CR, LF or CR LF);
// - a field that begins with a double quote runs to the next double quote, and may hold
//   commas and line ends; the quotes are dropped, and anything between the closing quote and
//   the next comma or line end is ignored;
// - spaces and tabs around an unquoted field are dropped;
// - a line end right before the end of the text closes the last field and starts no new one,
//   so a file ending in a line end has no empty field at the end; a blank line inside the
//   text is one empty field.
std::vector<std::string> ReadFields(std::string_view bytes);

// A names or settings file larger than this is not one, and is not read.
inline constexpr std::size_t kMaxFieldFileBytes = 1024 * 1024;

// The same for a file; nothing when it is missing, is not a regular file or is larger than
// kMaxFieldFileBytes.
std::optional<std::vector<std::string>> ReadFieldsFromFile(const std::filesystem::path& file);

// The writer's side: every field in double quotes on a line of its own, lines ended by CR
// LF, in Windows-1252. A double quote inside a field cannot be written and becomes a single
// quote.
std::string FormatFieldLines(const std::vector<std::string>& fields);

}  // namespace vek
