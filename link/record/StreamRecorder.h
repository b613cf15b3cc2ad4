// The black box's recorder: keeps what each strip's scoring machine sends, with the time each
// read arrived, in the files of the recording format (StreamRecording.h).
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace vek {

struct RecorderSettings {
    std::filesystem::path folder;
    // The most the folder's recordings may take: past it the oldest days' files are removed
    // (never a file being written). 0: no limit.
    std::uint64_t limitBytes = 0;
    // What may wait for the disk: past it, reads are counted as lost instead of kept.
    std::size_t waitingBytes = 16u * 1024 * 1024;
};

// The calls come from the thread that reads the connections and never wait for the disk: they
// copy into a buffer that a thread of the recorder's own writes out. When the disk fails (full,
// gone, read-only) the recorder stops recording and says why, once; the program goes on.
class StreamRecorder {
public:
    using Clock = std::chrono::system_clock;

    // `stopped`, when given, is called once, from the recorder's thread, with the reason the
    // recording stopped.
    explicit StreamRecorder(RecorderSettings settings,
                            std::function<void(const std::string& reason)> stopped = {});
    StreamRecorder(const StreamRecorder&) = delete;
    StreamRecorder& operator=(const StreamRecorder&) = delete;
    // Writes out what waits.
    ~StreamRecorder();

    void Connected(int strip, std::string_view host);
    void Bytes(int strip, std::span<const std::uint8_t> bytes);
    void Closed(int strip);

    // Waits until everything handed over so far is written (or the recording stopped).
    void Flush();
    // Whether the recording stopped, and why.
    bool Stopped() const;
    std::string StopReason() const;

    // The arrival time the calls take; tests give their own.
    void SetClock(std::function<Clock::time_point()> now) { now_ = std::move(now); }

private:
    // A record waiting, encoded in the buffer at [offset, offset + size).
    struct Waiting {
        int strip = 0;
        std::int64_t microseconds = 0;
        std::size_t offset = 0;
        std::size_t size = 0;
    };
    struct Batch {
        std::vector<Waiting> records;
        std::vector<std::uint8_t> bytes;
    };
    void Queue(int strip, std::uint8_t kind, std::span<const std::uint8_t> payload);
    void Run();
    // Writer thread: "" when written, else what failed.
    std::string WriteOut(const Batch& batch);
    std::FILE* FileFor(int strip, std::int64_t microseconds, std::string& failure);
    std::string KeepWithinLimit();
    void CloseFiles();

    const RecorderSettings settings_;
    std::function<void(const std::string&)> stopped_;
    std::function<Clock::time_point()> now_ = [] { return Clock::now(); };

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable written_;
    Batch waiting_;                      // under mutex_
    std::map<int, std::uint64_t> lost_;  // bytes lost per strip, under mutex_
    bool writing_ = false;               // a batch is being written, under mutex_
    bool flushAsked_ = false;            // under mutex_
    bool stopping_ = false;              // under mutex_
    bool stoppedRecording_ = false;      // under mutex_
    std::string stopReason_;             // under mutex_

    // Writer thread only.
    struct OpenFile {
        std::string name;
        std::FILE* file = nullptr;
        std::int64_t dayStart = 0;  // the local day it holds, in microseconds
        std::int64_t dayEnd = 0;
    };
    std::map<int, OpenFile> files_;
    std::uint64_t writtenSinceCheck_ = 0;
    bool folderMade_ = false;

    std::thread writer_;
};

}  // namespace vek
