// Where a lamp change meets the lamp hardware.
#include "repeater/lamps/RepeaterLampOutputs.h"

#include <QMetaObject>
#include <QObject>

namespace vek {
namespace {

// The byte has always gone out four times in a row; lamp drivers built for that may rely on it.
constexpr int kParallelWrites = 4;

}  // namespace

// window_ is created here, and a QObject belongs to the thread that creates it. So the scan
// reports queued to it run on the thread that built these outputs.
RepeaterLampOutputs::RepeaterLampOutputs(const BoutState& state, ParallelPort& parallel,
                                         UsbLampBoxes& usb, SerialLampBox& serial)
    : state_(state),
      serial_(serial),
      window_(std::make_unique<QObject>()),
      worker_(parallel, usb) {}

RepeaterLampOutputs::~RepeaterLampOutputs() {
    // After this body the members are destroyed in reverse order. The worker, declared last, goes
    // first and writes what it still holds; window_ goes after it.
    if (serial_.Probing()) serial_.Forget();
}

void RepeaterLampOutputs::UpdateLampOutputs(const LampState& lamps) {
    // The state is kept even while outputs are off, so a finished scan can replay the latest one
    // to newly opened boxes.
    lamps_ = lamps;
    if (!enabled_) return;
    const LampOutput out = MakeLampOutput(lamps, state_.Status.SoundOn);
    worker_.WriteParallel(lptPort_, out.LampByte, kParallelWrites);
    // The parallel byte goes out on every call. The USB boxes and the serial box get the command
    // only when it differs from the last one computed here.
    if (out.LampCommand != lastLampCommand_) {
        worker_.WriteLampBoxes(out.LampCommand);
        serial_.SendLampCommand(out.LampCommand);
    }
    lastLampCommand_ = out.LampCommand;
}

void RepeaterLampOutputs::Rescan() {
    // A box on a serial port is the same box libftdi may now take: the probe starts afresh.
    serial_.Forget();
    // This counts scans whose result has not come back yet. ScanFinished lowers it on the window's
    // thread, and Drained waits for it to reach 0.
    ++scansAwaited_;
    // `done` runs on the worker's thread. The queued invoke moves ScanFinished onto window_'s
    // thread, so every member is touched there only.
    worker_.OpenLampBoxes([window = window_.get(), this](std::optional<int> listed) {
        QMetaObject::invokeMethod(
            window, [this, listed] { ScanFinished(listed); }, Qt::QueuedConnection);
    });
}

void RepeaterLampOutputs::ScanFinished(std::optional<int> listed) {
    --scansAwaited_;
    listed_ = listed;
    if (listed) {
        SetLabels("Found:", std::to_string(*listed));
        // This sends the current lamps through the usual path, so the boxes just opened are
        // brought up to date.
        UpdateLampOutputs(lamps_);
    }
    // The serial probe runs when the USB devices could not be counted or none was listed. Its
    // callback changes the labels only if it found a port.
    if (!listed || *listed == 0) {
        serial_.ProbeSerialLampBox([this] {
            if (!serial_.PortName().empty()) SetLabels("On Comm:", serial_.PortName());
        });
    }
}

bool RepeaterLampOutputs::CloseLampBoxes(std::chrono::milliseconds bound) {
    // The close job is queued behind every state handed over before it, so the dark state reaches
    // the boxes first.
    worker_.CloseLampBoxes();
    return worker_.WaitUntilDrained(bound);
}

bool RepeaterLampOutputs::Drained() const {
    return scansAwaited_ == 0 && worker_.Drained();
}

void RepeaterLampOutputs::SetLptPort(std::int16_t port) {
    lptPort_ = port;
    // The new address is written 0 once, only while outputs are on.
    if (enabled_) worker_.WriteParallel(lptPort_, 0, 1);
}

bool RepeaterLampOutputs::ApplyLptPortText(std::string_view text) {
    const std::optional<std::int16_t> port = ParseLptPortText(text);
    if (!port) return false;
    SetLptPort(*port);
    return true;
}

void RepeaterLampOutputs::SetLabels(std::string info, std::string count) {
    LampBoxLabels next{std::move(info), std::move(count)};
    // Unchanged labels do not call labelsChanged_.
    if (next == labels_) return;
    labels_ = std::move(next);
    if (labelsChanged_) labelsChanged_();
}

}  // namespace vek
