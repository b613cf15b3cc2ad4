// An emulated DLP-IO8 or DLP-IOR4 on a pseudo-terminal: it answers the ping at its own speed
// and keeps the lines or relays it is told to set. For tests and demos without hardware.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "repeater/lamps/LampBoxKind.h"
#include "repeater/lamps/dlpio8/DlpIo8.h"
#include "repeater/lamps/dlpior4/DlpIor4.h"
#include "repeater/lamps/serial/SerialPortCatalogue.h"

namespace vek {

class EmulatedLampBox {
public:
    // Strict: bytes sent at another speed than the box's are lost, as on a real line.
    enum class Speed { Strict, Any };

    struct Snapshot {
        int pingsAnswered = 0;
        DlpIo8Lines lines{};     // a DLP-IO8's lines
        DlpIor4Relays relays{};  // a DLP-IOR4's relays
        std::string received;    // every byte taken at the right speed
        int bytesLost = 0;       // bytes that came at another speed
    };

    explicit EmulatedLampBox(const LampBoxKind& kind, Speed speed = Speed::Strict);
    ~EmulatedLampBox();
    EmulatedLampBox(const EmulatedLampBox&) = delete;
    EmulatedLampBox& operator=(const EmulatedLampBox&) = delete;

    // False when no pseudo-terminal could be made.
    bool Ok() const { return master_ >= 0; }
    // The device path a serial port opens to reach the box.
    const std::string& PortPath() const { return portPath_; }
    const LampBoxKind& Kind() const { return kind_; }

    Snapshot Now() const;
    // Waits until `condition` holds for the box's state or `timeout` passes; true if it holds.
    bool WaitUntil(const std::function<bool(const Snapshot&)>& condition,
                   std::chrono::milliseconds timeout) const;
    // Called on the box's own thread after every byte that changed a line or a relay.
    void SetOnChange(std::function<void(const Snapshot&)> changed);

private:
    void Run();
    void Take(char byte);
    bool AtOwnSpeed() const;
    void WaitUntilDelivered() const;

    const LampBoxKind& kind_;
    Speed speed_;
    int master_ = -1;
    int slave_ = -1;  // held so the line stays up while no client has it open
    int wake_[2] = {-1, -1};
    std::string portPath_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    Snapshot state_;
    std::function<void(const Snapshot&)> onChange_;
    std::thread thread_;
};

// Offers fixed ports to the lamp-box probe: the emulated boxes' pseudo-terminals.
class FixedSerialPortCatalogue final : public SerialPortCatalogue {
public:
    explicit FixedSerialPortCatalogue(std::vector<std::string> ports) : ports_(std::move(ports)) {}
    std::vector<std::string> LampBoxPorts() override { return ports_; }

private:
    std::vector<std::string> ports_;
};

}  // namespace vek
