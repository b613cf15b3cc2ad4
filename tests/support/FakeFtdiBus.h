// The FTDI calls recorded instead of reaching USB: devices to list, failures to inject, and a
// write that stalls until the test lets it go, as a box that stops taking data does. Called
// from the lamp outputs' worker thread and read from the test's.
#pragma once

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "repeater/lamps/ftdi/FtdiBus.h"

namespace vek::test {

struct FakeFtdiDevice {
    std::string description;
    bool describes = true;  // false: its description cannot be read
    bool opens = true;
    bool bitModeWorks = true;
};

class FakeFtdiBus final : public FtdiBus {
public:
    // Set while no scan runs (before the first, or between one's result and the next).
    std::vector<FakeFtdiDevice> devices;
    bool countFails = false;
    int writeResult = -1;  // negative: each write reports its size; otherwise this number

    // Every call but the writes, in order: "open DLP-IO8 #1", "baud #1 115200", ...
    std::vector<std::string> Calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    void ClearCalls() {
        std::lock_guard lock(mutex_);
        calls_.clear();
    }
    // Every write begun: the handle and the bytes.
    std::vector<std::pair<FtdiHandle, std::string>> Writes() const {
        std::lock_guard lock(mutex_);
        return writes_;
    }
    std::vector<std::string> WritesTo(FtdiHandle h) const {
        std::lock_guard lock(mutex_);
        std::vector<std::string> out;
        for (const auto& [handle, bytes] : writes_) {
            if (handle == h) out.push_back(bytes);
        }
        return out;
    }
    bool IsOpen(FtdiHandle h) const {
        std::lock_guard lock(mutex_);
        return open_.count(h) != 0;
    }
    // The devices ever opened, by description.
    std::vector<std::string> Opened() const {
        std::lock_guard lock(mutex_);
        return opened_;
    }

    // From now on every write waits inside until Release: the write then ends as `fails`
    // says, as the real bus's does when its time limit runs out.
    void Stall() {
        std::lock_guard lock(mutex_);
        stall_ = true;
    }
    void Release(bool fails = false) {
        {
            std::lock_guard lock(mutex_);
            stall_ = false;
            releasedFails_ = fails;
            ++releases_;
        }
        changed_.notify_all();
    }
    // Whether a write is waiting inside right now.
    bool Stalled() const {
        std::lock_guard lock(mutex_);
        return stalledWrites_ > 0;
    }
    // Every further write fails at once (true) or works again (false).
    void FailWrites(bool fail) {
        std::lock_guard lock(mutex_);
        writesFail_ = fail;
    }

    std::optional<int> CountDevices() override {
        if (countFails) return std::nullopt;
        return static_cast<int>(devices.size());
    }
    std::optional<std::string> DescriptionOf(int index) override {
        const FakeFtdiDevice& d = devices.at(static_cast<std::size_t>(index));
        if (!d.describes) return std::nullopt;
        return d.description;
    }
    // Handles are the device's index + 1, so a test knows which box a handle reaches.
    std::optional<FtdiHandle> OpenByDescription(const std::string& description) override {
        std::lock_guard lock(mutex_);
        for (std::size_t i = 0; i < devices.size(); ++i) {
            const FtdiHandle h = static_cast<FtdiHandle>(i) + 1;
            if (devices[i].description.substr(0, devices[i].description.find('\0')) !=
                    description ||
                open_.count(h) != 0) {
                continue;
            }
            if (!devices[i].opens) {
                calls_.push_back("open " + description + " failed");
                return std::nullopt;
            }
            open_[h] = i;
            opened_.push_back(description);
            calls_.push_back("open " + description + " " + Id(h));
            return h;
        }
        calls_.push_back("open " + description + " failed");
        return std::nullopt;
    }
    bool SetBaudRate(FtdiHandle h, int baud) override {
        return Call(h, "baud " + Id(h) + " " + std::to_string(baud));
    }
    bool SetBitMode(FtdiHandle h, std::uint8_t mask, std::uint8_t mode) override {
        const bool open =
            Call(h, "bitmode " + Id(h) + " " + std::to_string(mask) + " " + std::to_string(mode));
        std::lock_guard lock(mutex_);
        return open && devices[open_.at(h)].bitModeWorks;
    }
    bool SetDataCharacteristics(FtdiHandle h, int dataBits, int stopBits,
                                FtdiParity parity) override {
        return Call(h, "data " + Id(h) + " " + std::to_string(dataBits) + " " +
                           std::to_string(stopBits) +
                           (parity == FtdiParity::None ? " none" : " parity"));
    }
    bool SetFlowControlNone(FtdiHandle h, char xon, char xoff) override {
        return Call(h,
                    "flow " + Id(h) + " none " + std::to_string(xon) + " " + std::to_string(xoff));
    }
    bool SetTimeouts(FtdiHandle h, int readMs, int writeMs) override {
        return Call(
            h, "timeouts " + Id(h) + " " + std::to_string(readMs) + " " + std::to_string(writeMs));
    }
    bool SetChars(FtdiHandle h, char eventChar, bool eventEnabled, char errorChar,
                  bool errorEnabled) override {
        return Call(h, "chars " + Id(h) + " " + std::to_string(eventChar) +
                           (eventEnabled ? " on " : " off ") + std::to_string(errorChar) +
                           (errorEnabled ? " on" : " off"));
    }
    int Write(FtdiHandle h, std::string_view bytes) override {
        std::unique_lock lock(mutex_);
        writes_.emplace_back(h, std::string(bytes));
        bool fails = writesFail_;
        if (stall_) {
            const int release = releases_;
            ++stalledWrites_;
            changed_.wait(lock, [&] { return releases_ != release; });
            --stalledWrites_;
            fails = releasedFails_;
        }
        if (fails || open_.count(h) == 0) return -1;
        return writeResult < 0 ? static_cast<int>(bytes.size()) : writeResult;
    }
    void Close(FtdiHandle h) override {
        std::lock_guard lock(mutex_);
        calls_.push_back("close " + Id(h));
        open_.erase(h);
    }

private:
    static std::string Id(FtdiHandle h) { return "#" + std::to_string(h); }
    // Records the call; whether `h` is open.
    bool Call(FtdiHandle h, std::string call) {
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
        return open_.count(h) != 0;
    }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> calls_;
    std::vector<std::pair<FtdiHandle, std::string>> writes_;
    std::vector<std::string> opened_;
    std::map<FtdiHandle, std::size_t> open_;  // handle to device index
    bool stall_ = false;
    bool releasedFails_ = false;
    int stalledWrites_ = 0;
    int releases_ = 0;
    bool writesFail_ = false;
};

}  // namespace vek::test
