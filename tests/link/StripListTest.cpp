// The operator's strip list: numbers, ranges, pod labels and names, and the items it refuses.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "link/StripList.h"

namespace vek {
namespace {

// One row of the table: the operator's text, and either the strips it should yield in order or the
// error it should produce.
struct ListCase {
    const char* text;
    std::vector<ListedStrip> strips;  // empty: an error naming `error`
    // Matched as a substring of the returned error, so a case names only the telling part, such as
    // the quoted item.
    const char* error = "";
};

TEST(StripListTest, ReadsEachKindOfItemAndRefusesBadOnes) {
    const StripNamesTable names({"FINALS", "CENTRE COURT", "Bronze"});
    // Covers spaces around items, lower-case labels and names coming back upper-cased, a range of
    // one strip, and refusals for empty items, reversed or out-of-range ranges, unknown names and
    // a strip listed twice.
    const std::vector<ListCase> cases = {
        {"7", {{"7", 7}}},
        {" 1-3 ,B3", {{"1", 1}, {"2", 2}, {"3", 3}, {"B3", 140}}},
        {"b3, a1", {{"B3", 140}, {"A1", 128}}},
        {"finals,Centre Court", {{"FINALS", 512}, {"CENTRE COURT", 513}}},
        {"1022", {{"1022", 1022}}},
        {"5-5", {{"5", 5}}},
        {"", {}, "no strip"},
        {"1,,2", {}, "empty item"},
        {"1,", {}, "empty item"},
        {"3-1", {}, "\"3-1\""},
        {"0-4", {}, "\"0-4\""},
        {"1-x", {}, "\"1-x\""},
        {"1-2000", {}, "\"1-2000\""},
        {"0", {}, "\"0\" has no ports"},
        {"-4", {}, "\"-4\" has no ports"},
        {"Semis", {}, "no strip \"Semis\""},
        {"Bronze", {}, "no strip \"Bronze\""},  // held in mixed case: the rules compare upper
        {"1-3,2", {}, "\"2\" is listed twice"},
        {"B3,b3", {}, "\"B3\" is listed twice"},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.text);
        // The result holds either the list of strips or an error string.
        const auto result = ParseStripList(c.text, names);
        // An empty expected list marks an error case, so no row can expect a successful empty
        // list.
        if (c.strips.empty()) {
            ASSERT_TRUE(std::holds_alternative<std::string>(result));
            const std::string& error = std::get<std::string>(result);
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            // The error has to fit on one line.
            EXPECT_EQ(error.find('\n'), std::string::npos);
        } else {
            // On an unexpected error, the streamed message prints the error text.
            ASSERT_TRUE(std::holds_alternative<std::vector<ListedStrip>>(result))
                << std::get<std::string>(result);
            EXPECT_EQ(std::get<std::vector<ListedStrip>>(result), c.strips);
        }
    }
}

}  // namespace
}  // namespace vek
