// Where a lamp change meets the lamp hardware.
#include "repeater/lamps/RepeaterLampOutputs.h"

namespace vek {
namespace {

// The byte has always gone out four times in a row; lamp drivers built for that may rely on it.
constexpr int kParallelWrites = 4;

}  // namespace

RepeaterLampOutputs::RepeaterLampOutputs(const BoutState& state, ParallelPort& parallel,
                                         UsbLampBoxes& usb, SerialLampBox& serial)
    : state_(state), parallel_(parallel), usb_(usb), serial_(serial) {}

RepeaterLampOutputs::~RepeaterLampOutputs() {
    if (serial_.Probing()) serial_.Forget();
}

void RepeaterLampOutputs::UpdateLampOutputs(const LampState& lamps) {
    lamps_ = lamps;
    if (!enabled_) return;
    const LampOutput out = MakeLampOutput(lamps, state_.Status.SoundOn);
    for (int i = 0; i < kParallelWrites; ++i) parallel_.WriteData(lptPort_, out.LampByte);
    if (out.LampCommand != lastLampCommand_) {
        usb_.WriteLampBoxes(out.LampCommand);
        serial_.SendLampCommand(out.LampCommand);
    }
    lastLampCommand_ = out.LampCommand;
}

std::optional<int> RepeaterLampOutputs::Rescan() {
    // A box on a serial port is the same box libftdi may now take: the probe starts afresh.
    serial_.Forget();
    const std::optional<int> listed = usb_.OpenLampBoxes();
    if (listed) {
        SetLabels("Found:", std::to_string(*listed));
        UpdateLampOutputs(lamps_);
    }
    if (!listed || *listed == 0) {
        serial_.ProbeSerialLampBox([this] {
            if (!serial_.PortName().empty()) SetLabels("On Comm:", serial_.PortName());
        });
    }
    return listed;
}

void RepeaterLampOutputs::CloseLampBoxes() {
    usb_.CloseLampBoxes();
}

void RepeaterLampOutputs::SetLptPort(std::int16_t port) {
    lptPort_ = port;
    if (enabled_) parallel_.WriteData(lptPort_, 0);
}

bool RepeaterLampOutputs::ApplyLptPortText(std::string_view text) {
    const std::optional<std::int16_t> port = ParseLptPortText(text);
    if (!port) return false;
    SetLptPort(*port);
    return true;
}

void RepeaterLampOutputs::SetLabels(std::string info, std::string count) {
    LampBoxLabels next{std::move(info), std::move(count)};
    if (next == labels_) return;
    labels_ = std::move(next);
    if (labelsChanged_) labelsChanged_();
}

}  // namespace vek
