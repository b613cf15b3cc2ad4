// Strip texts (numbers, pod labels, names) and the strip numbers and ports they stand for.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vek {

// The strip names: the fields of "StripNames.vek" in file order, or one empty name when
// there is no such file or it holds no field. Names chosen at run time are appended and
// never saved.
class StripNamesTable {
public:
    StripNamesTable() : names_{std::string()} {}
    explicit StripNamesTable(std::vector<std::string> names);

    // Reads the names file; a missing or empty file gives the table of one empty name.
    static StripNamesTable Load(const std::filesystem::path& namesFile);

    const std::vector<std::string>& Names() const { return names_; }
    // Index of the first name equal to `name` (case-sensitive), or nothing.
    std::optional<std::size_t> Find(std::string_view name) const;
    // Appends `name` and returns its index.
    std::size_t Append(std::string name);

private:
    std::vector<std::string> names_;
};

// The strip number of a strip text: a number below 1023 (rounded, within the 16-bit range)
// stands for itself; a letter and a digit ("B3", any case) give (letter − 'A') × 10 + digit
// + 127; any other text is a name, 512 + its index in `names`, appended in upper case when
// the table does not hold it yet. Names are compared in upper case, so a name the file holds
// in lower case is appended again.
std::int16_t StripNumberFromLabel(std::string_view label, StripNamesTable& names);

// Whether the text reads as a number (plain signed decimal, optional fraction) for the
// strip rules; the value as read, before rounding.
std::optional<double> ReadStripNumberText(std::string_view text);

// The strips offered: "1" to "127", "A1" to "Z4", then the names of the table.
std::vector<std::string> StripList(const StripNamesTable& names);

// The announcement port a client listens on (65536 − 2n) and the scoring machine's TCP port
// (65537 − 2n); nothing when the strip number gives no valid port (n below 1).
std::optional<std::uint16_t> AnnouncementPort(int stripNumber);
std::optional<std::uint16_t> BoutStreamPort(int stripNumber);

// The two ports of a strip.
struct StripPorts {
    std::uint16_t Announcement = 0;  // UDP, bound by the client
    std::uint16_t BoutStream = 0;    // TCP, where the scoring machine serves the bout
    bool operator==(const StripPorts&) const = default;
};

// Which ports each strip number uses. The programs use the standard map of every strip
// (65536 − 2n and 65537 − 2n); a part that binds or connects takes the map from its owner,
// so that tests can give it ports of their own and never meet another program on a strip's
// real ports.
class StripPortMap {
public:
    static StripPortMap Standard() { return StripPortMap(); }
    // Only the strips listed have ports: any other strip number gives none.
    static StripPortMap Listed(std::map<int, StripPorts> ports);

    // Nothing when the strip has no valid ports.
    std::optional<StripPorts> Ports(int stripNumber) const;

private:
    StripPortMap() = default;

    bool standard_ = true;
    std::map<int, StripPorts> listed_;
};

}  // namespace vek
