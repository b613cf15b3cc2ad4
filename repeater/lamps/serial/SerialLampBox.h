// A DLP-IO8 or DLP-IOR4 reached as a serial port: found by pinging the candidate ports, first
// at the DLP-IO8's speed, then at the DLP-IOR4's, and then fed its share of each new command.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Scheduler.h"
#include "repeater/lamps/LampBoxKind.h"
#include "repeater/lamps/serial/SerialPortCatalogue.h"

class QSerialPort;

namespace vek {

class SerialLampBox {
public:
    SerialLampBox(SerialPortCatalogue& catalogue, Scheduler& clock);
    ~SerialLampBox();
    SerialLampBox(const SerialLampBox&) = delete;
    SerialLampBox& operator=(const SerialLampBox&) = delete;

    // `ProbeSerialLampBox`: forgets any box found before, then tries the catalogue's ports one
    // after another, waiting 100 ms on the clock for each answer. `done` runs once the probe
    // has ended, found or not; a later probe or `Forget` drops it unrun.
    void ProbeSerialLampBox(std::function<void()> done);
    // Stops a running probe and closes the port.
    void Forget();

    // `SerialLampBoxKind`: "IO8" or "IOR4", empty until a box is found.
    std::string_view Kind() const;
    // The port the box was found on; empty until found.
    const std::string& PortName() const { return portName_; }
    bool Probing() const { return probing_; }

    // Sends the found box its share of the lamp command; nothing while no box is found.
    void SendLampCommand(std::string_view lampCommand);

private:
    void TryPort();
    void ReadAnswer();
    void NextPort();
    void EndSearch();
    void Finish();

    SerialPortCatalogue& catalogue_;
    Scheduler& clock_;
    std::unique_ptr<QSerialPort> port_;
    const LampBoxKind* found_ = nullptr;
    std::string portName_;

    bool probing_ = false;
    std::vector<std::string> candidates_;
    std::size_t search_ = 0;  // index into the searches: DLP-IO8, then DLP-IOR4
    std::size_t next_ = 0;    // index into candidates_
    Scheduler::Token wait_ = 0;
    std::function<void()> done_;
};

}  // namespace vek
