// The FTDI calls over libftdi1. Reading a description leaves the device to its driver; opening
// a box detaches the kernel's serial driver from it and closing gives it back. Without rights
// to the USB device its description cannot be read. Every transfer has a time limit.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "repeater/lamps/ftdi/FtdiBus.h"

struct ftdi_context;
struct ftdi_device_list;
struct libusb_device;

namespace vek {

class LibFtdiBus final : public FtdiBus {
public:
    LibFtdiBus();
    ~LibFtdiBus() override;
    LibFtdiBus(const LibFtdiBus&) = delete;
    LibFtdiBus& operator=(const LibFtdiBus&) = delete;

    std::optional<int> CountDevices() override;
    std::optional<std::string> DescriptionOf(int index) override;
    std::optional<FtdiHandle> OpenByDescription(const std::string& description) override;
    bool SetBaudRate(FtdiHandle handle, int baud) override;
    bool SetBitMode(FtdiHandle handle, std::uint8_t mask, std::uint8_t mode) override;
    bool SetDataCharacteristics(FtdiHandle handle, int dataBits, int stopBits,
                                FtdiParity parity) override;
    bool SetFlowControlNone(FtdiHandle handle, char xon, char xoff) override;
    bool SetTimeouts(FtdiHandle handle, int readMs, int writeMs) override;
    bool SetChars(FtdiHandle handle, char eventChar, bool eventEnabled, char errorChar,
                  bool errorEnabled) override;
    int Write(FtdiHandle handle, std::string_view bytes) override;
    void Close(FtdiHandle handle) override;

private:
    struct Open {
        ftdi_context* context;
        int busAndAddress;  // which physical device, stable across listings
    };
    ftdi_context* ContextOf(FtdiHandle handle) const;
    bool IsOpen(int busAndAddress) const;
    void FreeList();

    ftdi_context* lister_;  // lists and describes; owns the devices' USB context
    ftdi_device_list* list_ = nullptr;
    std::vector<libusb_device*> devices_;
    std::vector<std::optional<std::string>> descriptions_;
    std::map<FtdiHandle, Open> open_;
    FtdiHandle lastHandle_ = 0;
};

}  // namespace vek
