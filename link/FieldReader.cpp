// Free-format text fields of the strip names and settings files.
#include "link/FieldReader.h"

#include "base/RegularFile.h"
#include "base/Text1252.h"

namespace vek {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// Consumes the separator at `i` (a comma, or one line end with CR LF counted once).
void SkipSeparator(std::string_view text, std::size_t& i) {
    // A CR followed by LF counts as one separator, so "a\r\nb" gives two fields and not an empty
    // one between them. A lone CR, a lone LF or a comma takes one byte.
    if (i >= text.size()) return;
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
        i += 2;
    } else {
        ++i;
    }
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

std::vector<std::string> ReadFields(std::string_view text) {
    std::vector<std::string> fields;
    std::size_t i = 0;
    // Fields are read only while bytes remain. A separator that is the last byte is consumed
    // without starting an empty field, and empty text gives no fields.
    while (i < text.size()) {
        while (i < text.size() && IsBlank(text[i])) ++i;
        std::string_view field;
        const bool quoted = i < text.size() && text[i] == '"';
        if (quoted) {
            const std::size_t start = i + 1;
            const std::size_t close = text.find('"', start);
            // A quote that is never closed runs the field to the end of the text.
            const std::size_t end = close == std::string_view::npos ? text.size() : close;
            field = text.substr(start, end - start);
            // The scan below then starts at the closing quote and skips anything after it up to
            // the next comma or line end. For "b,c"x the field is b,c and the x is dropped.
            i = end;
        }
        const std::size_t rest = i;
        while (i < text.size() && text[i] != ',' && !IsLineEnd(text[i])) ++i;
        // A quoted field keeps its inner spaces and tabs; only an unquoted one is trimmed.
        if (!quoted) field = TrimBlanks(text.substr(rest, i - rest));
        fields.push_back(Windows1252ToUtf8(field));
        SkipSeparator(text, i);
    }
    return fields;
}

std::optional<std::vector<std::string>> ReadFieldsFromFile(const std::filesystem::path& file) {
    const auto bytes = ReadRegularFile(file, kMaxFieldFileBytes);
    if (!bytes) return std::nullopt;
    return ReadFields(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

std::string FormatFieldLines(const std::vector<std::string>& fields) {
    std::string out;
    for (const std::string& field : fields) {
        std::string bytes = Utf8ToWindows1252(field);
        for (char& c : bytes) {
            // When the file is read back, a field ends at its next double quote, so an inner one
            // would cut the field short.
            if (c == '"') c = '\'';
        }
        out += '"' + bytes + "\"\r\n";
    }
    return out;
}

}  // namespace vek
