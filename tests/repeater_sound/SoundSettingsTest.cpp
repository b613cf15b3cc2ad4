// "sounds.vek": the exact written form, round trips, each field's rule, damaged and short
// files, write failures, the port in hexadecimal and the scan of the sounds folder.
#include <gtest/gtest.h>

#include <functional>

#include "link/FieldReader.h"
#include "repeater/sound/SoundSettings.h"
#include "tests/support/SoundTestSupport.h"

namespace vek::test {
namespace {

// A settings file of `lines` (already quoted as wanted), CR LF after each.
std::string FileOf(const std::vector<std::string>& lines) {
    // CR LF follows every line, the last included; an empty list gives empty text.
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// The written lines of the defaults with line `line` (1 to 19) replaced; none when it is 0.
std::vector<std::string> DefaultLinesWith(std::size_t line, const std::string& text) {
    // Each default field is wrapped in double quotes. The line number is 1-based and must not
    // exceed the field count; 0 replaces nothing.
    std::vector<std::string> lines;
    for (const std::string& field : SoundsFields(SoundSettings{}))
        lines.push_back('"' + field + '"');
    if (line != 0) lines[line - 1] = text;
    return lines;
}

// The file holds the twelve sound names, then volume, lamp switch, port in decimal, strip, view,
// backdrop and triangles, each quoted on its own line.
TEST(SoundSettings, WritesNineteenQuotedLinesWithCrLf) {
    EXPECT_EQ(FormatSoundsFile(SoundSettings{}),
              "\"on_saber.wav\"\r\n\"buzz1.wav\"\r\n\"buzz1.wav\"\r\n\"Clock start beep.wav\"\r\n"
              "\"Clock Stop beep.wav\"\r\n\"cash1.wav\"\r\n\"cash2.wav\"\r\n\"pop.wav\"\r\n"
              "\"voltage.wav\"\r\n\"bell1.wav\"\r\n\"Blip.wav\"\r\n\"off_saber.wav\"\r\n"
              "\"7\"\r\n\"1\"\r\n\"888\"\r\n\"\"\r\n\"True\"\r\n\"1\"\r\n\"True\"\r\n");

    // Seven non-default values check the forms of fields 13 to 19. The lamp switch and backdrop
    // are written as "0"/"1", the view and triangles as "True"/"False", the port as signed
    // decimal, and the strip verbatim with its comma.
    SoundSettings s;
    s.DefaultVolume = 3;
    s.UseLptPort = false;
    s.LptPort = -280;
    s.StripNum = "FINALS, blue";
    s.FrontView = false;
    s.BlackBackdrop = false;
    s.Triangles = false;
    const auto fields = SoundsFields(s);
    ASSERT_EQ(fields.size(), static_cast<std::size_t>(kSoundsFileFieldCount));
    EXPECT_EQ(std::vector<std::string>(fields.begin() + 12, fields.end()),
              (std::vector<std::string>{"3", "0", "-280", "FINALS, blue", "False", "0", "False"}));
}

// The round trip covers a non-ASCII name and a strip. Reading the defaults into a copy of
// `written` shows that every field is overwritten.
TEST(SoundSettings, WhatIsWrittenReadsBack) {
    TempFolder folder;
    SoundSettings written;
    written.SoundFiles[0] = "intro é.wav";
    written.SoundFiles[1] = written.SoundFiles[2] = "my buzz.wav";
    written.SoundFiles[11] = "bye.wav";
    written.DefaultVolume = 10;
    written.UseLptPort = false;
    written.LptPort = 632;
    written.StripNum = "B3";
    written.FrontView = false;
    written.BlackBackdrop = false;
    written.Triangles = false;
    const auto file = folder.Path() / std::string(kSoundsFileName);
    ASSERT_TRUE(WriteSoundsFile(file, written));

    SoundSettings read;
    ASSERT_TRUE(ReadSoundsFile(file, read));
    EXPECT_EQ(read, written);

    // Saving again replaces the old content.
    ASSERT_TRUE(WriteSoundsFile(file, SoundSettings{}));
    SoundSettings again = written;
    ASSERT_TRUE(ReadSoundsFile(file, again));
    EXPECT_EQ(again, SoundSettings{});
}

// Each case reads its text starting from the defaults; `expected` applies only the change that
// case should make. An unreadable field therefore shows up as an unchanged default.
TEST(SoundSettings, EachFieldKeepsItsValueWhenItCannotBeRead) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::function<void(SoundSettings&)> expected;  // applied to the defaults
    };
    // Volumes round halves to even (8.5 gives 8). A port must fit a signed 16 bits: 65256 fails,
    // and unquoted -280 is accepted. The view reads any case. The backdrop turns off only on "0".
    // Text after a closing quote is ignored.
    const std::vector<Case> cases{
        {"line 3 follows line 2", DefaultLinesWith(3, "\"other.wav\""), [](SoundSettings&) {}},
        {"line 2 sets both hits", DefaultLinesWith(2, "\"hit.wav\""),
         [](SoundSettings& s) { s.SoundFiles[1] = s.SoundFiles[2] = "hit.wav"; }},
        {"volume 0", DefaultLinesWith(13, "\"0\""), [](SoundSettings& s) { s.DefaultVolume = 0; }},
        {"volume rounded, halves to even", DefaultLinesWith(13, "\"8.5\""),
         [](SoundSettings& s) { s.DefaultVolume = 8; }},
        {"volume not a number", DefaultLinesWith(13, "\"loud\""), [](SoundSettings&) {}},
        {"volume beyond 16 bits", DefaultLinesWith(13, "\"70000\""), [](SoundSettings&) {}},
        {"lamp switch off", DefaultLinesWith(14, "\"0\""),
         [](SoundSettings& s) { s.UseLptPort = false; }},
        {"lamp switch 2", DefaultLinesWith(14, "\"2\""), [](SoundSettings&) {}},
        {"port 632", DefaultLinesWith(15, "\"632\""), [](SoundSettings& s) { s.LptPort = 632; }},
        {"port -280", DefaultLinesWith(15, "-280"), [](SoundSettings& s) { s.LptPort = -280; }},
        {"port beyond 16 bits", DefaultLinesWith(15, "\"65256\""), [](SoundSettings&) {}},
        {"text after the closing quote", DefaultLinesWith(15, "\"378\"x"),
         [](SoundSettings& s) { s.LptPort = 378; }},
        {"strip", DefaultLinesWith(16, "\"Blue Strip\""),
         [](SoundSettings& s) { s.StripNum = "Blue Strip"; }},
        {"back view", DefaultLinesWith(17, "\"False\""),
         [](SoundSettings& s) { s.FrontView = false; }},
        {"back view, any case", DefaultLinesWith(17, "false"),
         [](SoundSettings& s) { s.FrontView = false; }},
        {"view unreadable", DefaultLinesWith(17, "\"sideways\""), [](SoundSettings&) {}},
        {"backdrop off", DefaultLinesWith(18, "\"0\""),
         [](SoundSettings& s) { s.BlackBackdrop = false; }},
        {"backdrop anything else", DefaultLinesWith(18, "\"off\""), [](SoundSettings&) {}},
        {"no triangles", DefaultLinesWith(19, "\"False\""),
         [](SoundSettings& s) { s.Triangles = false; }},
        {"triangles unreadable", DefaultLinesWith(19, "\"\""), [](SoundSettings&) {}},
        {"short file",
         {"\"a.wav\"", "\"b.wav\"", "\"c.wav\"", "\"d.wav\""},
         [](SoundSettings& s) {
             s.SoundFiles[0] = "a.wav";
             s.SoundFiles[1] = s.SoundFiles[2] = "b.wav";
             s.SoundFiles[3] = "d.wav";
         }},
        {"empty file", {}, [](SoundSettings&) {}},
        // Fields, not lines, are counted: an unquoted comma shifts every later field by one.
        {"comma shifts the fields", DefaultLinesWith(16, "12,False"),
         [](SoundSettings& s) {
             s.StripNum = "12";
             s.FrontView = false;
         }},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        // Every case rewrites the same file name, replacing the previous case's content.
        const auto file = folder.Write(kSoundsFileName.data(), FileOf(c.lines));
        SoundSettings read;
        ASSERT_TRUE(ReadSoundsFile(file, read)) << c.name;
        SoundSettings expected;
        c.expected(expected);
        EXPECT_EQ(read, expected) << c.name;
    }
}

// ApplySoundsFields sets only the fields present. Field 12 resets SoundFiles[11] to its default,
// the unreadable volume keeps 10, and fields 15 to 19 keep the earlier values.
TEST(SoundSettings, AShortFileLeavesTheEarlierValuesOfTheLinesItLacks) {
    SoundSettings earlier;
    earlier.SoundFiles[11] = "earlier.wav";
    earlier.DefaultVolume = 10;
    earlier.LptPort = 632;
    earlier.StripNum = "5";
    earlier.FrontView = false;
    earlier.BlackBackdrop = false;
    earlier.Triangles = false;

    auto lines = DefaultLinesWith(0, "");
    // Fields 1 to 14 are kept, so port, strip, view, backdrop and triangles are absent.
    lines.resize(14);
    lines[12] = "\"loud\"";
    SoundSettings read = earlier;
    ApplySoundsFields(ReadFields(FileOf(lines)), read);
    SoundSettings expected = earlier;
    expected.SoundFiles[11] = "off_saber.wav";
    EXPECT_EQ(read, expected);

    TempFolder folder;
    SoundSettings untouched = earlier;
    // A missing file reports failure and leaves the target exactly as it was.
    EXPECT_FALSE(ReadSoundsFile(folder.Path() / "missing.vek", untouched));
    EXPECT_EQ(untouched, earlier);
}

// A missing parent folder and a folder at the target path both make the write return false.
TEST(SoundSettings, AFileThatCannotBeWrittenOnlyReportsIt) {
    TempFolder folder;
    EXPECT_FALSE(WriteSoundsFile(folder.Path() / "no such folder" / "sounds.vek", SoundSettings{}));
    EXPECT_FALSE(WriteSoundsFile(folder.Path(), SoundSettings{})) << "a folder in the way";
}

// While `full` is in scope the save fails with an error text, yet the earlier file's bytes stay
// and no other file remains in the folder. Once the scope ends, the same save succeeds.
TEST(SoundSettings, AFullDiskLeavesTheEarlierFileWhole) {
    TempFolder folder;
    const auto file = folder.Path() / "sounds.vek";
    SoundSettings earlier;
    earlier.StripNum = "C7";
    ASSERT_TRUE(WriteSoundsFile(file, earlier));
    const std::string before = ReadWholeFile(file);

    SoundSettings later;
    later.DefaultVolume = 2;
    SaveOutcome outcome;
    {
        DiskFullAfter full(16);
        outcome = WriteSoundsFile(file, later);
    }
    EXPECT_FALSE(outcome);
    EXPECT_FALSE(outcome.Error.empty());
    EXPECT_EQ(ReadWholeFile(file), before);
    // Nothing is left beside it but the file itself.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                            std::filesystem::directory_iterator()),
              1);

