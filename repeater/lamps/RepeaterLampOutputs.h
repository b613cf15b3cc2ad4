// The repeater's lamp outputs: every lamp change goes to the parallel port, the USB lamp boxes
// and a serial lamp box, with the settings the setup window drives. The parallel port and the
// USB boxes are written by a worker thread that is handed the latest state and never waited
// for; the serial box runs on Qt events and does not block.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "link/BoutState.h"
#include "repeater/board/BoardServices.h"
#include "repeater/lamps/LampTable.h"
#include "repeater/lamps/LampWorker.h"
#include "repeater/lamps/ftdi/UsbLampBoxes.h"
#include "repeater/lamps/parport/LptPort.h"
#include "repeater/lamps/parport/ParallelPort.h"
#include "repeater/lamps/serial/SerialLampBox.h"

class QObject;

namespace vek {

// The two labels beside "Re-scan".
struct LampBoxLabels {
    std::string RepeaterInfo = "Found:";  // `lblRepeaterInfo`
    std::string NumUsbRepeaters = "--";   // `lblNumUSBRepeaters`
    friend bool operator==(const LampBoxLabels&, const LampBoxLabels&) = default;
};

class RepeaterLampOutputs final : public LampOutputs {
public:
    // How long the shut-down waits for the dark state to reach the hardware and the boxes to
    // close before it goes on without them.
    static constexpr std::chrono::milliseconds kCloseWait{750};

    // `state` gives the sound-on bit, which line 2 follows. Built on the window's thread, which
    // is where its results are reported; `parallel` and `usb` belong to its worker from now on.
    RepeaterLampOutputs(const BoutState& state, ParallelPort& parallel, UsbLampBoxes& usb,
                        SerialLampBox& serial);
    // Stops a serial probe still running, whose end would report here, and lets the worker
    // write what it still holds.
    ~RepeaterLampOutputs() override;
    RepeaterLampOutputs(const RepeaterLampOutputs&) = delete;
    RepeaterLampOutputs& operator=(const RepeaterLampOutputs&) = delete;

    // Four writes of the lamp byte to the parallel port every time; the boxes only when the
    // lamp command differs from the last one. Nothing at all while outputs are switched off.
    // Returns at once: states the worker has not taken yet give way to the latest.
    void UpdateLampOutputs(const LampState& lamps) override;

    // `OpenLampBoxes` as start-up and "Re-scan" run it: the USB boxes by libftdi on the
    // worker; when its result is back, the labels, a lamp update and, when no USB box is
    // listed, the probe of the serial ports that name a lamp box.
    void Rescan();
    // Whether a scan's result has yet to come back.
    bool Scanning() const { return scansAwaited_ > 0; }
    // The number of USB boxes the last finished scan listed, or nothing when it could not
    // count the devices (or none has finished).
    std::optional<int> ListedBoxes() const { return listed_; }

    // Shut-down: the USB boxes are closed (the serial box stays open to the end) after the
    // states handed over before. Waits at most `bound` for both; false when the worker is
    // still held up by a box, which then gets them once it is free.
    bool CloseLampBoxes(std::chrono::milliseconds bound = kCloseWait);
    // No scan awaited and the worker has done everything it was handed.
    bool Drained() const;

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
    void ScanFinished(std::optional<int> listed);

    const BoutState& state_;
    SerialLampBox& serial_;
    bool enabled_ = true;
    std::int16_t lptPort_ = kDefaultLptPort;
    LampState lamps_;
    std::string lastLampCommand_;
    LampBoxLabels labels_;
    std::function<void()> labelsChanged_;
    int scansAwaited_ = 0;
    std::optional<int> listed_;
    // Lives on the window's thread: the worker's reports are queued to it. It outlives the
    // worker, so no report can be queued once it is gone.
    std::unique_ptr<QObject> window_;
    LampWorker worker_;
};

}  // namespace vek
