// What the repeater asks of the machine it runs on, one seam each, so that a test can stand in
// for the desktop, the sound card and the lamp hardware.
#pragma once

#include "platform/KeyState.h"
#include "platform/ProcessPriority.h"
#include "platform/ScreenSaver.h"
#include "platform/Speakers.h"
#include "platform/Taskbar.h"
#include "platform/WorkArea.h"
#include "repeater/board/ManualLayoutWindow.h"
#include "repeater/lamps/ftdi/FtdiBus.h"
#include "repeater/lamps/parport/ParallelPort.h"
#include "repeater/lamps/serial/SerialPortCatalogue.h"
#include "repeater/sound/AudioDevice.h"

namespace vek {

// Shows `ManualRez` and lets window events run until a button (or its closing) chose.
class ManualLayoutPicker {
public:
    virtual ~ManualLayoutPicker() = default;
    virtual void WaitForChoice(ManualLayoutWindow& window) = 0;
};

struct RepeaterPlatform {
    ScreenSaver& screenSaver;
    Taskbar& taskbar;
    WorkArea& workArea;
    ProcessPriority& priority;
    Speakers& speakers;
    KeyState& keys;
    ManualLayoutPicker& manualPicker;
    AudioDevice& audio;
    ParallelPort& parallel;
    FtdiBus& ftdi;
    SerialPortCatalogue& serialPorts;
};

}  // namespace vek
