// The recorder's buffer and the thread that writes it out, a file per strip and day.
#include "link/record/StreamRecorder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>
#include <utility>

#include "link/record/StreamRecording.h"

namespace vek {

namespace {

// The writer wakes this often, or sooner when this much waits: one wake per read would cost
// more than the writing when a hub follows a hundred strips.
constexpr auto kWriteEvery = std::chrono::milliseconds(200);
// Queue wakes the writer only when a call carries the buffer across this size, and Run's wait also
// ends on it, so a busy stream is written before the 200 ms timer runs out.
constexpr std::size_t kWriteWhenWaiting = 1024 * 1024;
// The folder's size is looked at again after this much written.
constexpr std::uint64_t kCheckLimitEvery = 4u * 1024 * 1024;
// The kind byte, the 8-byte arrival time and the 4-byte payload length, as the append in Queue
// writes them; the limit check below counts this head for each record.
constexpr std::size_t kRecordHead = 1 + 8 + 4;

// The local day holding `microseconds`, as [start, end) in microseconds.
std::pair<std::int64_t, std::int64_t> LocalDay(std::int64_t microseconds) {
    // The tm is set to local midnight, and tm_isdst = -1 lets mktime choose daylight saving
    // itself, so a 23- or 25-hour day still ends at the next local midnight; mktime also
    // normalizes tm_mday past the month's end, so 31 January plus one gives 1 February.
    std::tm day = LocalTimeOf(microseconds);
    day.tm_hour = day.tm_min = day.tm_sec = 0;
    day.tm_isdst = -1;
    std::tm next = day;
    next.tm_mday += 1;
    return {static_cast<std::int64_t>(std::mktime(&day)) * 1000000,
            static_cast<std::int64_t>(std::mktime(&next)) * 1000000};
}

}  // namespace

// writer_ is the last member, so every other member is built before Run starts on the new thread.
StreamRecorder::StreamRecorder(RecorderSettings settings,
                               std::function<void(const std::string&)> stopped)
    : settings_(std::move(settings)), stopped_(std::move(stopped)), writer_([this] { Run(); }) {}

// Once stopping_ is set, Queue refuses new records, and Run writes the batch already waiting,
// closes the files and returns; join waits for it.
StreamRecorder::~StreamRecorder() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    writer_.join();
}

void StreamRecorder::Connected(int strip, std::string_view host) {
    // The host's characters are the payload; an empty host still records the connection.
    Queue(strip, static_cast<std::uint8_t>(RecordKind::Connected),
          std::span(reinterpret_cast<const std::uint8_t*>(host.data()), host.size()));
}

void StreamRecorder::Bytes(int strip, std::span<const std::uint8_t> bytes) {
    // Connected and Closed are recorded even with an empty payload; an empty read records nothing.
    if (!bytes.empty()) Queue(strip, static_cast<std::uint8_t>(RecordKind::Bytes), bytes);
}

void StreamRecorder::Closed(int strip) {
    Queue(strip, static_cast<std::uint8_t>(RecordKind::Closed), {});
}

