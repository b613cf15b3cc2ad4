// The score-sheet reader and writer: field widths against hand-built files, round trips of
// every sample and every field, the loader's rules for short files, and files on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "sheets/SheetReader.h"
#include "sheets/SheetWriter.h"
#include "tests/sheets/SheetTestSupport.h"
#include "tools/sheetgen/SampleSheets.h"

namespace vek {
namespace {

using test::HandFile;
using test::ReadBytes;

// Field numbers of the hand-built files: 60 header fields, the long table, then 16 entries of
// 11 fields from field 62, then the blocks of the kind from field 238.
constexpr int kLongTableField = 61;
constexpr int kFirstEntryField = 62;
constexpr int kFirstKindField = kFirstEntryField + 16 * 11;

// Field 21 is forced to 12, which the header checks read back as FencerCount, and field 23 to the
// kind, so the reader takes that kind's block path. Every other field keeps the value HandFile
// makes from its number. Because HandFile counts fields over the whole file, the single 4100-byte
// block becomes field 61 and the first entry starts at field 62.
HandFile HandBuiltSheet(std::int16_t kind, const std::string& kindLayout) {
    HandFile f;
    f.Add(test::kHeaderLayout, {{21, 12}, {23, kind}});
    f.Add("b4100");
    // All 16 entries are written although the count is 12; the checks on Entry(16) show that the
    // reader reads the whole list whenever the count is not zero.
    f.Add(test::Repeat(test::kFencerEntryLayout, 16));
    f.Add(kindLayout);
    return f;
}

// What the header and fencer list of a hand-built file must read as, and the writer must
// give back byte for byte (the long table comes back as zeros).
void ExpectHeaderListAndRewrite(const HandFile& f, const ScoreSheetState& s) {
    // Each member is checked against the field at its position in the layout, and HandFile gives
    // every field a different value. A reader that reads a wrong width or slips by one field
    // therefore picks up a neighbour's value and fails here.
    const SheetHeader& h = s.SheetHeader;
    EXPECT_EQ(h.FormatPeriods, f.Number(1));
    EXPECT_EQ(h.StatusBit7, f.Number(4));
    EXPECT_EQ(h.TeamScoreText1, f.Text(5));
    EXPECT_EQ(h.TeamScoreText2, f.Text(6));
    EXPECT_EQ(h.ClockMs, f.Number(8));
    EXPECT_EQ(h.Spare5, f.Number(11));
    EXPECT_EQ(h.TeamRound, f.Number(12));
    EXPECT_EQ(h.PreviousTeamRound, f.Number(13));
    // Spare10 is the 4-byte block at field 18, and HandFile fills byte j of field k's block with k
    // + j, so its first byte is 18.
    EXPECT_EQ(h.Spare10[0], static_cast<std::uint8_t>(18));
    EXPECT_EQ(h.StripNumber, f.Text(20));
    // This is the override from HandBuiltSheet, not a derived value.
    EXPECT_EQ(h.FencerCount, 12);
    EXPECT_EQ(h.StartCount, f.Number(22));
    EXPECT_EQ(h.MatchType, f.Number(24));
    EXPECT_EQ(h.BoutSelected, f.Number(26));
    EXPECT_EQ(h.TournamentID, f.Text(27));
    EXPECT_EQ(h.Spare12, f.Text(30));
    EXPECT_EQ(h.BoutListIndex, f.Number(31));
    EXPECT_EQ(h.NextMatch16, f.Number(33));
    EXPECT_EQ(h.SecondTeamWins, f.Number(39));
    // Spare15 is the 22-byte block at field 40, so byte 21 holds 40 + 21 = 61.
    EXPECT_EQ(h.Spare15[21], static_cast<std::uint8_t>(40 + 21));
    EXPECT_EQ(h.Spare17, f.Number(42));
    EXPECT_EQ(h.AllNineBouts, f.Number(44));
    // Spare21 is the 8-byte block at field 47, so byte 7 holds 54.
    EXPECT_EQ(h.Spare21[7], static_cast<std::uint8_t>(47 + 7));
    EXPECT_EQ(h.PoolSize, f.Number(50));
    EXPECT_EQ(h.PoolBoutCount, f.Number(51));
    EXPECT_EQ(h.Spare26, f.Text(54));
    EXPECT_EQ(h.TeamsSwapped, f.Number(55));
    EXPECT_EQ(h.PoolValueA, f.Number(57));
    EXPECT_EQ(h.PoolValueB, f.Number(58));
    EXPECT_EQ(h.Spare29, f.Number(60));

    // Entries are numbered from 1. Field offsets inside an entry follow kFencerEntryLayout: the
    // eight strings come first, then the two Int16s at +8 and +9, then the last string at +10.
    const FencerEntry& first = s.FencerList.Entry(1);
    EXPECT_EQ(first.LastName, f.Text(kFirstEntryField));
    EXPECT_EQ(first.DisplayName, f.Text(kFirstEntryField + 3));
    EXPECT_EQ(first.ClubName, f.Text(kFirstEntryField + 7));
    EXPECT_EQ(first.Absent, f.Number(kFirstEntryField + 8));
    EXPECT_EQ(first.FencerID, f.Text(kFirstEntryField + 10));
    const FencerEntry& last = s.FencerList.Entry(16);
    EXPECT_EQ(last.CountryCode, f.Text(kFirstEntryField + 15 * 11 + 4));
    EXPECT_EQ(last.FencerFlag2, f.Number(kFirstEntryField + 15 * 11 + 9));

    // The writer gives the same bytes back; the long table, which the reader skips, as zeros.
    std::vector<std::uint8_t> expected = f.Bytes;
    // Offsets is indexed from 0, so field 61 starts at Offsets[60].
    const auto table = static_cast<std::ptrdiff_t>(f.Offsets[kLongTableField - 1]);
    std::fill(expected.begin() + table, expected.begin() + table + 4100, 0);
    // An exact byte match also pins the string counts and the re-encoding of the Windows-1252 "ü"
    // that HandFile puts in every third string.
    EXPECT_EQ(EncodeScoreSheet(s), expected);
}

TEST(SheetLayout, PoolFileReadsFieldByField) {
    // The layout is 121 bouts of seven Int16 fields, then a 121-by-3 order table of Int16s, 1210
    // fields in all after field 237.
    const HandFile f = HandBuiltSheet(SheetKinds::Pool, test::Repeat("h", 121 * 7 + 121 * 3));
    ScoreSheetState s;
    const SheetReadResult r = ReadBytes(f.Bytes, s);
    EXPECT_TRUE(r.Complete);
    // BytesRead equal to the file size shows that the reader consumed every byte, with none left
    // over and none missing.
    EXPECT_EQ(r.BytesRead, f.Bytes.size());
    EXPECT_EQ(s.PoolBouts[0].PoolBoutSpare, f.Number(kFirstKindField));
    EXPECT_EQ(s.PoolBouts[0].SecondWon, f.Number(kFirstKindField + 6));
    EXPECT_EQ(s.PoolBouts[120].FirstScore, f.Number(kFirstKindField + 120 * 7 + 3));
    // The bout order is stored column by column.
    const int order = kFirstKindField + 121 * 7;
    EXPECT_EQ(s.PoolBoutOrder.At(0, 0), f.Number(order));
    EXPECT_EQ(s.PoolBoutOrder.At(1, 0), f.Number(order + 1));
    EXPECT_EQ(s.PoolBoutOrder.At(0, 1), f.Number(order + 121));
    // At(row, column) is field order + column * 121 + row, so row 120 of column 2 is order + 362 =
    // 1085 + 362 = 1447, the file's last field.
    EXPECT_EQ(s.PoolBoutOrder.At(120, 2), f.Number(f.Fields()));
    ExpectHeaderListAndRewrite(f, s);
}

TEST(SheetLayout, TableFileReadsFieldByField) {
    // The layout is nine table-of-8 matches and ten table-of-16 matches of 18 Int16 fields each,
    // then nine match scores.
    const HandFile f = HandBuiltSheet(SheetKinds::Table, test::Repeat("h", (9 + 10) * 18 + 9));
    ScoreSheetState s;
    EXPECT_TRUE(ReadBytes(f.Bytes, s).Complete);
    EXPECT_EQ(s.TableOf8[0].MatchSpare, f.Number(kFirstKindField));
    EXPECT_EQ(s.TableOf8[1].FirstFencer, f.Number(kFirstKindField + 18 + 1));
    // 238 + 9 * 18 - 1 is the 18th and last field of the ninth match, the final field of TableOf8.
    EXPECT_EQ(s.TableOf8[8].SecondDefaulted, f.Number(kFirstKindField + 9 * 18 - 1));
    // TableOf16 begins right after TableOf8's 162 fields, and Bout3Winner is field 11 within a
    // match.
    EXPECT_EQ(s.TableOf16[0].Bout3Winner, f.Number(kFirstKindField + 9 * 18 + 11));
    // The tenth table-of-16 match starts after 9 + 9 matches of 18 fields, and FirstTotal is field
    // 12 within it.
    EXPECT_EQ(s.TableOf16[9].FirstTotal, f.Number(kFirstKindField + 18 * 18 + 12));
    EXPECT_EQ(s.MatchScores[0], f.Number(kFirstKindField + 19 * 18));
    EXPECT_EQ(s.MatchScores[8], f.Number(f.Fields()));
    ExpectHeaderListAndRewrite(f, s);
}

TEST(SheetLayout, TeamFileReadsFieldByField) {
    // The layout is ten bouts of nine fields each (five Int16s, two strings, two Int16s), then
    // nine order strings.
    const HandFile f = HandBuiltSheet(
        SheetKinds::Team, test::Repeat(test::kTeamBoutLayout, 10) + test::Repeat("s", 9));
    ScoreSheetState s;
    EXPECT_TRUE(ReadBytes(f.Bytes, s).Complete);
    EXPECT_EQ(s.TeamBouts[0].BoutSpare5, f.Number(kFirstKindField + 4));
    EXPECT_EQ(s.TeamBouts[0].BoutSpareText2, f.Text(kFirstKindField + 6));
    // 238 + 89 is the ninth and last field of the tenth bout.
    EXPECT_EQ(s.TeamBouts[9].SecondTeamWon, f.Number(kFirstKindField + 10 * 9 - 1));
    // The order lines start right after the 90 bout fields.
    EXPECT_EQ(s.TeamOrder[0], f.Text(kFirstKindField + 90));
    EXPECT_EQ(s.TeamOrder[8], f.Text(f.Fields()));
    ExpectHeaderListAndRewrite(f, s);
}

TEST(SheetLayout, HeaderHoldsHundredFortyFourBytesOfNumbersAndTwelveStrings) {
    HandFile f;
    // With every string written as a bare zero count, only the numbers and blocks add
    // variable-free bytes, so the byte total checks their widths alone.
    f.EmptyStrings = true;
    f.Add(test::kHeaderLayout);
    const auto strings = std::count_if(f.Values.begin(), f.Values.end(), [](const auto& v) {
        return std::holds_alternative<std::string>(v);
    });
    EXPECT_EQ(f.Fields(), 60);
    EXPECT_EQ(strings, 12);
    // The 60 fields take 144 bytes of numbers and blocks plus a 2-byte count for each of the 12
    // strings, 168 bytes in all.
    EXPECT_EQ(f.Bytes.size(), 144u + 12 * 2);
    EXPECT_EQ(f.Offsets[7], 20u);  // ClockMs: four numbers, two empty strings, eight bytes

    ScoreSheetState s;
    const SheetReadResult r = ReadBytes(f.Bytes, s);  // the long table is missing
    EXPECT_FALSE(r.Complete);
    // BytesRead counts every byte consumed even when the file stops short, so here it is the whole
    // 168 bytes.
    EXPECT_EQ(r.BytesRead, f.Bytes.size());
    // Field 60 is the header's last field, and it is still stored although nothing follows it.
    EXPECT_EQ(s.SheetHeader.Spare29, f.Number(60));
}

TEST(SheetWriter, WritesWindows1252AndCutsOverlongStrings) {
    ScoreSheetState s;
    s.SheetHeader.TeamScoreText1 = "Müller";
    s.SheetHeader.TeamScoreText2 = "Łódź €";  // Ł and ź are not in the code page
    // 40000 bytes is more than a string's count can hold, so the writer must cut it.
    s.SheetHeader.Spare7 = std::string(40000, 'x');
    const std::vector<std::uint8_t> bytes = EncodeScoreSheet(s);
    // Each count is the number of bytes after conversion to the code page: "ü", "ó" and "€" become
    // one byte each, and characters outside the page become '?'.
    const std::vector<std::uint8_t> names{6, 0, 'M', 0xFC, 'l', 'l', 'e', 'r',
                                          6, 0, '?', 0xF3, 'd', '?', ' ', 0x80};
    ASSERT_GT(bytes.size(), 24u);
    // The names start after the four leading Int16 fields, eight bytes in.
    EXPECT_TRUE(std::equal(names.begin(), names.end(), bytes.begin() + 8));
    // Spare7 follows 26 bytes of numbers and block after the two strings.
    const std::size_t spare7 = 8 + names.size() + 8 + 4 + 4 + 2 + 4 + 2 + 2 + 2;
    // The count bytes 0xFF 0x7F are the little-endian Int16 maximum, 32767. This shows that the
    // overlong string is cut to fit its count rather than overflowing it.
    EXPECT_EQ(bytes[spare7], 0xFF);
    EXPECT_EQ(bytes[spare7 + 1], 0x7F);

    ScoreSheetState back;
    EXPECT_TRUE(ReadBytes(bytes, back).Complete);
    EXPECT_EQ(back.SheetHeader.TeamScoreText1, "Müller");
    // The '?' replacements do not come back as the original letters, so the conversion loses them.
    EXPECT_EQ(back.SheetHeader.TeamScoreText2, "?ód? €");
    EXPECT_EQ(back.SheetHeader.Spare7.size(), kMaxSheetStringBytes);
}

TEST(SheetRoundTrip, EverySampleReadsBackAsWritten) {
    const std::vector<std::pair<const char*, ScoreSheetState>> samples{
        {"pool of 5", SamplePool(5)},
        {"pool of 8", SamplePool(8)},
        {"pool of 16", SamplePool(16)},
        {"table of 8", SampleTable(8)},
        {"table of 16", SampleTable(16)},
        {"relay", SampleTeam(MatchTypes::Relay)},
        {"best 5 of 9", SampleTeam(MatchTypes::BestFiveOfNine)},
    };
    for (const auto& [name, sample] : samples) {
        SCOPED_TRACE(name);
        const std::vector<std::uint8_t> bytes = EncodeScoreSheet(sample);
        ScoreSheetState back;
        const SheetReadResult r = ReadBytes(bytes, back);
        EXPECT_TRUE(r.Complete);
        EXPECT_EQ(r.BytesRead, bytes.size());
        // back starts default, and the reader fills only the blocks of the sheet's kind. Equality
        // therefore also shows that each sample leaves the other kinds' blocks at their defaults.
        EXPECT_EQ(back, sample);
    }
}

// Every field set, spares included: what the kind carries comes back, the rest is not read.
TEST(SheetRoundTrip, EveryFieldOfEachKindComesBack) {
    // Kind None and the unknown kind 5 carry only the header and fencer list, so only those are
    // expected back.
    for (const std::int16_t kind : {SheetKinds::None, SheetKinds::Pool, SheetKinds::Table,
                                    SheetKinds::Team, std::int16_t{5}}) {
        SCOPED_TRACE(kind);
        const ScoreSheetState sent = test::DistinctSheet(kind);
        ScoreSheetState back;
        const std::vector<std::uint8_t> bytes = EncodeScoreSheet(sent);
        EXPECT_TRUE(ReadBytes(bytes, back).Complete);
        // This starts default, like back, so any block the reader should not touch must stay
        // default in back.
        ScoreSheetState expected;
        expected.SheetHeader = sent.SheetHeader;
        // DistinctSheet sets the count to 11, which is not zero, so all 16 seats are read and
        // compared.
        expected.FencerList = sent.FencerList;
        if (kind == SheetKinds::Pool) {
            expected.PoolBouts = sent.PoolBouts;
            expected.PoolBoutOrder = sent.PoolBoutOrder;
        } else if (kind == SheetKinds::Table) {
            expected.TableOf8 = sent.TableOf8;
            expected.TableOf16 = sent.TableOf16;
            expected.MatchScores = sent.MatchScores;
        } else if (kind == SheetKinds::Team) {
            expected.TeamBouts = sent.TeamBouts;
            expected.TeamOrder = sent.TeamOrder;
        }
        EXPECT_EQ(back, expected);
    }
}

// ---- the loader's rules ----

std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

TEST(SheetLoaderRules, EmptyFileEmptiesHeaderStringsListAndTeamBlocksOnly) {
    const ScoreSheetState before = test::DistinctSheet(SheetKinds::Team);
    // DistinctSheet fills every record in the same order whatever the kind, so sheets built with
    // different kinds differ only in SheetKind. The later comparisons with before rely on this.
    ScoreSheetState s = before;
    const SheetReadResult r = ReadBytes({}, s);
    EXPECT_FALSE(r.Complete);
    EXPECT_EQ(r.BytesRead, 0u);

    // No header number is read from an empty file, so every header number keeps its earlier value
    // and only the 12 strings are cleared.
    ScoreSheetState expected = before;
    for (std::string* text :
         {&expected.SheetHeader.TeamScoreText1, &expected.SheetHeader.TeamScoreText2,
          &expected.SheetHeader.Spare7, &expected.SheetHeader.Spare9, &expected.SheetHeader.Spare11,
          &expected.SheetHeader.StripNumber, &expected.SheetHeader.TournamentID,
          &expected.SheetHeader.EventID, &expected.SheetHeader.PoolID,
          &expected.SheetHeader.Spare12, &expected.SheetHeader.Spare25,
          &expected.SheetHeader.Spare26}) {
        text->clear();
    }
    // The list is cleared because the state's own count, 11, is not zero. The team blocks are
    // cleared because its own kind is Team.
    expected.FencerList = {};
    expected.TeamBouts = {};
    expected.TeamOrder = {};
    EXPECT_EQ(s, expected);

    // A pool's blocks are not emptied; with no fencers the list is not either.
    ScoreSheetState pool = test::DistinctSheet(SheetKinds::Pool);
    // Only the state's kind decides which blocks an empty read clears. A pool state keeps its
    // bouts, but its list is cleared because the count is 11.
    ReadBytes({}, pool);
    EXPECT_EQ(pool.PoolBouts, before.PoolBouts);
    EXPECT_EQ(pool.FencerList, FencerList{});
    ScoreSheetState none = test::DistinctSheet(SheetKinds::Pool);
    none.SheetHeader.FencerCount = 0;
    ReadBytes({}, none);
    // With a count of zero, the list is left as it was.
    EXPECT_EQ(none.FencerList, before.FencerList);
}

TEST(SheetLoaderRules, FileEndingInsideHeaderKeepsLaterNumbersAndTheirBlocks) {
    const ScoreSheetState before = test::DistinctSheet(SheetKinds::Team);
    const ScoreSheetState pool = SamplePool(8);
    // The file ends after StripNumber: 42 bytes of numbers and blocks, six strings.
    const std::size_t end = 42 + 6 * 2 + pool.SheetHeader.StripNumber.size();
    ScoreSheetState s = before;
    const SheetReadResult r = ReadBytes(Cut(EncodeScoreSheet(pool), end), s);
    EXPECT_FALSE(r.Complete);
    EXPECT_EQ(r.BytesRead, end);
    EXPECT_EQ(s.SheetHeader.FormatPeriods, pool.SheetHeader.FormatPeriods);
    EXPECT_EQ(s.SheetHeader.ClockMs, pool.SheetHeader.ClockMs);
    EXPECT_EQ(s.SheetHeader.StripNumber, pool.SheetHeader.StripNumber);
    // TournamentID, field 27, lies past the end, so it is cleared like the other unread strings.
    EXPECT_EQ(s.SheetHeader.TournamentID, "");
    // The counts were not reached, so the earlier file's decide: a team sheet of 11.
    EXPECT_EQ(s.SheetHeader.FencerCount, before.SheetHeader.FencerCount);
    EXPECT_EQ(s.SheetHeader.SheetKind, SheetKinds::Team);
    // PoolValueB is a header number past the end, so it keeps its earlier value.
    EXPECT_EQ(s.SheetHeader.PoolValueB, before.SheetHeader.PoolValueB);
    EXPECT_EQ(s.FencerList, FencerList{});
    EXPECT_EQ(s.TeamBouts, TeamBouts{});
    // The state's kind is Team, so its pool bouts are kept.
    EXPECT_EQ(s.PoolBouts, before.PoolBouts);
}

TEST(SheetLoaderRules, FileEndingInsideBlockKeepsTheUnreadRest) {
    const ScoreSheetState before = test::DistinctSheet(SheetKinds::Team);
    const ScoreSheetState pool = SamplePool(8);
    const std::vector<std::uint8_t> bytes = EncodeScoreSheet(pool);
    // Five whole bouts and one and a half fields of the sixth.
    const std::size_t bouts = bytes.size() - 121 * 14 - 363 * 2;
    ScoreSheetState s = before;
    EXPECT_FALSE(ReadBytes(Cut(bytes, bouts + 5 * 14 + 3), s).Complete);
    // The whole header is read here, including kind Pool, so the reader follows the pool path and
    // leaves the team blocks alone.
    EXPECT_EQ(s.SheetHeader, pool.SheetHeader);
    EXPECT_EQ(s.FencerList, pool.FencerList);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(s.PoolBouts[i], pool.PoolBouts[i]);
    EXPECT_EQ(s.PoolBouts[5].PoolBoutSpare, pool.PoolBouts[5].PoolBoutSpare);
    // FirstFencer got one of its two bytes. A partly read number is not stored, so the earlier
    // value stays.
    EXPECT_EQ(s.PoolBouts[5].FirstFencer, before.PoolBouts[5].FirstFencer);
    EXPECT_EQ(s.PoolBouts[6], before.PoolBouts[6]);
    // The order table is never reached, so it keeps the earlier values.
    EXPECT_EQ(s.PoolBoutOrder, before.PoolBoutOrder);
    EXPECT_EQ(s.TeamBouts, before.TeamBouts);  // a pool file leaves the team blocks alone
}

TEST(SheetLoaderRules, StringCutByTheEndIsEmpty) {
    ScoreSheetState team = SampleTeam(MatchTypes::Relay);
    const std::vector<std::uint8_t> bytes = EncodeScoreSheet(team);
    // The last relay line "3-5" loses its last byte.
    ScoreSheetState s = test::DistinctSheet(SheetKinds::Team);
    EXPECT_FALSE(ReadBytes(Cut(bytes, bytes.size() - 1), s).Complete);
    // The line before the cut one is read whole.
    EXPECT_EQ(s.TeamOrder[7], team.TeamOrder[7]);
    // A string whose bytes run past the end reads as empty, never as a partial string.
    EXPECT_EQ(s.TeamOrder[8], "");
}

TEST(SheetLoaderRules, NegativeStringCountIsEmptyAndReadingGoesOn) {
    ScoreSheetState pool = SamplePool(8);
    // Clearing this string makes its encoding a bare zero count, so overwriting that count with a
    // negative value leaves every later byte in place.
    pool.SheetHeader.TeamScoreText1.clear();
    for (const std::int16_t count : {std::int16_t{-1}, std::int16_t{-3}, std::int16_t{-32768}}) {
        SCOPED_TRACE(count);
        std::vector<std::uint8_t> bytes = EncodeScoreSheet(pool);
        // The count of field 5 sits after four Int16 fields, at bytes 8 and 9, little-endian.
        bytes[8] = static_cast<std::uint8_t>(count & 0xFF);
        bytes[9] = static_cast<std::uint8_t>((count >> 8) & 0xFF);
        // The state starts as a table sheet. Equal headers and an equal order table then show that
        // reading went on past the negative count, stayed aligned, and followed the pool path.
        ScoreSheetState s = test::DistinctSheet(SheetKinds::Table);
        const SheetReadResult r = ReadBytes(bytes, s);
        EXPECT_TRUE(r.Complete);
        EXPECT_EQ(r.BytesRead, bytes.size());
        EXPECT_EQ(s.SheetHeader, pool.SheetHeader);
        EXPECT_EQ(s.PoolBoutOrder, pool.PoolBoutOrder);
    }
}

TEST(SheetLoaderRules, NoFencersReadsHeaderAndLongTableOnly) {
    ScoreSheetState pool = SamplePool(8);
    std::vector<std::uint8_t> bytes = EncodeScoreSheet(pool);
    pool.SheetHeader.FencerCount = 0;
    // With a count of zero, the writer emits only the header and the long table, so this encoding
    // is exactly that prefix.
    const std::vector<std::uint8_t> header = EncodeScoreSheet(pool);
    std::copy(header.begin(), header.end(), bytes.begin());  // the rest of the file stays

    const ScoreSheetState before = test::DistinctSheet(SheetKinds::Pool);
    ScoreSheetState s = before;
    const SheetReadResult r = ReadBytes(bytes, s);
    EXPECT_TRUE(r.Complete);
    // Reading stops after the long table and still reports a complete read, although list and bout
    // bytes follow in the buffer.
    EXPECT_EQ(r.BytesRead, header.size());
    EXPECT_EQ(s.SheetHeader, pool.SheetHeader);
    EXPECT_EQ(s.FencerList, before.FencerList);
    // The kind is Pool, but a zero count stops the read before the pool blocks.
    EXPECT_EQ(s.PoolBouts, before.PoolBouts);
}

TEST(SheetLoaderRules, UnknownKindStopsAfterTheListAndTrailingBytesAreIgnored) {
    for (const std::int16_t kind : {SheetKinds::None, std::int16_t{5}, std::int16_t{-2}}) {
        SCOPED_TRACE(kind);
        ScoreSheetState pool = SamplePool(8);
        pool.SheetHeader.SheetKind = kind;
        // For an unknown kind, the writer emits the header, the long table and the list, and this
        // size is where the reader must stop.
        const std::size_t expectedBytes = EncodeScoreSheet(pool).size();
        pool.SheetHeader.SheetKind = SheetKinds::Pool;
        std::vector<std::uint8_t> bytes = EncodeScoreSheet(pool);  // pool blocks follow
        pool.SheetHeader.SheetKind = kind;
        const std::vector<std::uint8_t> header = EncodeScoreSheet(pool);
        // Only the kind bytes differ from the pool file's own prefix, so the pool blocks still
        // follow the list in the buffer.
        std::copy(header.begin(), header.end(), bytes.begin());

        const ScoreSheetState before = test::DistinctSheet(SheetKinds::Pool);
        ScoreSheetState s = before;
        const SheetReadResult r = ReadBytes(bytes, s);
        EXPECT_TRUE(r.Complete);
        EXPECT_EQ(r.BytesRead, expectedBytes);
        EXPECT_EQ(s.FencerList, pool.FencerList);
        // The bytes after the list are not read, so the earlier pool bouts stay.
        EXPECT_EQ(s.PoolBouts, before.PoolBouts);
    }
    const ScoreSheetState table = SampleTable(16);
    std::vector<std::uint8_t> bytes = EncodeScoreSheet(table);
    const std::size_t size = bytes.size();
    bytes.insert(bytes.end(), 300, 0xEE);
    ScoreSheetState s;
    // The 300 extra bytes are neither consumed nor counted. The read stops at the end of the
    // sheet's last block.
    EXPECT_EQ(ReadBytes(bytes, s).BytesRead, size);
    EXPECT_EQ(s, table);
}

// ---- files ----

class SheetFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The folder name joins the test's name and a random number, so tests and repeated runs
        // each get a separate folder.
        folder_ =
            std::filesystem::temp_directory_path() / (std::string("vek-sheets-") + info->name() +
                                                      "-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(folder_);
    }
    // This removes the folder and everything written into it, even after a failed test.
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;
};

TEST_F(SheetFileTest, WrittenFileReadsBackAndIsReplacedWhole) {
    const auto path = folder_ / "strip4.veks";
    ASSERT_TRUE(WriteScoreSheet(path, SampleTable(16)));
    ScoreSheetState s;
    SheetReadResult r = ReadScoreSheetFile(path, s);
    EXPECT_TRUE(r.Opened);
    EXPECT_TRUE(r.Complete);
    EXPECT_EQ(s, SampleTable(16));

    ASSERT_TRUE(WriteScoreSheet(path, SamplePool(16)));
    ScoreSheetState p;
    r = ReadScoreSheetFile(path, p);
    // A read that consumes exactly the file's size shows that the pool file replaced the table
    // file whole, with no tail of the earlier bytes left behind.
    EXPECT_EQ(r.BytesRead, std::filesystem::file_size(path));
    EXPECT_EQ(p, SamplePool(16));
    // Only one entry is in the folder, so writing leaves no second file next to the sheet.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_),
                            std::filesystem::directory_iterator()),
              1);  // nothing left beside it
}

