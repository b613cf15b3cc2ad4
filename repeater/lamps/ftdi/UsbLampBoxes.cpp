// Scan, set-up and feeding of the USB lamp boxes.
#include "repeater/lamps/ftdi/UsbLampBoxes.h"

#include <array>

#include "repeater/lamps/dlpio8/DlpIo8.h"
#include "repeater/lamps/dlpior4/DlpIor4.h"
#include "repeater/lamps/ft245r/Ft245r.h"

namespace vek {
namespace {

constexpr std::array<const LampBoxKind*, 3> kUsbKinds{&kDlpIor4, &kDlpIo8, &kFt245r};

// The description ends at its first NUL, as the library's fixed buffer may carry more.
std::string CutAtNul(std::string text) {
    const auto nul = text.find('\0');
    if (nul != std::string::npos) text.resize(nul);
    return text;
}

const LampBoxKind* KindNamed(std::string_view description) {
    for (const LampBoxKind* kind : kUsbKinds) {
        if (kind->Description == description) return kind;
    }
    return nullptr;
}

}  // namespace

UsbLampBoxes::UsbLampBoxes(FtdiBus& bus) : bus_(bus) {}

UsbLampBoxes::~UsbLampBoxes() {
    CloseLampBoxes();
}

std::optional<int> UsbLampBoxes::OpenLampBoxes() {
    CloseLampBoxes();
    const std::optional<int> count = bus_.CountDevices();
    if (!count) return std::nullopt;

    // Boxes that refuse their set-up are held until the scan ends, so that opening the next
    // box by the same description reaches another device, then given back.
    std::vector<FtdiHandle> refused;
    for (int index = 0; index < *count; ++index) {
        const std::optional<std::string> read = bus_.DescriptionOf(index);
        if (!read) continue;
        // Reading the description leaves the device to its driver; only a lamp box is opened,
        // which takes it from the kernel's serial driver until it is closed.
        const LampBoxKind* kind = KindNamed(CutAtNul(*read));
        if (!kind) continue;
        // A device that does not open is skipped: nothing may reach the previous handle.
        const std::optional<FtdiHandle> handle =
            bus_.OpenByDescription(std::string(kind->Description));
        if (!handle) continue;

        if (!kind->ConfigureUsb(bus_, *handle)) {
            refused.push_back(*handle);
            continue;
        }
        ConfigureCommon(*handle);
        boxes_.push_back({*handle, kind});
    }
    for (FtdiHandle h : refused) bus_.Close(h);
    return static_cast<int>(boxes_.size());
}

void UsbLampBoxes::ConfigureCommon(FtdiHandle h) {
    constexpr char kEventChar = '~';
    bus_.SetDataCharacteristics(h, 8, 1, FtdiParity::None);
    bus_.SetFlowControlNone(h, 0, 0);
    bus_.SetTimeouts(h, 1000, 0);
    bus_.SetChars(h, kEventChar, true, 0, false);
    // Never 0, which the bus takes as no limit at all: a box that stops taking data must not
    // hold its write for ever.
    bus_.SetTimeouts(h, kUsbTransferTimeoutMs, kUsbTransferTimeoutMs);
}

void UsbLampBoxes::CloseLampBoxes() {
    for (const Box& box : boxes_) bus_.Close(box.handle);
    boxes_.clear();
}

int UsbLampBoxes::WriteLampBoxes(std::string_view lampCommand) {
    int written = 0;
    for (auto box = boxes_.begin(); box != boxes_.end();) {
        written = bus_.Write(box->handle, box->kind->CommandBytes(lampCommand));
        if (written < 0) {
            // A box that does not take its bytes within the bus's time limit would hold up
            // every later lamp change as well.
            bus_.Close(box->handle);
            box = boxes_.erase(box);
        } else {
            ++box;
        }
    }
    return written;
}

std::vector<std::string> UsbLampBoxes::LampBoxNames() const {
    std::vector<std::string> names;
    for (const Box& box : boxes_) names.emplace_back(box.kind->Description);
    return names;
}

}  // namespace vek