void StreamRecorder::Queue(int strip, std::uint8_t kind, std::span<const std::uint8_t> payload) {
    // The time is taken before the lock, so a call that waits for the mutex keeps the time it
    // arrived.
    const std::int64_t micros =
        std::chrono::duration_cast<std::chrono::microseconds>(now_().time_since_epoch()).count();
    bool wake = false;
    {
        const std::lock_guard lock(mutex_);
        // After the recording stopped or the destructor began, reads are dropped without being
        // counted as lost.
        if (stoppedRecording_ || stopping_) return;
        // Writes one record, with the time and length little-endian, and notes its offset and size
        // so the writer can send each record to its own strip's file.
        const auto append = [&](std::uint8_t k, std::span<const std::uint8_t> bytes) {
            const std::size_t offset = waiting_.bytes.size();
            waiting_.bytes.push_back(k);
            for (int i = 0; i < 8; ++i) {
                waiting_.bytes.push_back(
                    static_cast<std::uint8_t>(static_cast<std::uint64_t>(micros) >> (8 * i)));
            }
            const auto length = static_cast<std::uint32_t>(bytes.size());
            for (int i = 0; i < 4; ++i) {
                waiting_.bytes.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
            }
            waiting_.bytes.insert(waiting_.bytes.end(), bytes.begin(), bytes.end());
            waiting_.records.push_back({strip, micros, offset, waiting_.bytes.size() - offset});
        };
        // Too little room: only the payload is counted as lost for this strip, and no record is
        // queued. With waitingBytes 16 MiB and 10 bytes left, a 1-byte read needs 13 + 1 and is
        // lost.
        if (waiting_.bytes.size() + kRecordHead + payload.size() > settings_.waitingBytes) {
            lost_[strip] += payload.size();
            return;
        }
        // Bytes lost before are told first, at the time they were found lost again.
        if (const auto lost = lost_.find(strip); lost != lost_.end()) {
            // The count goes out as 8 little-endian bytes, the form LostBytes reads back.
            std::uint8_t count[8];
            for (int i = 0; i < 8; ++i)
                count[i] = static_cast<std::uint8_t>(lost->second >> (8 * i));
            append(static_cast<std::uint8_t>(RecordKind::Lost), count);
            lost_.erase(lost);
        }
        const std::size_t before = waiting_.bytes.size();
        append(kind, payload);
        // Waking only on the crossing keeps it to one notify: before 1048000 and after 1048700
        // wakes; the next call starts at 1048700 and does not.
        wake = before < kWriteWhenWaiting && waiting_.bytes.size() >= kWriteWhenWaiting;
    }
    if (wake) wake_.notify_one();
}

// flushAsked_ ends Run's wait at once; writing_ keeps Flush waiting while a batch taken out of
// waiting_ is still on its way to disk.
void StreamRecorder::Flush() {
    std::unique_lock lock(mutex_);
    flushAsked_ = true;
    wake_.notify_one();
    written_.wait(lock,
                  [&] { return stoppedRecording_ || (waiting_.records.empty() && !writing_); });
}

bool StreamRecorder::Stopped() const {
    const std::lock_guard lock(mutex_);
    return stoppedRecording_;
}

std::string StreamRecorder::StopReason() const {
    const std::lock_guard lock(mutex_);
    return stopReason_;
}

// The lock is held except while writing and while reporting a failure; std::exchange hands the
// whole buffer to the writer, so callers go on appending to a new buffer while the disk works.
void StreamRecorder::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait_for(lock, kWriteEvery, [&] {
            return stopping_ || flushAsked_ || waiting_.bytes.size() >= kWriteWhenWaiting;
        });
        flushAsked_ = false;
        Batch batch = std::exchange(waiting_, Batch{});
        // Read before writing: any record queued before the destructor set stopping_ is already in
        // this batch, because Queue refuses later ones.
        const bool last = stopping_;
        if (!batch.records.empty() && !stoppedRecording_) {
            writing_ = true;
            lock.unlock();
            const std::string failure = WriteOut(batch);
            lock.lock();
            writing_ = false;
            // Only the first failure stops the recording: what waits is dropped, and the files
            // close. stopped_ runs without the lock, so it may call Stopped or StopReason.
            if (!failure.empty() && !stoppedRecording_) {
                stoppedRecording_ = true;
                stopReason_ = failure;
                waiting_ = Batch{};
                lock.unlock();
                CloseFiles();
                if (stopped_) stopped_(failure);
                lock.lock();
            }
        }
        // Notified after every pass, even an empty one, so each waiting Flush checks its condition
        // again.
        written_.notify_all();
        if (last) break;
    }
    lock.unlock();
    CloseFiles();
}

// A failing record ends the batch at once; the records after it are not written.
std::string StreamRecorder::WriteOut(const Batch& batch) {
    std::string failure;
    if (!folderMade_) {
        std::error_code error;
        std::filesystem::create_directories(settings_.folder, error);
        if (error) return "cannot make " + settings_.folder.string() + ": " + error.message();
        folderMade_ = true;
    }
    for (const Waiting& record : batch.records) {
        std::FILE* file = FileFor(record.strip, record.microseconds, failure);
        if (file == nullptr) return failure;
        if (std::fwrite(batch.bytes.data() + record.offset, 1, record.size, file) != record.size) {
            return "writing " + files_[record.strip].name + ": " + std::strerror(errno);
        }
        writtenSinceCheck_ += record.size;
    }
    for (auto& [strip, open] : files_) {
        if (std::fflush(open.file) != 0) {
            return "writing " + open.name + ": " + std::strerror(errno);
        }
    }
    // At most about every 4 MiB; FileFor also checks on each file it opens, and both reset the
    // count.
    if (writtenSinceCheck_ >= kCheckLimitEvery) return KeepWithinLimit();
    return "";
}