    ASSERT_TRUE(WriteSoundsFile(file, later));
    SoundSettings read;
    ASSERT_TRUE(ReadSoundsFile(file, read));
    EXPECT_EQ(read, later);
}

// Ports are written as 16-bit two's complement in uppercase without leading zeros: -280 becomes
// 65536 - 280 = 65256 = 0xFEE8. Reading accepts lowercase digits and returns the signed value.
TEST(SoundSettings, PortAsSixteenBitHexadecimal) {
    const std::vector<std::pair<std::int16_t, std::string>> table{
        {888, "378"},   {632, "278"}, {956, "3BC"}, {-280, "FEE8"},
        {-288, "FEE0"}, {0, "0"},     {-1, "FFFF"}};
    for (const auto& [port, hex] : table) {
        EXPECT_EQ(PortToHex(port), hex);
        EXPECT_EQ(PortFromHex(hex), port) << hex;
    }
    EXPECT_EQ(PortFromHex("fee8"), -280);
    // Rejected forms include empty text, more than four digits, non-hex digits, a sign, an "&H"
    // prefix and inner spaces.
    for (const char* bad : {"", "12345", "G1", "-1", "&H378", "3 78"}) {
        EXPECT_EQ(PortFromHex(bad), std::nullopt) << bad;
    }
}

