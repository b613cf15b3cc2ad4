// The scoreboard for its whole run: the control window, the toast, the black backdrop, the live
// box and its window, the rest-period window, the sheet windows, the bout state and the strip
// link, wired together. It holds no logic of its own beyond the order of the steps.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/DataFolders.h"
#include "base/qt/QtEventPump.h"
#include "base/qt/QtScheduler.h"
#include "base/qt/QtWorkerThreads.h"
#include "form/Form.h"
#include "form/Picture.h"
#include "form/qt/FormView.h"
#include "link/BoutState.h"
#include "link/BoutStateDispatcher.h"
#include "link/StripLabels.h"
#include "link/qt/QtStripSockets.h"
#include "platform/FileDialog.h"
#include "platform/KeyState.h"
#include "platform/Taskbar.h"
#include "platform/WorkArea.h"
#include "scoreboard/loader/SheetLoader.h"
#include "scoreboard/loader/SheetWindowSet.h"
#include "scoreboard/shell/BlackBackground.h"
#include "scoreboard/shell/ControlWindow.h"
#include "scoreboard/shell/DeskPlacement.h"
#include "scoreboard/shell/LiveBox.h"
#include "scoreboard/shell/LowResolution.h"
#include "scoreboard/shell/RestPeriodOverBox.h"
#include "scoreboard/shell/ScoreboardLink.h"
#include "scoreboard/shell/SheetWindowCommands.h"
#include "scoreboard/shell/SheetWindows.h"
#include "scoreboard/shell/ToastWindow.h"
#include "scoreboard/team/TeamSheet.h"
#include "sheets/ScoreSheet.h"