// The open file is reused while the time falls in its day; a record after midnight, or from a
// clock set back, closes it and opens the file named for its own day. "ab" continues a file that
// already exists.
std::FILE* StreamRecorder::FileFor(int strip, std::int64_t microseconds, std::string& failure) {
    OpenFile& open = files_[strip];
    if (open.file != nullptr && microseconds >= open.dayStart && microseconds < open.dayEnd) {
        return open.file;
    }
    if (open.file != nullptr) std::fclose(open.file);
    open = OpenFile{};
    open.name = RecordingFileName(strip, microseconds);
    const std::filesystem::path path = settings_.folder / open.name;
    open.file = std::fopen(path.string().c_str(), "ab");
    if (open.file == nullptr) {
        failure = "cannot open " + path.string() + ": " + std::strerror(errno);
        files_.erase(strip);
        return nullptr;
    }
    std::tie(open.dayStart, open.dayEnd) = LocalDay(microseconds);
    // A file begun before (a program started again the same day) keeps its one beginning.
    std::fseek(open.file, 0, SEEK_END);
    if (std::ftell(open.file) == 0 && std::fwrite(kRecordingMagic.data(), 1, kRecordingMagic.size(),
                                                  open.file) != kRecordingMagic.size()) {
        failure = "writing " + path.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    // A new file: the oldest days may have to make room.
    failure = KeepWithinLimit();
    return failure.empty() ? open.file : nullptr;
}

// Only files whose names parse as recordings are counted. Oldest date first (YYYY-MM-DD sorts as
// text in order of days), then strip; removing stops once within the limit. Limit 100 MB, total
// 130, oldest files 20 and 15: both go, leaving 95.
std::string StreamRecorder::KeepWithinLimit() {
    writtenSinceCheck_ = 0;
    if (settings_.limitBytes == 0) return "";
    struct Found {
        std::string date;
        int strip = 0;
        std::filesystem::path path;
        std::uint64_t size = 0;
        bool open = false;
    };
    std::vector<Found> found;
    std::uint64_t total = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(settings_.folder, error)) {
        const std::string name = entry.path().filename().string();
        const auto parsed = ParseRecordingFileName(name);
        std::error_code sizeError;
        if (!parsed || !entry.is_regular_file(sizeError)) continue;
        const std::uint64_t size = entry.file_size(sizeError);
        if (sizeError) continue;
        // Files being written are matched by name and never removed.
        const bool open = std::any_of(files_.begin(), files_.end(),
                                      [&](const auto& f) { return f.second.name == name; });
        found.push_back({parsed->date, parsed->strip, entry.path(), size, open});
        total += size;
    }
    if (error) return "cannot read " + settings_.folder.string() + ": " + error.message();
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return std::tie(a.date, a.strip) < std::tie(b.date, b.strip);
    });
    for (const Found& file : found) {
        if (total <= settings_.limitBytes) break;
        if (file.open) continue;
        std::error_code removeError;
        // A file that cannot be removed stays counted, and the next one is tried.
        if (std::filesystem::remove(file.path, removeError)) total -= file.size;
    }
    // Only files that are open or could not be removed are left; the limit shown is whole MB.
    if (total > settings_.limitBytes) {
        return "the recordings reached their limit of " +
               std::to_string(settings_.limitBytes / (1024 * 1024)) + " MB with today's files";
    }
    return "";
}

// Called only on the writer thread, which alone owns files_.
void StreamRecorder::CloseFiles() {
    for (auto& [strip, open] : files_) {
        if (open.file != nullptr) std::fclose(open.file);
    }
    files_.clear();
}

}  // namespace vek
