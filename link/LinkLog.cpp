// The link log: lines queued by the reporting thread, written by the log's own.
#include "link/LinkLog.h"

#include <utility>

namespace vek {
namespace {

long long UnixMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string Line(const char* what, long long value) {
    return std::to_string(UnixMs()) + " " + what + " " + std::to_string(value) + "\n";
}

}  // namespace

LinkLog::LinkLog(const std::filesystem::path& file, std::chrono::milliseconds every)
    : file_(std::fopen(file.c_str(), "a")), every_(every) {
    // The writer thread starts only for an opened file. The destructor checks the same condition,
    // so it joins only a thread that was started.
    if (file_ != nullptr) writer_ = std::thread([this] { Run(); });
}

LinkLog::~LinkLog() {
    if (file_ == nullptr) return;
    {
        const std::lock_guard lock(mutex_);
        // Setting the flag under the mutex means the writer's wait predicate cannot miss it
        // between its check and its sleep.
        stopping_ = true;
    }
    wake_.notify_one();
    // The join comes before fclose, so the writer's last count and flush go to a file that is
    // still open.
    writer_.join();
    std::fclose(file_);
}

void LinkLog::Up(int strip) {
    Queue("up", strip);
}

void LinkLog::Down(int strip) {
    Queue("down", strip);
}

void LinkLog::Queue(const char* what, long long value) {
    if (file_ == nullptr) return;
    // The line, with its timestamp, is built before locking, so the lock covers only the
    // push_back.
    std::string line = Line(what, value);
    {
        const std::lock_guard lock(mutex_);
        waiting_.push_back(std::move(line));
    }
    wake_.notify_one();
}

void LinkLog::WriteCount() {
    const std::string line = Line("applied", static_cast<long long>(AppliedCount()));
    std::fputs(line.c_str(), file_);
}

void LinkLog::Run() {
    auto nextCount = std::chrono::steady_clock::now() + every_;
    std::unique_lock lock(mutex_);
    for (;;) {
        // The writer wakes on a queued line, on a stop request or when nextCount passes. A timeout
        // whose predicate is still false simply falls through.
        wake_.wait_until(lock, nextCount, [this] { return stopping_ || !waiting_.empty(); });
        std::vector<std::string> lines;
        // The swap takes every waiting line at once. The file is then written without the lock, so
        // Queue never waits on the disk.
        lines.swap(waiting_);
        const bool stopping = stopping_;
        lock.unlock();
        for (const std::string& line : lines) std::fputs(line.c_str(), file_);
        if (stopping || std::chrono::steady_clock::now() >= nextCount) {
            WriteCount();
            nextCount = std::chrono::steady_clock::now() + every_;
        }
        std::fflush(file_);
        if (stopping) return;
        // The lock is taken again because wait_until needs it held.
        lock.lock();
    }
}

}  // namespace vek
