// The USB lamp boxes on FTDI chips: found by description, opened, set up by kind, and fed
// every new lamp command.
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
    // Closes the devices that were opened but never listed, as the end of the process would.
    ~UsbLampBoxes();
    UsbLampBoxes(const UsbLampBoxes&) = delete;
    UsbLampBoxes& operator=(const UsbLampBoxes&) = delete;

    // Closes the listed boxes, then finds, opens and sets up every device again. Returns the
    // number of listed boxes, or nothing when the devices cannot be counted.
    std::optional<int> OpenLampBoxes();
    void CloseLampBoxes();
    // Sends the command to each listed box in list order; the byte count of the last write.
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
    // Devices of other descriptions stay open, unfed, until the end: a later scan finds them
    // busy rather than taking them from whatever else uses them meanwhile.
    std::vector<FtdiHandle> unlisted_;
};

}  // namespace vek
