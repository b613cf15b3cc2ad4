// The black box: what the recorder is handed comes back from its files as it was, with its
// arrival times, in a file per strip and local day; the oldest days make room under the limit;
// a disk that fails stops the recording with its reason and never holds up the caller.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "link/record/StreamRecorder.h"
#include "link/record/StreamRecording.h"
#include "tests/support/LinkTestSupport.h"

namespace vek {
namespace {

using Clock = StreamRecorder::Clock;
using namespace std::chrono_literals;
using namespace std::string_view_literals;

// Building the vector from a string_view keeps embedded zero bytes, so "\x03\x00\x09"sv stays
// three bytes long.
std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// Reads records until Next gives none. When asked, it also reports whether reading ended at a
// record cut short.
std::vector<StreamRecord> ReadAll(const std::filesystem::path& file, bool* truncated = nullptr) {
    RecordingReader reader(file);
    EXPECT_TRUE(reader.IsRecording()) << file;
    std::vector<StreamRecord> records;
    while (auto record = reader.Next()) records.push_back(std::move(*record));
    if (truncated) *truncated = reader.Truncated();
    return records;
}

// Records store times in microseconds, so t0 + 1500 is 1500 µs after t0.
std::int64_t Micros(Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::microseconds>(t.time_since_epoch()).count();
}

// A local time, for days that begin where the machine's clock says they do.
Clock::time_point Local(int year, int month, int day, int hour, int minute) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    // Setting -1 lets mktime decide daylight saving, so the hour given is the local wall-clock
    // hour.
    tm.tm_isdst = -1;
    return Clock::from_time_t(std::mktime(&tm));
}

// The injected clock decides both record times and file days. t0 is 23:59:59 on the 13th, and t0 +
// 1500 stays on that day. Adding one more second gives t0 + 1001500, which falls on the 14th and
// goes to the next day's file.
TEST(StreamRecorderTest, WhatIsHandedOverComesBackWithItsTimesInAFilePerStripAndDay) {
    test::TempFolder folder;
    Clock::time_point now = Local(2026, 12, 13, 23, 59) + 59s;
    {
        // The files are read only after the recorder leaves scope, by which point everything it
        // was handed is expected in them.
        StreamRecorder recorder({.folder = folder.Path()});
        recorder.SetClock([&] { return now; });
        recorder.Connected(7, "192.168.1.20");
        recorder.Bytes(7, Bytes("\x03\x00\x09"sv));
        now += 1500us;
        recorder.Bytes(12, Bytes("other strip"));
        recorder.Bytes(7, Bytes("\x01"));
        now += 1s;  // past midnight: the next day's file
        recorder.Bytes(7, Bytes("tomorrow"));
        recorder.Closed(7);
    }
    const auto t0 = Micros(Local(2026, 12, 13, 23, 59) + 59s);
    EXPECT_EQ(ReadAll(folder.Path() / "strip-7-2026-12-13.vekrec"),
              (std::vector<StreamRecord>{
                  {RecordKind::Connected, t0, Bytes("192.168.1.20")},
                  {RecordKind::Bytes, t0, Bytes("\x03\x00\x09"sv)},
                  {RecordKind::Bytes, t0 + 1500, Bytes("\x01")},
              }));
    EXPECT_EQ(ReadAll(folder.Path() / "strip-7-2026-12-14.vekrec"),
              (std::vector<StreamRecord>{
                  {RecordKind::Bytes, t0 + 1001500, Bytes("tomorrow")},
                  {RecordKind::Closed, t0 + 1001500, {}},
              }));
    EXPECT_EQ(ReadAll(folder.Path() / "strip-12-2026-12-13.vekrec"),
              (std::vector<StreamRecord>{{RecordKind::Bytes, t0 + 1500, Bytes("other strip")}}));

    // Started again the same day: appended to the day's file, which keeps its one beginning.
    {
        // The clock still reads the 14th, so the new Connected record is appended as the third
        // record of that day's file.
        StreamRecorder recorder({.folder = folder.Path()});
        recorder.SetClock([&] { return now; });
        recorder.Connected(7, "192.168.1.21");
    }
    const auto day = ReadAll(folder.Path() / "strip-7-2026-12-14.vekrec");
    ASSERT_EQ(day.size(), 3u);
    EXPECT_EQ(day[2], (StreamRecord{RecordKind::Connected, t0 + 1001500, Bytes("192.168.1.21")}));

    // A record cut short (the power lost as it was written) ends the reading, no more.
    const auto file = folder.Path() / "strip-12-2026-12-13.vekrec";
    // Cutting 3 bytes from a one-record file leaves no whole record. Next gives nothing and
    // Truncated reports the cut.
    std::filesystem::resize_file(file, std::filesystem::file_size(file) - 3);
    bool truncated = false;
    EXPECT_TRUE(ReadAll(file, &truncated).empty());
    EXPECT_TRUE(truncated);
}

// Names take the form strip-<number>-<YYYY-MM-DD>.vekrec. The parser rejects a non-numeric or
// empty strip, another extension, a two-digit year and another prefix.
TEST(StreamRecorderTest, FileNamesAreTheStripAndTheDay) {
    EXPECT_EQ(RecordingFileName(3, Micros(Local(2026, 1, 2, 8, 0))), "strip-3-2026-01-02.vekrec");
    const auto parsed = ParseRecordingFileName("strip-512-2026-12-13.vekrec");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->strip, 512);
    EXPECT_EQ(parsed->date, "2026-12-13");
    for (const char* other :
         {"strip-x-2026-12-13.vekrec", "strip-3-2026-12-13.txt", "strip-3-26-12-13.vekrec",
          "notes.vekrec", "strip--2026-12-13.vekrec"}) {
        EXPECT_FALSE(ParseRecordingFileName(other)) << other;
    }
}