// Whole numbers allow surrounding spaces and a plus sign, and round halves to even (7.5 gives 8,
// 6.5 gives 6). Trailing text, inf, nan and out-of-range values such as 1e300 give nullopt.
TEST(SoundSettings, WholeNumbersAndTruthValues) {
    EXPECT_EQ(ReadWholeNumber(" 7 "), 7);
    EXPECT_EQ(ReadWholeNumber("+7"), 7);
    EXPECT_EQ(ReadWholeNumber("7.5"), 8);
    EXPECT_EQ(ReadWholeNumber("6.5"), 6);
    EXPECT_EQ(ReadWholeNumber("-280"), -280);
    for (const char* bad : {"", "seven", "7x", "inf", "nan", "1e300"}) {
        EXPECT_EQ(ReadWholeNumber(bad), std::nullopt) << bad;
    }
    // Truth values match True/False in any case. Numbers count as false only when 0, so -1 is
    // true, and other words such as "yes" give nullopt.
    EXPECT_EQ(ReadTruthValue("TRUE"), true);
    EXPECT_EQ(ReadTruthValue("False"), false);
    EXPECT_EQ(ReadTruthValue("0"), false);
    EXPECT_EQ(ReadTruthValue("-1"), true);
    EXPECT_EQ(ReadTruthValue("yes"), std::nullopt);
}

