// The repeater for its whole run: the backdrop, the chosen board window and its view, the bout
// state, the sounds, the lamp outputs, the sockets, the board logic, the link, the setup and
// rest-period windows, wired together.
#pragma once

#include <functional>
#include <memory>

#include "base/DataFolders.h"
#include "base/qt/QtEventPump.h"
#include "base/qt/QtScheduler.h"
#include "base/qt/QtWorkerThreads.h"
#include "form/Form.h"
#include "form/qt/FormView.h"
#include "form/qt/QtPictures.h"
#include "link/BoutState.h"
#include "link/PicturePath.h"
#include "link/StripLabels.h"
#include "link/qt/QtStripSockets.h"
#include "repeater/app/BoardBackdrop.h"
#include "repeater/app/CurrentLayoutChoice.h"
#include "repeater/app/LayoutResizeRule.h"
#include "repeater/app/RepeaterPlatform.h"
#include "repeater/board/Backdrop.h"
#include "repeater/board/RepeaterBoard.h"
#include "repeater/board/RepeaterLink.h"
#include "repeater/lamps/RepeaterLampOutputs.h"
#include "repeater/lamps/ftdi/UsbLampBoxes.h"
#include "repeater/lamps/serial/SerialLampBox.h"
#include "repeater/pictures/ReceivedPictures.h"
#include "repeater/setup/SetupWindow.h"
#include "repeater/sound/RepeaterSounds.h"
#include "repeater/sound/SoundSlotTable.h"
#include "restperiod/RestPeriodWindow.h"

namespace vek {

struct RepeaterMainSetup {
    DataFolders folders;
    RepeaterPlatform platform;
    // Ends the process; called last by the shut-down, and at once for a strip number above
    // 1023. Nothing of the repeater runs after it.
    std::function<void()> endProcess;
    // The ports of each strip; tests hand in ports of their own.
    StripPortMap stripPorts = StripPortMap::Standard();
    // Told of the link going up and down and of the messages applied, when given.
    LinkLog* linkLog = nullptr;
    // Keeps everything the scoring machine sends, when given.
    StreamRecorder* recorder = nullptr;
};

class RepeaterMain {
public:
    // The program entry up to the board: screen saver off, the backdrop over the work area
    // with the splash, the sound device, the layout choice (`ManualRez` when Shift is held),
    // and the chosen board shown centred in the work area.
    explicit RepeaterMain(RepeaterMainSetup setup);
    RepeaterMain(const RepeaterMain&) = delete;
    RepeaterMain& operator=(const RepeaterMain&) = delete;

    // The rest of the entry: `InitRepeater`, then the process priority raised. A saved strip
    // above 1023 ends the program on the way, and no later step runs.
    void Start();
    // Data folders, speakers, lamp outputs dark, pictures, board defaults, strip list, idle
    // names, the settings file, strip "1" when still empty, the intro sound, the backdrop,
    // the splash hidden, the lamp boxes; `StartingUp` ends with it.
    void InitRepeater();
    // Closes both sockets, darkens the lamp outputs, lets events run for 250 ms, lets the
    // screen saver run again, shows the taskbar, closes the lamp boxes (waiting for them at
    // most a bounded time) and ends the process. Runs once.
    void ShutDownRepeater();

    bool StartingUp() const { return startingUp_; }
    bool ManualLayout() const { return choice_.manualLayout; }
    const LayoutTableEntry& LayoutInfo() const { return *choice_.layout; }

    Form& Layout() { return layout_; }
    FormView& View() { return *view_; }
    BoutState& State() { return state_; }
    RepeaterBoard& Board() { return board_; }
    RepeaterLink& Link() { return link_; }
    const BoutConnection& Connection() const { return connection_; }
    const BackgroundPictureLoader& Pictures() const { return pictures_; }
    RestPeriodWindow& RestPeriod() { return restPeriod_; }
    Backdrop& Background() { return backdrop_; }
    SetupWindow& Setup() { return setupWindow_; }
    SoundSlotTable& Sound() { return sound_; }
    RepeaterSounds& Sounds() { return sounds_; }
    RepeaterLampOutputs& Lamps() { return lamps_; }
    const StripNamesTable& Names() const { return names_; }

private:
    LayoutDecision EnterProgram();
    void ShowLayoutCentred();
    void WireLayoutEvents();
    void DarkenLampOutputs();
    void FillStripLists();
    void ShowBackdropAsChosen();

    RepeaterMainSetup setup_;
    RepeaterPlatform& platform_;
    bool startingUp_ = true;
    QtScheduler scheduler_;
    PictureAssets assets_;
    QtPictureLoader loader_;
    BoutState state_;
    QtWorkerThreads workers_;
    BackgroundPictureLoader pictures_;
    StripNamesTable names_;
    QtEventPump pump_;
    Backdrop backdrop_;
    std::unique_ptr<FormView> backdropView_;
    SoundSlotTable sound_;
    LayoutDecision choice_;
    Form layout_;
    RestPeriodWindow restPeriod_;
    RepeaterSounds sounds_;
    UsbLampBoxes usb_;
    SerialLampBox serial_;
    RepeaterLampOutputs lamps_;
    RepeaterBoard board_;
    QtAnnouncementSocket announcements_;
    QtBoutConnection connection_;
    RepeaterLink link_;
    BoardBackdrop backdropControl_;
    SetupWindow setupWindow_;
    LayoutResizeRule resizeRule_;
    // Last, so they go first: they watch the forms.
    std::unique_ptr<FormView> view_;
    std::unique_ptr<FormView> restView_;
    std::unique_ptr<FormView> setupView_;
    bool shuttingDown_ = false;
    bool ended_ = false;  // a strip above 1023 ended the program
};

}  // namespace vek
