// Strip numbers of strip texts, the names file, the strip list and the ports of a strip.
#include <gtest/gtest.h>

#include "base/DataFolders.h"
#include "base/Text1252.h"
#include "link/StripLabels.h"
#include "tests/support/LinkTestSupport.h"

namespace vek::test {
namespace {

// Whole numbers are read with leading zeros or a plus sign, and fractions round to even (2.5 gives
// 2, 3.5 gives 4). A letter and a digit give 127 + 10 × letter index + digit, without regard to
// case, so c7 is 127 + 20 + 7 = 154 and Z9 is 127 + 250 + 9 = 386.
TEST(StripLabels, NumbersAndPodLabels) {
    const std::vector<std::pair<std::string, int>> table{
        {"7", 7},    {"0127", 127}, {"A0", 127},  {"a2", 129},        {"A4", 131},
        {"B1", 138}, {"c7", 154},   {"Z4", 381},  {"Z9", 386},        {"1022", 1022},
        {"1", 1},    {"+12", 12},   {"2.5", 2},   {"3.5", 4},         {"1022.4", 1022},
        {"0", 0},    {"-3", -3},    {"007.0", 7}, {"-32768", -32768},
    };
    for (const auto& [text, number] : table) {
        StripNamesTable names;
        EXPECT_EQ(StripNumberFromLabel(text, names), number) << text;
        // A fresh table already holds one entry, the one that "" matches at 512, so a size of 1
        // shows the label added no name.
        EXPECT_EQ(names.Names().size(), 1u) << text << " must not be taken as a name";
    }
}

// Texts that are neither a number below 1023 nor a letter and a digit are names.
TEST(StripLabels, OtherTextsAreNames) {
    // Each text falls outside the number and letter-digit forms: 1022.6 rounds to 1023, -32769 is
    // below the lowest accepted value, and A12 has two digits. Each is appended in upper case as
    // the first name after the fresh table's entry, so it gets 513.
    for (const std::string text : {"2000", "1023", "1022.6", "A12", "-32769", "1e3", "AA", "7A",
                                   "1.2.3", ".", "99999999999999999999999999999999999999"}) {
        StripNamesTable names;
        EXPECT_EQ(StripNumberFromLabel(text, names), 513) << text;
        EXPECT_EQ(names.Names().back(), UpperCase(text));
    }
    StripNamesTable names;
    // Empty text matches the existing entry at 512 both times and adds nothing.
    EXPECT_EQ(StripNumberFromLabel("", names), 512);
    EXPECT_EQ(StripNumberFromLabel("", names), 512);
    EXPECT_EQ(names.Names().size(), 1u);
}

// Lines lose their CRLF and take numbers from 512 in file order. A label is upper-cased before
// lookup, so "blue" finds BLUE at 513 and "Blue Strip" is appended once at 514. Upper-casing also
// covers accented letters, as "PISTE ÉTÉ" shows.
TEST(StripLabels, NamesFileInUpperCase) {
    TempFolder folder;
    const auto file = folder.Write("StripNames.vek", "FINALS\r\nBLUE\r\n");
    StripNamesTable names = StripNamesTable::Load(file);
    EXPECT_EQ(names.Names(), (std::vector<std::string>{"FINALS", "BLUE"}));
    EXPECT_EQ(StripNumberFromLabel("FINALS", names), 512);
    EXPECT_EQ(StripNumberFromLabel("blue", names), 513);
    EXPECT_EQ(StripNumberFromLabel("Blue Strip", names), 514);
    EXPECT_EQ(StripNumberFromLabel("Blue Strip", names), 514);
    EXPECT_EQ(names.Names().back(), "BLUE STRIP");
    EXPECT_EQ(StripNumberFromLabel("piste été", names), 515);
    EXPECT_EQ(names.Names().back(), "PISTE ÉTÉ");
}

TEST(StripLabels, NameInMixedCaseIsAppendedAgain) {
    TempFolder folder;
    // Quotes around a name are stripped but its case is kept.
    StripNamesTable names = StripNamesTable::Load(folder.Write("StripNames.vek", "\"Finals\""));
    ASSERT_EQ(names.Names(), std::vector<std::string>{"Finals"});
    // The label is upper-cased before an exact comparison, so "Finals" misses the stored
    // mixed-case "Finals" and "FINALS" is appended at 513, where the second call then finds it.
    EXPECT_EQ(StripNumberFromLabel("Finals", names), 513);
    EXPECT_EQ(StripNumberFromLabel("Finals", names), 513);
    EXPECT_EQ(names.Names(), (std::vector<std::string>{"Finals", "FINALS"}));
}

// The list runs 1 to 127 at indexes 0 to 126, then A1 to A4 through Z1 to Z4 (26 × 4 = 104, ending
// with Z4 at 230), then the names. A missing names file and an empty one both leave the single
// empty name.
TEST(StripLabels, StripListWithAndWithoutNamesFile) {
    TempFolder folder;
    const auto missing = StripNamesTable::Load(folder.Path() / "StripNames.vek");
    const auto empty = StripNamesTable::Load(folder.Write("Empty.vek", ""));
    for (const auto* names : {&missing, &empty}) {
        const auto list = StripList(*names);
        ASSERT_EQ(list.size(), 127u + 104u + 1u);
        EXPECT_EQ(list.front(), "1");
        EXPECT_EQ(list[126], "127");
        EXPECT_EQ(list[127], "A1");
        EXPECT_EQ(list[130], "A4");
        EXPECT_EQ(list[131], "B1");
        EXPECT_EQ(list[230], "Z4");
        EXPECT_EQ(list.back(), "");
    }
    const StripNamesTable named({"FINALS", "BLUE"});
    const auto list = StripList(named);
    ASSERT_EQ(list.size(), 127u + 104u + 2u);
    EXPECT_EQ(list[231], "FINALS");
    EXPECT_EQ(list[232], "BLUE");
}

// The announcement port is 65536 − 2 × strip and the stream port is one above it; for example,
// strip 127 gives 65282 and 65283. Strip 0, a negative strip, or 40000 (which would give a
// negative port) gets none.
TEST(StripLabels, PortsOfAStrip) {
    const std::vector<std::tuple<int, int, int>> table{
        {1, 65534, 65535},   {2, 65532, 65533},   {127, 65282, 65283},
        {128, 65280, 65281}, {154, 65228, 65229}, {1023, 63490, 63491},
    };
    const StripPortMap standard = StripPortMap::Standard();
    for (const auto& [strip, udp, tcp] : table) {
        EXPECT_EQ(AnnouncementPort(strip), udp) << strip;
        EXPECT_EQ(BoutStreamPort(strip), tcp) << strip;
        const StripPorts ports{static_cast<std::uint16_t>(udp), static_cast<std::uint16_t>(tcp)};
        EXPECT_EQ(standard.Ports(strip), ports) << strip;
    }
    for (const int strip : {0, -1, 40000}) {
        EXPECT_EQ(AnnouncementPort(strip), std::nullopt) << strip;
        EXPECT_EQ(BoutStreamPort(strip), std::nullopt) << strip;
        EXPECT_EQ(standard.Ports(strip), std::nullopt) << strip;
    }
}

// A listed map answers only for the strips it lists, even ones the standard map would serve.
TEST(StripLabels, AListedPortMapGivesPortsToItsStripsOnly) {
    const StripPortMap listed = StripPortMap::Listed({{1, {40001, 40002}}, {128, {40003, 40004}}});
    EXPECT_EQ(listed.Ports(1), (StripPorts{40001, 40002}));
    EXPECT_EQ(listed.Ports(128), (StripPorts{40003, 40004}));
    for (const int strip : {0, 2, 127, 129, 1023}) {
        EXPECT_EQ(listed.Ports(strip), std::nullopt) << strip;
    }
}

// Trailing slashes on the program folder are trimmed before "NetRepData/" is added, so all three
// spellings agree and "/" gives "/NetRepData/".
TEST(DataFolders, FoldersUnderTheProgramFolder) {
    for (const std::string app : {"/opt/vek", "/opt/vek/", "/opt/vek//"}) {
        const auto f = DataFolders::Under(app);
        EXPECT_EQ(f.DataRoot, "/opt/vek/NetRepData/");
        EXPECT_EQ(f.GraphicsFolder, "/opt/vek/NetRepData/graphics/");
        EXPECT_EQ(f.SoundsFolder, "/opt/vek/NetRepData/sounds/");
        EXPECT_EQ(f.StripNamesFile(), "/opt/vek/NetRepData/StripNames.vek");
    }
    EXPECT_EQ(DataFolders::Under("/").DataRoot, "/NetRepData/");
    // The running program's folder must be found and must be an existing directory.
    const auto self = RunningProgramFolder();
    ASSERT_TRUE(self.has_value());
    EXPECT_TRUE(std::filesystem::is_directory(*self));
}

}  // namespace
}  // namespace vek::test
