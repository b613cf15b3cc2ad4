// Start-up and shut-down of the repeater, and the wiring of its parts.
#include "repeater/app/RepeaterMain.h"

#include <QEventLoop>
#include <QTimer>

#include "artwork/RepeaterArtwork.h"
#include "base/Twips.h"
#include "boutview/BoutElements.h"
#include "repeater/board/BackView.h"

namespace vek {
namespace {

constexpr Colour kIdleNameColour = 0xA0A0A0;
constexpr int kShutDownWaitMs = 250;

PictureAssets RepeaterAssets() {
    PictureAssets assets;
    RegisterRepeaterArtwork(assets);
    return assets;
}

}  // namespace

RepeaterMain::RepeaterMain(RepeaterMainSetup setup)
    : setup_(std::move(setup)),
      platform_(setup_.platform),
      assets_(RepeaterAssets()),
      pictures_(state_, workers_, std::make_shared<DiskFileLookup>(setup_.folders.DataRoot),
                std::make_shared<QtPictureLoader>()),
      backdrop_(FormServices{&scheduler_, &assets_}),
      backdropView_(std::make_unique<FormView>(backdrop_.Window())),
      sound_(platform_.audio),
      choice_(EnterProgram()),
      layout_(*LayoutFormByName(choice_.layout->name), FormServices{&scheduler_, &assets_}),
      restPeriod_(layout_, platform_.workArea.ScreenPixels().width() * kTwipsPerPixel,
                  platform_.workArea.ScreenPixels().height() * kTwipsPerPixel,
                  FormServices{&scheduler_, &assets_}),
      sounds_(sound_, scheduler_, setup_.folders.SoundsFolder),
      usb_(platform_.ftdi),
      serial_(platform_.serialPorts, scheduler_),
      lamps_(state_, platform_.parallel, usb_, serial_),
      board_(layout_, state_,
             RepeaterBoardServices{.sounds = sounds_,
                                   .lamps = lamps_,
                                   .pump = pump_,
                                   .loader = loader_,
                                   .pictures = pictures_,
                                   .restPeriod = restPeriod_,
                                   .assets = assets_}),
      link_(RepeaterLinkParts{
          .layout = layout_,
          .names = names_,
          .board = board_,
          .endProgram =
              [this] {
                  ended_ = true;
                  setup_.endProcess();
              },
          .strip = StripClientParts{.announcements = announcements_,
                                    .connection = connection_,
                                    .pump = pump_,
                                    .ports = setup_.stripPorts,
                                    .log = setup_.linkLog,
                                    .recorder = setup_.recorder,
                                    .nowMs = [this] { return scheduler_.NowMs(); }}}),
      backdropControl_(backdrop_, platform_.taskbar, layout_),
      setupWindow_(SetupWindowParts{
          .boardLayout = layout_,
          .board = board_,
          .state = state_,
          .sounds = sounds_,
          .lamps = lamps_,
          .backdrop = backdropControl_,
          .graphicsFolder = setup_.folders.GraphicsFolder,
          .soundsFolder = setup_.folders.SoundsFolder,
          .services = FormServices{&scheduler_, &assets_},
          .screenWidth = platform_.workArea.ScreenPixels().width(),
          .screenHeight = platform_.workArea.ScreenPixels().height(),
      }),
      view_(std::make_unique<FormView>(layout_, choice_.placement.scale)),
      // Windows of the board: the window manager keeps them above it, also full screen.
      restView_(std::make_unique<FormView>(restPeriod_.Window(), 1.0, view_.get())),
      setupView_(std::make_unique<FormView>(setupWindow_.Window(), 1.0, view_.get())) {
    // The board repaints once per frame of the screen at most, the touch lamps at once: a
    // clock sent faster than the screen shows it costs no more than one repaint a frame.
    view_->PaceRepaintsToScreen({BoutElement::kTouchLamps.begin(), BoutElement::kTouchLamps.end()});
    ShowLayoutCentred();
    // A layout chosen by hand runs as an ordinary window on the desktop.
    if (choice_.manualLayout) backdrop_.Hide();
    WireLayoutEvents();
}

LayoutDecision RepeaterMain::EnterProgram() {
    platform_.screenSaver.SetScreenSaverActive(false);
    const TwipsRect work = platform_.workArea.GetWorkArea();
    backdrop_.Cover(work);
    backdrop_.ShowSplash(work);
    // The setup window's load: the splash gets painted, and the sound device opens. Without
    // one the repeater runs silent rather than not at all.
    pump_.LetPendingEventsRun();
    sound_.SoundInit();
    const QRect screen = platform_.workArea.ScreenPixels();
    return ChooseCurrentLayout({screen.width(), screen.height()}, work, platform_.keys.ShiftHeld(),
                               platform_.manualPicker, FormServices{&scheduler_, &assets_});
}

void RepeaterMain::ShowLayoutCentred() {
    const BoardPlacement& place = choice_.placement;
    layout_.Move(place.left, place.top, layout_.Width(), layout_.Height());
    layout_.Show();
}

void RepeaterMain::WireLayoutEvents() {
    layout_.On(Event::Activate, [this] { layout_.Show(); });
    layout_.On(Event::Resize, [this] {
        resizeRule_.OnResize(startingUp_, choice_.manualLayout, layout_.WindowState(),
                             setupWindow_.Window().Element("chkBlack"));
    });
    layout_.On("Quit", Event::MouseDown, [this](EventArgs& args) {
        if (args.button == kLeftButton) ShutDownRepeater();
    });
    layout_.On(Event::Close, [this] { ShutDownRepeater(); });
    layout_.On("cmdSound_Config", Event::Click, [this] { setupWindow_.Show(); });
    layout_.On("cmdView", Event::Click,
               [this] { ToggleView(board_, state_.Touch.Lamps, &setupWindow_.Window()); });
    layout_.On("sldSound_Volume", Event::Change,
               [this] { sounds_.SetAllVolumes(layout_.Element("sldSound_Volume").Value()); });
}

void RepeaterMain::DarkenLampOutputs() {
    // The blocking flags keep their values: a lit blocking bar stays lit on the outputs.
    LampState& lamps = state_.Touch.Lamps;
    lamps.LeftValid = lamps.RightValid = false;
    lamps.LeftOffTarget = lamps.RightOffTarget = false;
    lamps.LeftSBC = lamps.RightSBC = false;
    lamps_.UpdateLampOutputs(lamps);
}

void RepeaterMain::FillStripLists() {
    names_ = StripNamesTable::Load(setup_.folders.StripNamesFile());
    const std::vector<std::string> strips = StripList(names_);
    Element strip = layout_.Element("cboStripNum");
    strip.Clear();
    for (const std::string& entry : strips) strip.AddItem(entry);
    setupWindow_.FillStripList(strips);
    strip.SetListIndex(0);  // chooses strip 1: the link starts listening
}

void RepeaterMain::ShowBackdropAsChosen() {
    backdrop_.Show();
    if (setupWindow_.Window().Element("chkBlack").Value() != 0) {
        backdropControl_.ShowBackdrop();
    } else {
        backdropControl_.HideBackdrop();
    }
}

void RepeaterMain::Start() {
    InitRepeater();
    if (ended_) return;
    // Last, so that loading pictures and sounds does not hold up the rest of the desktop.
    platform_.priority.RaiseProcessPriority();
}

void RepeaterMain::InitRepeater() {
    startingUp_ = true;
    platform_.speakers.UnmuteSpeakers();
    DarkenLampOutputs();
    board_.LoadLampPictures(setup_.folders.GraphicsFolder);
    board_.SetFrontView(true);
    board_.ResetBoard();
    FillStripLists();
    layout_.Element(BoutElement::lblLeftName).SetForeColour(kIdleNameColour);
    layout_.Element(BoutElement::lblRightName).SetForeColour(kIdleNameColour);
    // The saved strip, view, backdrop, lamp pictures and port, as the operator would set them.
    setupWindow_.ApplySettingsAtStartUp();
    // A saved strip above 1023 has ended the program: nothing more may start.
    if (ended_) return;
    Element strip = layout_.Element("cboStripNum");
    if (strip.Text().empty()) strip.SetText("1");
    sounds_.PlayEventSound(0);
    ShowBackdropAsChosen();
    backdrop_.HideSplash();
    if (choice_.manualLayout) setupWindow_.Window().Element("chkBlack").SetValue(0);
    lamps_.Rescan();
    startingUp_ = false;
}

void RepeaterMain::ShutDownRepeater() {
    if (shuttingDown_ || ended_) return;
    shuttingDown_ = true;
    announcements_.Close();
    connection_.Close();
    DarkenLampOutputs();
    // Pending events still run meanwhile; the lamp outputs' worker writes the dark state.
    QEventLoop wait;
    QTimer::singleShot(kShutDownWaitMs, &wait, &QEventLoop::quit);
    wait.exec();
    platform_.screenSaver.SetScreenSaverActive(true);
    platform_.taskbar.ShowTaskbar(true);
    // Waits a bounded time for the dark state and the closing; a box that stopped taking data
    // gets them once it lets go, before the worker ends with the process.
    lamps_.CloseLampBoxes();
    setup_.endProcess();
}

}  // namespace vek