TEST_F(SheetFileTest, FailedWriteReportsAndLeavesNothing) {
    // The write does not create the missing parent folder.
    EXPECT_FALSE(WriteScoreSheet(folder_ / "missing" / "strip4.veks", SamplePool(8)));
    EXPECT_FALSE(std::filesystem::exists(folder_ / "missing"));
    EXPECT_FALSE(WriteScoreSheet(folder_, SamplePool(8)));  // a folder is in the way
    // Neither failed write leaves any file behind in the folder.
    EXPECT_TRUE(std::filesystem::is_empty(folder_));
}

TEST_F(SheetFileTest, MissingFileReadsAsAnEmptyOne) {
    ScoreSheetState s = test::DistinctSheet(SheetKinds::Team);
    ScoreSheetState fromEmpty = s;
    // Reading zero bytes gives the state that a missing file must also leave: cleared strings,
    // list and team blocks, with the numbers kept.
    ReadBytes({}, fromEmpty);
    const SheetReadResult r = ReadScoreSheetFile(folder_ / "none.veks", s);
    EXPECT_FALSE(r.Opened);
    EXPECT_FALSE(r.Complete);
    EXPECT_EQ(s, fromEmpty);
}

TEST_F(SheetFileTest, ALongFileIsReadUpToTheLastBlockAndOneLargerThanAnySheetIsNot) {
    const std::vector<std::uint8_t> sheet =
        EncodeScoreSheet(SampleTeam(MatchTypes::BestFiveOfNine));
    struct Case {
        std::size_t fileBytes;
        bool read;
    };
    for (const Case c :
         {Case{kMaxScoreSheetFileBytes, true}, Case{kMaxScoreSheetFileBytes + 1, false}}) {
        SCOPED_TRACE(c.fileBytes);
        const auto path = folder_ / "long.veks";
        std::vector<std::uint8_t> bytes = sheet;
        // The sheet is padded with 0x41 bytes up to the file size being tested. Reading stops at
        // the sheet's end, before the padding.
        bytes.resize(c.fileBytes, 0x41);
        {
            // The stream lives only in this block, so it is flushed and closed before the file is
            // read.
            std::ofstream out(path, std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
        }
        ScoreSheetState s;
        const SheetReadResult r = ReadScoreSheetFile(path, s);
        EXPECT_EQ(r.Opened, c.read);
        EXPECT_EQ(r.Complete, c.read);
        // A file larger than kMaxScoreSheetFileBytes is reported as not opened, and nothing is
        // read from it.
        EXPECT_EQ(r.BytesRead, c.read ? sheet.size() : 0u);
        if (c.read) {
            EXPECT_EQ(s, SampleTeam(MatchTypes::BestFiveOfNine));
        } else {
            // The state started default and still equals the default, so the rejected file changed
            // nothing in it.
            EXPECT_EQ(s, ScoreSheetState{});
        }
    }
}

}  // namespace
}  // namespace vek