// With a limit of 1,000,000 and 1,200,000 bytes already recorded, removing the oldest day, the
// 10th, leaves 800,000 plus today's file. That day goes first even though it holds strip 2 and the
// later days hold strip 1. Files that are not recordings count for nothing, or notes.txt alone
// would almost fill the limit.
TEST(StreamRecorderTest, TheOldestDaysMakeRoomUnderTheLimit) {
    test::TempFolder folder;
    const auto make = [&](const char* name, std::size_t size) {
        std::ofstream(folder.Path() / name, std::ios::binary) << std::string(size, 'x');
    };
    make("strip-2-2026-12-10.vekrec", 400'000);
    make("strip-1-2026-12-11.vekrec", 400'000);
    make("strip-1-2026-12-12.vekrec", 400'000);
    make("notes.txt", 900'000);  // not a recording: never counted, never removed
    Clock::time_point now = Local(2026, 12, 13, 10, 0);
    {
        StreamRecorder recorder({.folder = folder.Path(), .limitBytes = 1'000'000});
        recorder.SetClock([&] { return now; });
        recorder.Bytes(1, Bytes("today"));
        recorder.Flush();
        EXPECT_FALSE(recorder.Stopped()) << recorder.StopReason();
    }
    const auto there = [&](const char* name) {
        return std::filesystem::exists(folder.Path() / name);
    };
    EXPECT_FALSE(there("strip-2-2026-12-10.vekrec"));
    EXPECT_TRUE(there("strip-1-2026-12-11.vekrec"));
    EXPECT_TRUE(there("strip-1-2026-12-12.vekrec"));
    EXPECT_TRUE(there("strip-1-2026-12-13.vekrec"));
    EXPECT_TRUE(there("notes.txt"));
}

// The folder path runs through a regular file, so it cannot be created. The callback must fire
// exactly once, with a reason naming the path; the thousand later calls are accepted and dropped
// without firing it again.
TEST(StreamRecorderTest, AFailingDiskStopsTheRecordingWithItsReasonOnce) {
    test::TempFolder folder;
    // A folder that cannot be made: a file stands in its place.
    std::ofstream(folder.Path() / "taken") << "x";
    int told = 0;
    std::string reason;
    StreamRecorder recorder({.folder = folder.Path() / "taken" / "recordings"},
                            [&](const std::string& why) {
                                ++told;
                                reason = why;
                            });
    recorder.Bytes(1, Bytes("a"));
    recorder.Flush();
    EXPECT_TRUE(recorder.Stopped());
    for (int i = 0; i < 1000; ++i) recorder.Bytes(1, Bytes("more"));  // taken, and dropped
    recorder.Flush();
    EXPECT_EQ(told, 1);
    EXPECT_NE(reason.find("taken"), std::string::npos) << reason;
    EXPECT_EQ(recorder.StopReason(), reason);
}

// Lowering the RLIMIT_FSIZE soft limit to 64 KiB and ignoring SIGXFSZ makes an oversized write
// fail with an error instead of ending the process. Twenty chunks of 10,000 bytes, 200,000 in all,
// pass that limit.
TEST(StreamRecorderTest, AFullDiskStopsTheRecording) {
    test::TempFolder folder;
    // A file that may not grow past 64 kB stands for a full disk.
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string reason;
    {
        StreamRecorder recorder({.folder = folder.Path()},
                                [&](const std::string& why) { reason = why; });
        const std::vector<std::uint8_t> chunk(10'000, 0x5A);
        for (int i = 0; i < 20; ++i) recorder.Bytes(4, chunk);
        recorder.Flush();
        EXPECT_TRUE(recorder.Stopped());
    }
    // The limit and handler are restored only after the recorder is gone, so its last writes also
    // meet the small limit.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_NE(reason.find("writing"), std::string::npos) << reason;
}

// With 64 bytes allowed to wait, both the 100-byte and the 80-byte hand-overs are dropped. Their
// 180 bytes are written as one Lost record ahead of the 4 bytes that fit, giving exactly two
// records.
TEST(StreamRecorderTest, BytesThatFindNoRoomAreCountedAsLost) {
    test::TempFolder folder;
    Clock::time_point now = Local(2026, 12, 13, 10, 0);
    {
        StreamRecorder recorder({.folder = folder.Path(), .waitingBytes = 64});
        recorder.SetClock([&] { return now; });
        recorder.Bytes(5, std::vector<std::uint8_t>(100, 1));  // more than may wait
        recorder.Bytes(5, std::vector<std::uint8_t>(80, 1));
        now += 1s;
        recorder.Bytes(5, Bytes("fits"));
    }
    const auto records = ReadAll(folder.Path() / "strip-5-2026-12-13.vekrec");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].kind, RecordKind::Lost);
    EXPECT_EQ(LostBytes(records[0]), 180u);
    EXPECT_EQ(records[1].payload, Bytes("fits"));
}

}  // namespace
}  // namespace vek
