// Reading a list of strips.
#include "link/StripList.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <set>

namespace vek {
namespace {

// Only spaces and tabs are trimmed; an all-blank text gives an empty view.
std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// A plain whole number ("12"), with no sign, fraction or spaces.
std::optional<int> WholeNumber(std::string_view text) {
    // A number beyond int range makes from_chars fail, so it gives nothing.
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return {};
    return value;
}

// The strip number of a number in a range, when it stands for itself and has ports.
std::optional<int> RangeEnd(std::string_view text, const StripNamesTable& names) {
    // The number is run through the label rule on a copy, since that rule may append to its table;
    // 2000 becomes a name number and 0 or a negative number has no port, so each is rejected.
    const auto value = WholeNumber(Trimmed(text));
    if (!value) return {};
    StripNamesTable scratch = names;
    const int number = StripNumberFromLabel(std::to_string(*value), scratch);
    if (number != *value || !AnnouncementPort(number)) return {};
    return number;
}

}  // namespace

std::variant<std::vector<ListedStrip>, std::string> ParseStripList(std::string_view text,
                                                                   const StripNamesTable& names) {
    std::vector<ListedStrip> strips;
    std::set<int> seen;
    // Duplicates are found by number, so "1-3, 2" fails on "2" and "b3, B3" fails on the second.
    const auto add = [&](std::string label, int number) -> std::string {
        if (!seen.insert(number).second) return "strip \"" + label + "\" is listed twice";
        strips.push_back({std::move(label), number});
        return {};
    };
    if (Trimmed(text).empty()) return std::string("no strip is listed");
    std::size_t start = 0;
    // Going on while start equals the size turns a trailing comma into a last empty item, so
    // "1,2," is an error.
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string_view item = Trimmed(text.substr(start, comma - start));
        start = comma + 1;
        if (item.empty()) return std::string("an empty item in the strip list");
        const std::string quoted = "\"" + std::string(item) + "\"";

        // Searching from the second character keeps a leading minus from being a dash, and the
        // whole-number test on the left side lets a name such as "NORTH-1" take the label path.
        const std::size_t dash = item.find('-', 1);
        if (dash != std::string_view::npos && WholeNumber(Trimmed(item.substr(0, dash)))) {
            const auto first = RangeEnd(item.substr(0, dash), names);
            const auto last = RangeEnd(item.substr(dash + 1), names);
            if (!first || !last || *first > *last) {
                return "the range " + quoted +
                       " is not two strip numbers from 1, the first "
                       "not above the second";
            }
            // "10-12" adds 10, 11 and 12 with their decimal texts as labels.
            for (int n = *first; n <= *last; ++n) {
                if (auto error = add(std::to_string(n), n); !error.empty()) return error;
            }
            continue;
        }

        // An item that is no number, pod or known name gets appended to this copy; the grown size
        // is how it is detected.
        StripNamesTable lookup = names;
        const int number = StripNumberFromLabel(item, lookup);
        if (lookup.Names().size() != names.Names().size()) {
            return "no strip " + quoted +
                   ": not a number, a pod label or a name of the strip "
                   "names file";
        }
        if (!AnnouncementPort(number)) return "strip " + quoted + " has no ports";
        std::string label(item);
        // Pod labels and names are listed in upper case ("b3" as "B3"); whole numbers keep the
        // text as typed.
        if (!WholeNumber(item)) {
            for (char& c : label)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        if (auto error = add(std::move(label), number); !error.empty()) return error;
    }
    return strips;
}

}  // namespace vek
