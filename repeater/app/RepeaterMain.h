// The repeater for its whole run: the bout state, the strip names, the board window and its
// view, the sockets, the board logic, the link and the rest-period window, wired together.
#pragma once

#include <functional>
#include <memory>

#include "form/Form.h"
#include "form/qt/FormView.h"
#include "form/qt/QtPictures.h"
#include "form/qt/QtScheduler.h"
#include "link/BoutState.h"
#include "link/DataFolders.h"
#include "link/PicturePath.h"
#include "link/StripLabels.h"
#include "link/qt/QtStripSockets.h"
#include "repeater/app/QtEventPump.h"
#include "repeater/board/BoardServices.h"
#include "repeater/board/RepeaterBoard.h"
#include "repeater/board/RepeaterLink.h"
#include "restperiod/RestPeriodWindow.h"

namespace vek {

// A rectangle of the screen in twips.
struct ScreenArea {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct RepeaterMainSetup {
    DataFolders folders;
    ScreenArea workArea;  // the desktop less its panels: the board is centred in it
    ScreenArea screen;    // the whole screen: the rest window starts in its centre
    // Ends the process; called last by the shut-down, and at once for a strip number above
    // 1023. Nothing of the repeater runs after it.
    std::function<void()> endProcess;
};

class RepeaterMain {
public:
    explicit RepeaterMain(RepeaterMainSetup setup);
    RepeaterMain(const RepeaterMain&) = delete;
    RepeaterMain& operator=(const RepeaterMain&) = delete;

    // Shows the board centred in the work area, then the start-up steps: lamp outputs dark,
    // lamp pictures, board defaults, the strip names and list, whose first entry starts the
    // link for strip 1.
    void InitRepeater();
    // Closes both sockets, darkens the lamp outputs, lets events run for 250 ms and ends the
    // process. Runs once.
    void ShutDownRepeater();

    Form& Layout() { return layout_; }
    FormView& View() { return *view_; }
    BoutState& State() { return state_; }
    RepeaterBoard& Board() { return board_; }
    RepeaterLink& Link() { return link_; }
    RestPeriodWindow& RestPeriod() { return restPeriod_; }
    const StripNamesTable& Names() const { return names_; }

private:
    void ShowLayoutCentred();
    void DarkenLampOutputs();

    RepeaterMainSetup setup_;
    QtScheduler scheduler_;
    PictureAssets assets_;
    QtPictureLoader loader_;
    DiskFileLookup files_;
    BoutState state_;
    StripNamesTable names_;
    SilentEventSounds sounds_;
    DarkLampOutputs lamps_;
    QtEventPump pump_;
    Form layout_;
    RestPeriodWindow restPeriod_;
    RepeaterBoard board_;
    QtAnnouncementSocket announcements_;
    QtBoutConnection connection_;
    RepeaterLink link_;
    // Last, so they go first: they watch the forms.
    std::unique_ptr<FormView> view_;
    std::unique_ptr<FormView> restView_;
    bool shuttingDown_ = false;
};

}  // namespace vek
