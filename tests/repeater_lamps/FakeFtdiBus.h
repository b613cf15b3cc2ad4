// The FTDI calls recorded instead of reaching USB: devices to list, and failures to inject.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "repeater/lamps/ftdi/FtdiBus.h"

namespace vek::test {

// One device the fake lists, in list order; each flag set false makes the matching call fail for
// that device alone.
struct FakeFtdiDevice {
    std::string description;
    bool describes = true;  // false: its description cannot be read
    bool opens = true;
    bool bitModeWorks = true;
};

// Every call is recorded, even one that fails, and the open handles live in open_, so a test can
// check both the order of set-up calls and whether a handle was ever closed.
class FakeFtdiBus final : public FtdiBus {
public:
    // A device's place in this list fixes its handle: index 0 opens as #1, index 1 as #2.
    std::vector<FakeFtdiDevice> devices;
    bool countFails = false;
    // A non-negative number lets a test make every write report a short or zero count.
    int writeResult = -1;  // negative: each write reports its size; otherwise this number

    // Every call but the writes, in order: "open DLP-IO8 #1", "baud #1 115200", ...
    std::vector<std::string> calls;
    // Every write: the handle and the bytes.
    std::vector<std::pair<FtdiHandle, std::string>> writes;

    // Keeps the order of sending, and includes writes made while the handle was closed, since
    // Write records before it checks.
    std::vector<std::string> WritesTo(FtdiHandle h) const {
        std::vector<std::string> out;
        for (const auto& [handle, bytes] : writes) {
            if (handle == h) out.push_back(bytes);
        }
        return out;
    }
    bool IsOpen(FtdiHandle h) const { return open_.count(h) != 0; }

    // With countFails the count is unknown rather than zero, so callers can tell a failed listing
    // from an empty bus.
    std::optional<int> CountDevices() override {
        if (countFails) return std::nullopt;
        return static_cast<int>(devices.size());
    }
    std::optional<std::string> DescriptionOf(int index) override {
        // at() throws std::out_of_range for an index past the list instead of returning nullopt,
        // so callers must stay below CountDevices().
        const FakeFtdiDevice& d = devices.at(static_cast<std::size_t>(index));
        if (!d.describes) return std::nullopt;
        return d.description;
    }
    // Handles are the device's index + 1, so a test knows which box a handle reaches.
    std::optional<FtdiHandle> OpenByDescription(const std::string& description) override {
        // Two devices with the same description open one after the other: the first call gives #1,
        // the second skips the now-open #1 and gives #2, and a third call fails.
        for (std::size_t i = 0; i < devices.size(); ++i) {
            const FtdiHandle h = static_cast<FtdiHandle>(i) + 1;
            // The stored description counts only up to its first NUL, so "DLP-IO8\0x" is found as
            // "DLP-IO8".
            if (devices[i].description.substr(0, devices[i].description.find('\0')) !=
                    description ||
                IsOpen(h)) {
                continue;
            }
            // The first closed device that matches decides: if it refuses, later devices with the
            // same description are not tried.
            if (!devices[i].opens) {
                calls.push_back("open " + description + " failed");
                return std::nullopt;
            }
            open_[h] = i;
            calls.push_back("open " + description + " " + Id(h));
            return h;
        }
        calls.push_back("open " + description + " failed");
        return std::nullopt;
    }
    bool SetBaudRate(FtdiHandle h, int baud) override {
        calls.push_back("baud " + Id(h) + " " + std::to_string(baud));
        // Each setter records its call before the check, so a call on an unknown or closed handle
        // still shows in calls and returns false.
        return IsOpen(h);
    }
    bool SetBitMode(FtdiHandle h, std::uint8_t mask, std::uint8_t mode) override {
        calls.push_back("bitmode " + Id(h) + " " + std::to_string(mask) + " " +
                        std::to_string(mode));
        // IsOpen is checked first and short-circuits, so open_.at never throws for an unopened
        // handle.
        return IsOpen(h) && devices[open_.at(h)].bitModeWorks;
    }
    bool SetDataCharacteristics(FtdiHandle h, int dataBits, int stopBits,
                                FtdiParity parity) override {
        calls.push_back("data " + Id(h) + " " + std::to_string(dataBits) + " " +
                        std::to_string(stopBits) +
                        (parity == FtdiParity::None ? " none" : " parity"));
        return IsOpen(h);
    }
    bool SetFlowControlNone(FtdiHandle h, char xon, char xoff) override {
        calls.push_back("flow " + Id(h) + " none " + std::to_string(xon) + " " +
                        std::to_string(xoff));
        return IsOpen(h);
    }
    bool SetTimeouts(FtdiHandle h, int readMs, int writeMs) override {
        calls.push_back("timeouts " + Id(h) + " " + std::to_string(readMs) + " " +
                        std::to_string(writeMs));
        return IsOpen(h);
    }
    bool SetChars(FtdiHandle h, char eventChar, bool eventEnabled, char errorChar,
                  bool errorEnabled) override {
        calls.push_back("chars " + Id(h) + " " + std::to_string(eventChar) +
                        (eventEnabled ? " on " : " off ") + std::to_string(errorChar) +
                        (errorEnabled ? " on" : " off"));
        return IsOpen(h);
    }
    int Write(FtdiHandle h, std::string_view bytes) override {
        writes.emplace_back(h, std::string(bytes));
        if (!IsOpen(h)) return -1;
        return writeResult < 0 ? static_cast<int>(bytes.size()) : writeResult;
    }
    void Close(FtdiHandle h) override {
        calls.push_back("close " + Id(h));
        // Erasing frees the handle, so a later open of the same description gets the same number
        // back; closing an unknown handle only records the call.
        open_.erase(h);
    }

private:
    static std::string Id(FtdiHandle h) { return "#" + std::to_string(h); }
    // Sorted by handle; the value indexes devices, to reach that device's flags.
    std::map<FtdiHandle, std::size_t> open_;  // handle to device index
};

}  // namespace vek::test
