// A list of strips as an operator gives it to the venue hub or the stand-in: numbers, ranges of
// numbers, pod labels and names from the strip names file, separated by commas
// ("1-40, B3, Finals").
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "link/StripLabels.h"

namespace vek {

struct ListedStrip {
    std::string label;  // "12", "B3", "FINALS": a number as written, a pod or name in upper case
    int number = 0;     // the strip number its ports come from
    bool operator==(const ListedStrip&) const = default;
};

// The strips in the order given, or a one-line error naming the first bad item. An item is a
// whole number from 1, a range "a-b" of them (a not above b), a pod label (a letter and a
// digit) or a name the strip names file holds (`names`, compared in upper case as the strip
// rules compare). A strip given twice, an empty item and an empty list are errors too.
std::variant<std::vector<ListedStrip>, std::string> ParseStripList(std::string_view text,
                                                                   const StripNamesTable& names);

}  // namespace vek
