// Fuzz target: the strip names file, and the strip choices made from it. The first input byte
// splits the rest into the names file and a strip list as the hub's --strips takes it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "link/FieldReader.h"
#include "link/StripLabels.h"
#include "link/StripList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vek;
    if (size == 0) return 0;
    const std::size_t split = data[0] % size;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string_view file = rest.substr(0, split);
    const std::string_view list = rest.substr(std::min(split, rest.size()));

    const StripNamesTable names(ReadFields(file));
    // Every strip offered for choice gives a strip number, the same each time, and choosing
    // it again adds nothing to the table.
    for (const std::string& label : StripList(names)) {
        StripNamesTable table = names;
        const std::int16_t first = StripNumberFromLabel(label, table);
        const std::size_t count = table.Names().size();
        if (StripNumberFromLabel(label, table) != first) std::abort();
        if (table.Names().size() != count) std::abort();
        (void)AnnouncementPort(first);
        (void)BoutStreamPort(first);
    }
    const auto parsed = ParseStripList(list, names);
    if (const auto* strips = std::get_if<std::vector<ListedStrip>>(&parsed)) {
        if (strips->empty()) std::abort();  // an empty list is an error, never no strips
    }
    return 0;
}