namespace vek {

// What the scoreboard asks of the machine it runs on, one seam each.
struct ScoreboardPlatform {
    Taskbar& taskbar;
    WorkArea& workArea;  // the screen's size chooses the window set
    KeyState& keys;      // Shift held at start-up asks for the small windows
    FileDialog& files;   // "Load Saved File"
};

struct ScoreboardMainSetup {
    DataFolders folders;
    ScoreboardPlatform platform;
    // Ends the process; nothing of the scoreboard runs after it.
    std::function<void()> endProcess;
    // The ports of each strip; tests hand in ports of their own.
    StripPortMap stripPorts = StripPortMap::Standard();
    // The sheet windows this build has.
    SheetLayoutSource sheetLayouts;
    // Whether each window gets a view on the screen (tests of the logic go without).
    bool views = true;
    // Told of the link going up and down and of the messages applied, when given.
    LinkLog* linkLog = nullptr;
    // Keeps everything the scoring machine sends, when given.
    StreamRecorder* recorder = nullptr;
};

class ScoreboardMain final : private ScoreboardCommands,
                             private SheetWindowHost,
                             private ScoreboardLinkHost,
                             private LiveBoxResetListener,
                             private SheetLoaderHost,
                             private TeamRoundListener {
public:
    // The hidden start-up window's load: the lamp pictures, the screen measures and the choice
    // of the window set.
    explicit ScoreboardMain(ScoreboardMainSetup setup);
    ScoreboardMain(const ScoreboardMain&) = delete;
    ScoreboardMain& operator=(const ScoreboardMain&) = delete;
    ~ScoreboardMain() override;

    // `StartScoreboard` after the load: the start-up initialisation, the control window shown,
    // the live box reset.
    void Start();
    // `QuitScoreboard`: the taskbar back, every socket dropped, the process ended. Runs once.
    void Quit() override;

    // The command-line additions, after `Start`.
    void SelectStrip(const std::string& text);
    void PressConnect() { Connect(); }
    void OpenSavedFile(const std::string& path);

    bool LowResolution() const { return lowResolution_; }
    const ScreenMeasures& Screen() const { return screen_; }
    // Where the windows stand on the screen and the scale each is drawn at.
    const DeskPlacement& Placement() const { return placement_; }
    bool LiveBoxWanted() const override { return liveBoxWanted_; }

    ControlWindow& Control() { return control_; }
    ToastWindow& Toast() { return toast_; }
    BlackBackground& Background() { return background_; }
    Form& LoRezLiveBoxWindow() { return liveBoxWindow_; }
    LiveBox& Box() { return box_; }
    ScoreboardRestPeriod& RestPeriod() { return rest_; }
    SheetWindows& Sheets() { return sheets_.Windows(); }
    ScoreboardLink& Link() { return link_; }
    const BoutConnection& Connection() const { return connection_; }
    SheetLoader& Loader() { return loader_; }
    BoutState& State() { return state_; }
    const ScoreSheetState& Sheet() const { return sheet_; }
    const StripNamesTable& Names() const { return names_; }
    // The view of a form, when views are made.
    FormView* ViewOf(const Form& form) const;

private:
    // The control window's commands.
    void Connect() override;
    void Disconnect() override;
    void LoadSavedFile() override;
    void ShowBackground(bool show) override;
    // The sheet windows' commands.
    void CloseLink() override;
    void ResetLiveBox() override;
    WindowState ControlWindowState() const override;
    void ShowControlWindow() override;
    void MinimiseControlWindow() override;
    void BringRestWindowToFront() override;
    void RefreshSheetWindow(Form& window) override;
    void MakeAnew(Form& window) override;
    // The link's.
    void SetLiveBoxCaption(std::string_view caption) override;
    void ResetBox() override { box_.ResetLiveBox(); }
    void HideSheetWindows() override;
    void StartLiveMode() override;
    // The loader's.
    void SetCurrentStripText(std::string text) override;
    void LetPendingEventsRun() override { pump_.LetPendingEventsRun(); }
    // The team sheet's share of the live status.
    void ShowTeamRound(std::int16_t round) override;
    void ShowTeamScores(std::string_view left, std::string_view right) override;
    // The live box reset's.
    void HideSheetWindow() override;
    void HideRestPeriodWindow() override;

    void InitScoreboard();
    void SheetWindowMade(Form& window);
    void ShowSheetWindowsOnScreen();
    void ShowLiveBox();
    void HideLiveBox();
    // The steps of "Load Saved File" that need a chosen file.
    void LoadChosenFile(const std::string& path);
    void MakeView(Form& form, double scale);
    // Where a sheet window of the set goes, and its scale.
    WindowPlace SheetPlace(const Form& window) const;
    void PaceToScreen(const Form& window);

    ScoreboardMainSetup setup_;
    ScoreboardPlatform& platform_;
    QtScheduler scheduler_;
    PictureAssets assets_;
    ScreenMeasures screen_;
    bool lowResolution_ = false;
    // Where the windows stand and how much larger each is drawn; the screen in the twips of the
    // control window's scale, which the toast and the black backdrop share.
    DeskPlacement placement_;
    ScreenMeasures viewScreen_;
    BoutState state_;
    BoutStateDispatcher dispatcher_{state_};
    ScoreSheetState sheet_;
    StripNamesTable names_;
    ControlWindow control_;
    ToastWindow toast_;
    BlackBackground background_;
    Form liveBoxWindow_;  // `frmRepeater_LoRez`
    LiveBox box_;
    LiveBoxListener boxListener_{box_};
    ScoreboardRestPeriod rest_;
    SheetWindowSet sheets_;
    QtEventPump pump_;
    QtAnnouncementSocket announcements_;
    QtBoutConnection connection_;
    ScoreboardLink link_;
    SheetLoader loader_;
    // After the loader: gone first, so no read ends into a loader that is gone.
    QtWorkerThreads workers_;
    bool liveBoxWanted_ = false;
    bool quitting_ = false;
    // Last, so they go first: they watch the forms.
    std::vector<std::pair<const Form*, std::unique_ptr<FormView>>> views_;
};

}  // namespace vek
