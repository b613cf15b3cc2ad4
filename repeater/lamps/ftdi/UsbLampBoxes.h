// The USB lamp boxes on FTDI chips: found by description, opened, set up by kind, and fed
// every new lamp command. Devices of any other description are never opened, so a USB serial
// adapter in use by another program keeps its driver.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "repeater/lamps/LampBoxKind.h"
#include "repeater/lamps/ftdi/FtdiBus.h"

namespace vek {

class UsbLampBoxes {
public:
    explicit UsbLampBoxes(FtdiBus& bus);
    ~UsbLampBoxes();
    UsbLampBoxes(const UsbLampBoxes&) = delete;
    UsbLampBoxes& operator=(const UsbLampBoxes&) = delete;

    // Closes the listed boxes, then reads every device's description and opens and sets up
    // those that name a lamp box. Returns the number of listed boxes, or nothing when the
    // devices cannot be counted.
    std::optional<int> OpenLampBoxes();
    void CloseLampBoxes();
    // Sends the command to each listed box in list order; the byte count of the last write. A
    // box whose write fails or times out is closed and left for the next scan to find.
    int WriteLampBoxes(std::string_view lampCommand);

    // `LampBoxNames`: the description of each listed box.
    std::vector<std::string> LampBoxNames() const;

private:
    struct Box {
        FtdiHandle handle;
        const LampBoxKind* kind;
    };
    void ConfigureCommon(FtdiHandle handle);

    FtdiBus& bus_;
    std::vector<Box> boxes_;
};

}  // namespace vek
