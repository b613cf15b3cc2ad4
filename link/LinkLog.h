// A record of a program's strip links for a harness that watches the program run: a line when a
// connection comes up or goes down, and the count of messages applied every few seconds and
// once more when the log is closed. A thread of its own writes the lines, so a slow disk
// never holds up the thread that reports to it.
//
//   <unix ms> up <strip>
//   <unix ms> down <strip>
//   <unix ms> applied <messages since the start>
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vek {

class LinkLog {
public:
    // Appends to `file` (made when missing) and counts every `every`.
    explicit LinkLog(const std::filesystem::path& file,
                     std::chrono::milliseconds every = std::chrono::seconds(2));
    LinkLog(const LinkLog&) = delete;
    LinkLog& operator=(const LinkLog&) = delete;
    // Writes the count once more and every line still waiting.
    ~LinkLog();

    // False when the file could not be opened; the log then writes nothing.
    bool IsOpen() const { return file_ != nullptr; }

    void Up(int strip);
    void Down(int strip);
    // Adds `messages` to the count; costs one atomic addition.
    void Applied(std::size_t messages) { applied_.fetch_add(messages, std::memory_order_relaxed); }
    std::uint64_t AppliedCount() const { return applied_.load(std::memory_order_relaxed); }

private:
    void Queue(const char* what, long long value);
    void Run();
    void WriteCount();

    std::FILE* file_ = nullptr;
    const std::chrono::milliseconds every_;
    std::atomic<std::uint64_t> applied_{0};
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::string> waiting_;  // lines for the writer, under `mutex_`
    bool stopping_ = false;             // under `mutex_`
    std::thread writer_;
};

}  // namespace vek
