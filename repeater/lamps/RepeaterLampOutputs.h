// The repeater's lamp outputs: every lamp change goes to the parallel port, the USB lamp boxes
// and a serial lamp box, with the settings the setup window drives.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "link/BoutState.h"
#include "repeater/board/BoardServices.h"
#include "repeater/lamps/LampTable.h"
#include "repeater/lamps/ftdi/UsbLampBoxes.h"
#include "repeater/lamps/parport/LptPort.h"
#include "repeater/lamps/parport/ParallelPort.h"
#include "repeater/lamps/serial/SerialLampBox.h"

namespace vek {

// The two labels beside "Re-scan".
struct LampBoxLabels {
    std::string RepeaterInfo = "Found:";  // `lblRepeaterInfo`
    std::string NumUsbRepeaters = "--";   // `lblNumUSBRepeaters`
    friend bool operator==(const LampBoxLabels&, const LampBoxLabels&) = default;
};

class RepeaterLampOutputs final : public LampOutputs {
public:
    // `state` gives the sound-on bit, which line 2 follows.
    RepeaterLampOutputs(const BoutState& state, ParallelPort& parallel, UsbLampBoxes& usb,
                        SerialLampBox& serial);
    // Stops a serial probe still running, whose end would report here.
    ~RepeaterLampOutputs() override;
    RepeaterLampOutputs(const RepeaterLampOutputs&) = delete;
    RepeaterLampOutputs& operator=(const RepeaterLampOutputs&) = delete;

    // Four writes of the lamp byte to the parallel port every time; the boxes only when the
    // lamp command differs from the last one. Nothing at all while outputs are switched off.
    void UpdateLampOutputs(const LampState& lamps) override;

    // `OpenLampBoxes` as start-up and "Re-scan" run it: the USB boxes by libftdi, then, when
    // none is listed, the serial ports that name a lamp box. Returns the number of USB boxes
    // listed, or nothing when the USB devices could not be counted.
    std::optional<int> Rescan();
    // Shut-down: the USB boxes are closed (the serial box stays open to the end).
    void CloseLampBoxes();

    // `chkLPT`: when off, no output of any kind is written.
    void SetLampOutputsEnabled(bool enabled) { enabled_ = enabled; }
    bool LampOutputsEnabled() const { return enabled_; }
    // Takes a new `LptPort` and, while outputs are on, writes 0 to it.
    void SetLptPort(std::int16_t port);
    std::int16_t LptPort() const { return lptPort_; }
    // `cboPort` after a list pick or a completed entry: false, keeping the address, for a text
    // that is no 16-bit hexadecimal number.
    bool ApplyLptPortText(std::string_view text);

    const LampBoxLabels& Labels() const { return labels_; }
    // Called whenever the labels change, also when a serial probe ends later on.
    void SetLabelsChanged(std::function<void()> changed) { labelsChanged_ = std::move(changed); }
    const std::string& LastLampCommand() const { return lastLampCommand_; }

private:
    void SetLabels(std::string info, std::string count);

    const BoutState& state_;
    ParallelPort& parallel_;
    UsbLampBoxes& usb_;
    SerialLampBox& serial_;
    bool enabled_ = true;
    std::int16_t lptPort_ = kDefaultLptPort;
    LampState lamps_;
    std::string lastLampCommand_;
    LampBoxLabels labels_;
    std::function<void()> labelsChanged_;
};

}  // namespace vek
