// The recording's records: encoded, named and read back.
#include "link/record/StreamRecording.h"

#include <charconv>
#include <ctime>

namespace vek {

namespace {

// Lowest byte first: 0x0102 in 2 bytes gives 02 01. A negative value passes through uint64 as
// two's complement and comes back unchanged when the 8 bytes are cast back.
template <class T>
void PutLittleEndian(T value, int bytes, std::vector<std::uint8_t>& out) {
    auto bits = static_cast<std::uint64_t>(value);
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>(bits & 0xFF));
        bits >>= 8;
    }
}

std::uint64_t GetLittleEndian(const std::uint8_t* bytes, int count) {
    std::uint64_t value = 0;
    // From the last byte down: {02, 01} gives 0x0102.
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[i];
    return value;
}

constexpr std::size_t kHeadBytes = 1 + 8 + 4;
// A record longer than this is no record of ours: a damaged file is read no further.
constexpr std::uint32_t kLongestPayload = 64u * 1024 * 1024;

}  // namespace

void EncodeRecord(const StreamRecord& record, std::vector<std::uint8_t>& out) {
    out.push_back(static_cast<std::uint8_t>(record.kind));
    PutLittleEndian(record.microseconds, 8, out);
    // The length is kept in 32 bits.
    PutLittleEndian(static_cast<std::uint32_t>(record.payload.size()), 4, out);
    out.insert(out.end(), record.payload.begin(), record.payload.end());
}

std::uint64_t LostBytes(const StreamRecord& record) {
    // 0 for any other kind or a payload not 8 bytes long, so a reader can sum this over every
    // record.
    if (record.kind != RecordKind::Lost || record.payload.size() != 8) return 0;
    return GetLittleEndian(record.payload.data(), 8);
}

std::tm LocalTimeOf(std::int64_t microseconds) {
    // The reentrant forms fill the caller's tm, so the writer thread and other threads share no
    // static result.
    const auto seconds = static_cast<std::time_t>(microseconds / 1000000);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &seconds);
#else
    localtime_r(&seconds, &local);
#endif
    return local;
}

// Named by the local date, the same day LocalDay gives the recorder: strip 3 gives "strip-3-"
// followed by the date and the extension.
std::string RecordingFileName(int strip, std::int64_t microseconds) {
    const std::tm local = LocalTimeOf(microseconds);
    char date[16] = {};
    std::strftime(date, sizeof date, "%Y-%m-%d", &local);
    return "strip-" + std::to_string(strip) + "-" + date + std::string(kRecordingExtension);
}

std::optional<RecordingName> ParseRecordingFileName(std::string_view name) {
    constexpr std::string_view prefix = "strip-";
    if (!name.starts_with(prefix) || !name.ends_with(kRecordingExtension)) return std::nullopt;
    name.remove_prefix(prefix.size());
    name.remove_suffix(kRecordingExtension.size());
    // "<strip>-YYYY-MM-DD"
    constexpr std::size_t kDate = 10;
    // At least one strip character and the dash before the 10 date characters.
    if (name.size() < kDate + 2 || name[name.size() - kDate - 1] != '-') return std::nullopt;
    const std::string_view date = name.substr(name.size() - kDate);
    const std::string_view strip = name.substr(0, name.size() - kDate - 1);
    RecordingName parsed;
    const auto [end, error] =
        std::from_chars(strip.data(), strip.data() + strip.size(), parsed.strip);
    // The strip must be a whole integer: "3x" is refused.
    if (error != std::errc() || end != strip.data() + strip.size()) return std::nullopt;
    for (std::size_t i = 0; i < kDate; ++i) {
        const bool dash = i == 4 || i == 7;
        // Only the shape is checked, digits and two dashes; a month of 13 passes.
        if (dash ? date[i] != '-' : (date[i] < '0' || date[i] > '9')) return std::nullopt;
    }
    parsed.date = std::string(date);
    return parsed;
}

// A file shorter than the magic or beginning otherwise leaves recording_ false, and Next then
// returns nothing.
RecordingReader::RecordingReader(const std::filesystem::path& file) : in_(file, std::ios::binary) {
    char magic[kRecordingMagic.size()] = {};
    recording_ =
        in_.read(magic, sizeof magic) && std::string_view(magic, sizeof magic) == kRecordingMagic;
}

std::optional<StreamRecord> RecordingReader::Next() {
    if (!recording_ || truncated_) return std::nullopt;
    std::uint8_t head[kHeadBytes] = {};
    in_.read(reinterpret_cast<char*>(head), sizeof head);
    // Nothing read is the clean end, which is only possible at a record boundary.
    if (in_.gcount() == 0) return std::nullopt;
    const auto length = static_cast<std::uint32_t>(GetLittleEndian(head + 9, 4));
    const auto kind = head[0];
    // A partial head, an unknown kind or a length over 64 MiB marks the file truncated, and Next
    // reads no further; the length check comes before resize, so a damaged length cannot ask for
    // gigabytes.
    if (in_.gcount() != static_cast<std::streamsize>(sizeof head) || length > kLongestPayload ||
        kind < 1 || kind > 4) {
        truncated_ = true;
        return std::nullopt;
    }
    StreamRecord record;
    record.kind = static_cast<RecordKind>(kind);
    record.microseconds = static_cast<std::int64_t>(GetLittleEndian(head + 1, 8));
    record.payload.resize(length);
    in_.read(reinterpret_cast<char*>(record.payload.data()), length);
    if (in_.gcount() != static_cast<std::streamsize>(length)) {
        truncated_ = true;
        return std::nullopt;
    }
    return record;
}

}  // namespace vek