// The scan keeps regular files whose extension is .wav in any case. It skips "wav", "notes.txt"
// and the folder "folder.wav", and sorts without regard to case: "buzz1.wav" comes before "Clock
// start beep.wav". FindSoundEntry also ignores case.
TEST(SoundFolder, ListsTheFirstHundredWaveFilesSorted) {
    TempFolder folder;
    for (const char* name :
         {"pop.wav", "Blip.WAV", "buzz1.wav", "notes.txt", "wav", "Clock start beep.wav"}) {
        folder.Write(name, "");
    }
    std::filesystem::create_directory(folder.Path() / "folder.wav");
    const auto entries = ScanSoundFiles(folder.Path());
    EXPECT_EQ(entries, (std::vector<std::string>{"Blip.WAV", "buzz1.wav", "Clock start beep.wav",
                                                 "pop.wav"}));
    EXPECT_EQ(FindSoundEntry(entries, "BLIP.wav"), 0u);
    EXPECT_EQ(FindSoundEntry(entries, "clock START beep.wav"), 2u);
    EXPECT_EQ(FindSoundEntry(entries, "missing.wav"), std::nullopt);

    // 4 + 120 = 124 wave files exceed the cap, so the list stops at kMaxListedSounds. A missing
    // folder gives an empty list.
    for (int i = 0; i < 120; ++i) folder.Write("many" + std::to_string(i) + ".wav", "");
    EXPECT_EQ(ScanSoundFiles(folder.Path()).size(), kMaxListedSounds);
    EXPECT_TRUE(ScanSoundFiles(folder.Path() / "absent").empty());
}

}  // namespace
}  // namespace vek::test
