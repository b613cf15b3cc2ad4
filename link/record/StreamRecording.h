// The black box's files: what a strip's scoring machine sent, read by read, with the time each
// read arrived, kept so that a disputed moment can be shown again.
//
// One file per strip and day (the local date of the reads it holds), named
// "strip-<strip number>-<YYYY-MM-DD>.vekrec". A file is the 8 bytes "VEKREC1\n" and then
// records, one after the other, each:
//
//   kind    1 byte   1 connected, 2 bytes read, 3 closed, 4 bytes lost
//   time    8 bytes  microseconds since 1970-01-01 UTC when the read arrived, least
//                    significant byte first
//   length  4 bytes  the payload's length, least significant byte first
//   payload          connected: the machine's address as text; bytes read: the bytes as they
//                    came from the connection; closed: nothing; bytes lost: how many bytes the
//                    recorder could not keep (a disk too slow), 8 bytes as the time
//
// A program that starts again on the same day appends to the day's file. A record cut short at
// the end of a file (the power lost as it was written) is ignored by the reader.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vek {

inline constexpr std::string_view kRecordingMagic{"VEKREC1\n", 8};
inline constexpr std::string_view kRecordingExtension{".vekrec"};

enum class RecordKind : std::uint8_t { Connected = 1, Bytes = 2, Closed = 3, Lost = 4 };

struct StreamRecord {
    RecordKind kind = RecordKind::Bytes;
    std::int64_t microseconds = 0;  // since 1970-01-01 UTC
    std::vector<std::uint8_t> payload;
    friend bool operator==(const StreamRecord&, const StreamRecord&) = default;
};

// Appends the record's bytes to `out`.
void EncodeRecord(const StreamRecord& record, std::vector<std::uint8_t>& out);
// The count of a Lost record's payload; 0 for any other.
std::uint64_t LostBytes(const StreamRecord& record);

// The local time of `microseconds` since 1970-01-01 UTC.
std::tm LocalTimeOf(std::int64_t microseconds);
// The file of `strip` for the local date of `microseconds`.
std::string RecordingFileName(int strip, std::int64_t microseconds);
// The strip and "YYYY-MM-DD" of a recording's file name; nothing for any other name.
struct RecordingName {
    int strip = 0;
    std::string date;
};
std::optional<RecordingName> ParseRecordingFileName(std::string_view name);

// Reads a recording's records in order.
class RecordingReader {
public:
    explicit RecordingReader(const std::filesystem::path& file);

    // False when the file cannot be read or does not begin as a recording does.
    bool IsRecording() const { return recording_; }
    // The next record; nothing at the end, or at a record cut short (then Truncated()).
    std::optional<StreamRecord> Next();
    bool Truncated() const { return truncated_; }

private:
    std::ifstream in_;
    bool recording_ = false;
    bool truncated_ = false;
};

}  // namespace vek
