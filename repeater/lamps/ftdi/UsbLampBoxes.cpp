// Scan, set-up and feeding of the USB lamp boxes.
#include "repeater/lamps/ftdi/UsbLampBoxes.h"

#include <array>

#include "repeater/lamps/dlpio8/DlpIo8.h"
#include "repeater/lamps/dlpior4/DlpIor4.h"
#include "repeater/lamps/ft245r/Ft245r.h"

namespace vek {
namespace {

constexpr std::array<const LampBoxKind*, 3> kUsbKinds{&kDlpIor4, &kDlpIo8, &kFt245r};

// A plain FT232R serial adapter: set to 9600 baud and held, never listed or fed.
constexpr std::string_view kFt232rDescription = "FT232R USB UART";
constexpr int kFt232rBaud = 9600;

// The description ends at its first NUL, as the library's fixed buffer may carry more.
std::string CutAtNul(std::string text) {
    const auto nul = text.find('\0');
    if (nul != std::string::npos) text.resize(nul);
    return text;
}

}  // namespace

UsbLampBoxes::UsbLampBoxes(FtdiBus& bus) : bus_(bus) {}

UsbLampBoxes::~UsbLampBoxes() {
    CloseLampBoxes();
    for (FtdiHandle h : unlisted_) bus_.Close(h);
}

std::optional<int> UsbLampBoxes::OpenLampBoxes() {
    CloseLampBoxes();
    const std::optional<int> count = bus_.CountDevices();
    if (!count) return std::nullopt;

    for (int index = 0; index < *count; ++index) {
        const std::optional<std::string> read = bus_.DescriptionOf(index);
        if (!read) continue;
        const std::string description = CutAtNul(*read);
        // A device that does not open is skipped: nothing may reach the previous handle.
        const std::optional<FtdiHandle> handle = bus_.OpenByDescription(description);
        if (!handle) continue;

        bool listed = false;
        const LampBoxKind* kind = nullptr;
        for (const LampBoxKind* k : kUsbKinds) {
            if (k->Description == description) kind = k;
        }
        if (kind) {
            listed = kind->ConfigureUsb(bus_, *handle);
        } else if (description == kFt232rDescription) {
            bus_.SetBaudRate(*handle, kFt232rBaud);
        }
        ConfigureCommon(*handle);
        if (listed) {
            boxes_.push_back({*handle, kind});
        } else {
            unlisted_.push_back(*handle);
        }
    }
    return static_cast<int>(boxes_.size());
}

void UsbLampBoxes::ConfigureCommon(FtdiHandle h) {
    constexpr char kEventChar = '~';
    bus_.SetDataCharacteristics(h, 8, 1, FtdiParity::None);
    bus_.SetFlowControlNone(h, 0, 0);
    bus_.SetTimeouts(h, 1000, 0);
    bus_.SetChars(h, kEventChar, true, 0, false);
    bus_.SetTimeouts(h, 0, 0);
}

void UsbLampBoxes::CloseLampBoxes() {
    for (const Box& box : boxes_) bus_.Close(box.handle);
    boxes_.clear();
}

int UsbLampBoxes::WriteLampBoxes(std::string_view lampCommand) {
    int written = 0;
    for (const Box& box : boxes_) {
        written = bus_.Write(box.handle, box.kind->CommandBytes(lampCommand));
    }
    return written;
}

std::vector<std::string> UsbLampBoxes::LampBoxNames() const {
    std::vector<std::string> names;
    for (const Box& box : boxes_) names.emplace_back(box.kind->Description);
    return names;
}

}  // namespace vek
