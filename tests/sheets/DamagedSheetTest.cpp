// Damaged score-sheet files made from the writer's output: cut short, wrong and huge counts,
// random damage. The reader must report, not crash, and size nothing beyond the file.
#include <gtest/gtest.h>

#include <random>

#include "sheets/SheetReader.h"
#include "sheets/SheetWriter.h"
#include "tests/sheets/AllocationWatch.h"
#include "tests/sheets/SheetTestSupport.h"
#include "tools/sheetgen/SampleSheets.h"

namespace vek {
namespace {

// A string's UTF-8 form takes up to three bytes for one byte of the file; beyond that (and a
// little bookkeeping) an allocation must have been sized by a count rather than by the file.
std::size_t AllocationBound(std::size_t fileBytes) {
    return 3 * fileBytes + 64;
}

struct Damaged {
    SheetReadResult Result;
    std::size_t LargestAllocation = 0;
};

Damaged ReadWatched(const std::vector<std::uint8_t>& bytes, ScoreSheetState& state) {
    MemoryByteSource source(bytes);
    test::ResetLargestAllocation();
    const SheetReadResult r = ReadScoreSheet(source, state);
    return {r, test::LargestAllocation()};
}

std::vector<std::pair<const char*, std::vector<std::uint8_t>>> SampleFiles() {
    return {
        {"pool of 16", EncodeScoreSheet(SamplePool(16))},
        {"table of 8", EncodeScoreSheet(SampleTable(8))},
        {"best 5 of 9", EncodeScoreSheet(SampleTeam(MatchTypes::BestFiveOfNine))},
    };
}

TEST(DamagedSheet, CutAtEveryByte) {
    const ScoreSheetState before = test::DistinctSheet(SheetKinds::Team);
    for (const auto& [name, bytes] : SampleFiles()) {
        SCOPED_TRACE(name);
        for (std::size_t size = 0; size <= bytes.size(); ++size) {
            const std::vector<std::uint8_t> cut(bytes.begin(),
                                                bytes.begin() + static_cast<std::ptrdiff_t>(size));
            ScoreSheetState s = before;
            const Damaged d = ReadWatched(cut, s);
            ASSERT_EQ(d.Result.BytesRead, size);
            ASSERT_EQ(d.Result.Complete, size == bytes.size()) << size;
            ASSERT_LE(d.LargestAllocation, AllocationBound(size)) << size;
        }
    }
}

// The first fencer's family name ("MÜLLER" in the pool) with its count made wrong.
TEST(DamagedSheet, WrongStringCounts) {
    const ScoreSheetState pool = SamplePool(8);
    ScoreSheetState noFencers = pool;
    noFencers.SheetHeader.FencerCount = 0;
    const std::size_t countAt = EncodeScoreSheet(noFencers).size();
    const std::vector<std::uint8_t> good = EncodeScoreSheet(pool);
    ASSERT_EQ(good[countAt], pool.FencerList.Entry(1).LastName.size() - 1);  // ü is one byte

    // One too many or too few shifts every later field; the file then reads as whatever the
    // shifted bytes say.
    for (const std::int16_t count : {7, 5, 0, -1, 2000, 32767}) {
        SCOPED_TRACE(count);
        std::vector<std::uint8_t> bytes = good;
        bytes[countAt] = static_cast<std::uint8_t>(count & 0xFF);
        bytes[countAt + 1] = static_cast<std::uint8_t>((count >> 8) & 0xFF);
        ScoreSheetState s;
        const Damaged d = ReadWatched(bytes, s);
        if (count == 32767) {
            EXPECT_FALSE(d.Result.Complete);
        }
        EXPECT_LE(d.Result.BytesRead, bytes.size());
        EXPECT_LE(d.LargestAllocation, AllocationBound(bytes.size()));
        EXPECT_EQ(s.SheetHeader, pool.SheetHeader);
    }
}

TEST(DamagedSheet, HugeCountNearTheEndAllocatesNothingLarge) {
    const std::vector<std::uint8_t> header = EncodeScoreSheet(SamplePool(8));
    for (const std::size_t after : {0u, 1u, 10u}) {
        SCOPED_TRACE(after);
        std::vector<std::uint8_t> bytes(header.begin(), header.begin() + 8);
        bytes.push_back(0xFF);  // TeamScoreText1: 32767 bytes announced
        bytes.push_back(0x7F);
        bytes.insert(bytes.end(), after, 'x');
        ScoreSheetState s;
        s.SheetHeader.ClockMs = 1234;
        const Damaged d = ReadWatched(bytes, s);
        EXPECT_FALSE(d.Result.Complete);
        EXPECT_EQ(d.Result.BytesRead, bytes.size());
        EXPECT_LT(d.LargestAllocation, 256u);
        EXPECT_EQ(s.SheetHeader.TeamScoreText1, "");
        EXPECT_EQ(s.SheetHeader.ClockMs, 1234);
    }
}

// Random damage to real sheets and plain noise: whatever is read writes back and reads again
// to the same state, which is what the scoreboard keeps.
TEST(DamagedSheet, RandomDamageReadsConsistently) {
    std::mt19937 random(20260421);
    auto files = SampleFiles();
    for (int i = 0; i < 60; ++i) {
        std::vector<std::uint8_t> noise(random() % 6000);
        for (auto& b : noise) b = static_cast<std::uint8_t>(random());
        files.emplace_back("noise", std::move(noise));
    }
    for (const auto& [name, original] : files) {
        SCOPED_TRACE(name);
        for (int round = 0; round < 60; ++round) {
            std::vector<std::uint8_t> bytes = original;
            const int flips = 1 + static_cast<int>(random() % 8);
            for (int f = 0; f < flips && !bytes.empty(); ++f) {
                bytes[random() % bytes.size()] = static_cast<std::uint8_t>(random());
            }
            if (random() % 4 == 0 && !bytes.empty()) bytes.resize(random() % bytes.size());
            ScoreSheetState s;
            const Damaged d = ReadWatched(bytes, s);
            ASSERT_LE(d.Result.BytesRead, bytes.size());
            ASSERT_LE(d.LargestAllocation, AllocationBound(bytes.size()));
            ScoreSheetState again;
            test::ReadBytes(EncodeScoreSheet(s), again);
            ASSERT_EQ(again, s);
        }
    }
}

}  // namespace
}  // namespace vek
