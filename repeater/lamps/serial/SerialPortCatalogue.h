// Which serial ports may hold a lamp box. Only ports whose USB description names a DLP-IO8 or
// a DLP-IOR4 are offered: a device of any other kind must never receive the probe's ping.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vek {

struct SerialPortListing {
    std::string name;         // as the port is opened: "ttyUSB0", or a full device path
    std::string description;  // the USB product text, empty for a port without one
};

// The lamp-box ports among `ports`, in the order the probe tries them (by name, numbers
// compared as numbers, so ttyUSB2 comes before ttyUSB10).
std::vector<std::string> LampBoxPortsOf(std::vector<SerialPortListing> ports);

// `found` followed by each of `named` not in it already, in the order given.
std::vector<std::string> WithNamedPorts(std::vector<std::string> found,
                                        const std::vector<std::string>& named);

class SerialPortCatalogue {
public:
    virtual ~SerialPortCatalogue() = default;
    // The ports to probe, in probe order.
    virtual std::vector<std::string> LampBoxPorts() = 0;
};

// The system's serial ports as Qt lists them, then the ports named by the user that are not
// among them.
class QtSerialPortCatalogue final : public SerialPortCatalogue {
public:
    explicit QtSerialPortCatalogue(std::vector<std::string> namedPorts = {})
        : namedPorts_(std::move(namedPorts)) {}
    std::vector<std::string> LampBoxPorts() override;

private:
    std::vector<std::string> namedPorts_;
};

}  // namespace vek
