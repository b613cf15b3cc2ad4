// Strip names table, strip numbers of strip texts, strip list and ports.
#include "link/StripLabels.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "base/Text1252.h"
#include "link/FieldReader.h"

namespace vek {
namespace {

// Pod labels count from here: "A0" gives 127 and "Z9" gives 25 × 10 + 9 + 127 = 386, so every pod
// number stays below the first name number.
constexpr int kFirstPodNumber = 127;
constexpr int kFirstNameNumber = 512;
// A number text stands for itself only when it rounds below this; "1023" or "5000" falls through
// to the name rule.
constexpr int kNumberLimit = 1023;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Valid ports are 1 to 65535, so strip 0 (65536) and strip 32768 (announcement port 0) give
// nothing, as does any negative strip.
std::optional<std::uint16_t> PortOf(long port) {
    if (port < 1 || port > std::numeric_limits<std::uint16_t>::max()) return std::nullopt;
    return static_cast<std::uint16_t>(port);
}

}  // namespace

// Keeps at least one name, so index 0 always exists and an empty label finds it (512).
StripNamesTable::StripNamesTable(std::vector<std::string> names) : names_(std::move(names)) {
    if (names_.empty()) names_.emplace_back();
}

// A file that cannot be read gives the empty vector, which the constructor turns into the one
// empty name.
StripNamesTable StripNamesTable::Load(const std::filesystem::path& namesFile) {
    auto fields = ReadFieldsFromFile(namesFile);
    return StripNamesTable(fields ? std::move(*fields) : std::vector<std::string>{});
}

// A linear scan; when the file holds a name twice, the first index wins.
std::optional<std::size_t> StripNamesTable::Find(std::string_view name) const {
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (names_[i] == name) return i;
    }
    return std::nullopt;
}

std::size_t StripNamesTable::Append(std::string name) {
    names_.push_back(std::move(name));
    return names_.size() - 1;
}

// The sign is taken off by hand so that '+' is accepted too; "-" or "." alone has no digit and is
// rejected.
std::optional<double> ReadStripNumberText(std::string_view text) {
    std::string_view digits = text;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    // Digits with at most one decimal point and at least one digit; nothing else.
    std::size_t digitCount = 0;
    std::size_t points = 0;
    for (const char c : digits) {
        if (IsDigit(c)) {
            ++digitCount;
        } else if (c == '.') {
            ++points;
        } else {
            return std::nullopt;
        }
    }
    if (digitCount == 0 || points > 1) return std::nullopt;
    double value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value,
                                           std::chars_format::fixed);
    // An overflowing text saturates to infinity, which fails the range test in
    // StripNumberFromLabel and is then read as a name.
    if (ec != std::errc() || end != digits.data() + digits.size()) {
        // Out of range for a double (thousands of digits): far beyond any strip number.
        if (ec == std::errc::result_out_of_range) return negative ? -HUGE_VAL : HUGE_VAL;
        return std::nullopt;
    }
    return negative ? -value : value;
}

// Upper-casing first makes "b3" and "B3" the same pod and stores new names in upper case.
std::int16_t StripNumberFromLabel(std::string_view label, StripNamesTable& names) {
    const std::string text = UpperCase(label);
    if (const auto value = ReadStripNumberText(text)) {
        // Halves round to the even neighbour, as the 16-bit conversion of the strip box does.
        const double rounded = std::nearbyint(*value);
        if (rounded < kNumberLimit && rounded >= std::numeric_limits<std::int16_t>::min()) {
            return static_cast<std::int16_t>(rounded);
        }
    }
    // "B3": 1 × 10 + 3 + 127 = 140.
    if (text.size() == 2 && text[0] >= 'A' && text[0] <= 'Z' && IsDigit(text[1])) {
        return static_cast<std::int16_t>((text[0] - 'A') * 10 + (text[1] - '0') + kFirstPodNumber);
    }
    // A miss yields the size, which is exactly the index Append gives the new name: with the table
    // {""}, "FINAL" gets index 1, so 513.
    const std::size_t index = names.Find(text).value_or(names.Names().size());
    if (index == names.Names().size()) names.Append(text);
    // Beyond 32255 names the number would leave the 16-bit range; it saturates there.
    const long number = kFirstNameNumber + static_cast<long>(index);
    return static_cast<std::int16_t>(
        std::min<long>(number, std::numeric_limits<std::int16_t>::max()));
}

// 127 numbers, then 26 × 4 = 104 pod labels, then every table name, so the default table ends the
// list with "".
std::vector<std::string> StripList(const StripNamesTable& names) {
    std::vector<std::string> list;
    for (int n = 1; n <= 127; ++n) list.push_back(std::to_string(n));
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        for (char digit = '1'; digit <= '4'; ++digit) list.push_back({letter, digit});
    }
    list.insert(list.end(), names.Names().begin(), names.Names().end());
    return list;
}

// Strip 1 listens on 65534 and its machine serves on 65535; strip 2 uses 65532 and 65533.
std::optional<std::uint16_t> AnnouncementPort(int stripNumber) {
    return PortOf(65536L - 2L * stripNumber);
}

std::optional<std::uint16_t> BoutStreamPort(int stripNumber) {
    return PortOf(65537L - 2L * stripNumber);
}

StripPortMap StripPortMap::Listed(std::map<int, StripPorts> ports) {
    StripPortMap map;
    map.standard_ = false;
    map.listed_ = std::move(ports);
    return map;
}

// Listed ports are returned as given, without the range check of the standard map.
std::optional<StripPorts> StripPortMap::Ports(int stripNumber) const {
    if (standard_) {
        const auto announcement = AnnouncementPort(stripNumber);
        const auto boutStream = BoutStreamPort(stripNumber);
        if (!announcement || !boutStream) return std::nullopt;
        return StripPorts{*announcement, *boutStream};
    }
    const auto listed = listed_.find(stripNumber);
    if (listed == listed_.end()) return std::nullopt;
    return listed->second;
}

}  // namespace vek
