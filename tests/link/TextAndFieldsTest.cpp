// Windows-1252 text and the free-format field reader of the names and settings files.
#include <gtest/gtest.h>

#include "base/Text1252.h"
#include "link/FieldReader.h"
#include "tests/support/LinkTestSupport.h"

namespace vek::test {
namespace {

// Utf8ToWindows1252 maps each UTF-8 character to its single code-page byte, including those in the
// 0x80 to 0x9F block.
TEST(Text1252, WritersAndUpperCase) {
    EXPECT_EQ(Utf8ToWindows1252("A€é\u0081Ÿ"), "A\x80\xE9\x81\x9F");
    // Characters outside the code page and bytes that are not UTF-8 become '?'.
    EXPECT_EQ(Utf8ToWindows1252("Ω\xC3\xFF"), "???");
    // A cut-off multibyte sequence yields one '?' for each byte it held.
    EXPECT_EQ(Utf8ToWindows1252("\xE2\x82"), "??");
    // Letters without a capital in the code page, such as ß and µ, stay as they are.
    EXPECT_EQ(UpperCase("blue strip été œ ÿ š ß µ"), "BLUE STRIP ÉTÉ Œ Ÿ Š ß µ");
    // A byte that is not valid UTF-8 is kept as it is, not replaced.
    EXPECT_EQ(UpperCase("a\xFF"), "A\xFF");
    EXPECT_TRUE(EqualsIgnoringCase("VekTVdata", "VEKTVDATA"));
    EXPECT_FALSE(EqualsIgnoringCase("a", "b"));
}

// Fields end at commas and at CR, LF or CRLF, and unquoted ones are trimmed. Quotes keep commas,
// breaks and spaces, and text after a closing quote is dropped. An unterminated quote runs to the
// end, and Windows-1252 input comes back as UTF-8.
TEST(FieldReader, FreeFormatFields) {
    using Fields = std::vector<std::string>;
    const std::vector<std::pair<std::string, Fields>> table{
        {"FINALS,BLUE", {"FINALS", "BLUE"}},
        {"FINALS\r\nBLUE\r\n", {"FINALS", "BLUE"}},
        {"a\nb\rc", {"a", "b", "c"}},
        {"  spaced out  ,\tb\t\r\n", {"spaced out", "b"}},
        {"\"A, B\",C", {"A, B", "C"}},
        {"  \"  kept  \"  ,x", {"  kept  ", "x"}},
        {"\"two\r\nlines\"\r\nnext", {"two\r\nlines", "next"}},
        {"\"q\" ignored,z", {"q", "z"}},
        {"\"unterminated, still one", {"unterminated, still one"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a,,b", {"a", "", "b"}},
        {"\"\"", {""}},
        {"", {}},
        {"caf\xE9", {"café"}},
    };
    for (const auto& [text, fields] : table) {
        // PrintToString shows the input escaped, so a failing row with control characters stays
        // readable.
        EXPECT_EQ(ReadFields(text), fields) << testing::PrintToString(text);
    }
}

// What FormatFieldLines writes, ReadFields gives back unchanged, including commas, padding, an
// empty field and €.
TEST(FieldReader, WrittenLinesReadBack) {
    const std::vector<std::string> fields{"FINALS", "Piste, bleue", "  padded ", "", "€uro"};
    EXPECT_EQ(ReadFields(FormatFieldLines(fields)), fields);
    // A double quote inside a field is written as a single quote, one field per CRLF-ended line.
    EXPECT_EQ(FormatFieldLines({"say \"hi\""}), "\"say 'hi'\"\r\n");

    TempFolder folder;
    EXPECT_EQ(ReadFieldsFromFile(folder.Write("f.vek", FormatFieldLines(fields))), fields);
    // A file that does not exist reads as nullopt, not as an empty list.
    EXPECT_EQ(ReadFieldsFromFile(folder.Path() / "missing.vek"), std::nullopt);
}

}  // namespace
}  // namespace vek::test
