// The FTDI calls the USB lamp boxes need: list, describe, open by description, configure,
// write, close. One real implementation over libftdi1; tests record the calls instead.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vek {

using FtdiHandle = int;

// The longest any one USB transfer to a lamp box may take: a lamp change every few hundred
// milliseconds is the fastest a bout makes.
inline constexpr int kUsbTransferTimeoutMs = 100;

enum class FtdiParity : std::uint8_t { None, Odd, Even };

class FtdiBus {
public:
    virtual ~FtdiBus() = default;

    // Number of FTDI devices attached; nothing when the bus cannot be asked.
    virtual std::optional<int> CountDevices() = 0;
    // Description of device `index` as counted last; nothing when it cannot be read.
    virtual std::optional<std::string> DescriptionOf(int index) = 0;
    // Opens a device with this description that is not open yet; nothing when none opens.
    virtual std::optional<FtdiHandle> OpenByDescription(const std::string& description) = 0;

    virtual bool SetBaudRate(FtdiHandle handle, int baud) = 0;
    virtual bool SetBitMode(FtdiHandle handle, std::uint8_t mask, std::uint8_t mode) = 0;
    virtual bool SetDataCharacteristics(FtdiHandle handle, int dataBits, int stopBits,
                                        FtdiParity parity) = 0;
    // No flow control; the XON and XOFF characters are given for completeness.
    virtual bool SetFlowControlNone(FtdiHandle handle, char xon, char xoff) = 0;
    // 0 would be no limit; the real bus holds every transfer to kUsbTransferTimeoutMs at most.
    virtual bool SetTimeouts(FtdiHandle handle, int readMs, int writeMs) = 0;
    virtual bool SetChars(FtdiHandle handle, char eventChar, bool eventEnabled, char errorChar,
                          bool errorEnabled) = 0;

    // Bytes the device took, or a negative number on failure or when the time ran out.
    virtual int Write(FtdiHandle handle, std::string_view bytes) = 0;
    virtual void Close(FtdiHandle handle) = 0;
};

}  // namespace vek
