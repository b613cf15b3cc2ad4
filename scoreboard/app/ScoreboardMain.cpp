// Start-up, quit and the wiring of the scoreboard's parts.
#include "scoreboard/app/ScoreboardMain.h"

#include "artwork/RepeaterArtwork.h"
#include "base/Twips.h"
#include "boutview/BoutElements.h"
#include "scoreboard/pool/PoolLayouts.h"
#include "scoreboard/shell/LiveBoxLayout.h"
#include "scoreboard/shell/QuitKey.h"

namespace vek {
namespace {

// The title of a toast given none.
constexpr const char* kApplicationTitle = "VekScoreboard";

PictureAssets ScoreboardAssets() {
    PictureAssets assets;
    // The live box's lamps are the repeater's built-in lamp pictures.
    RegisterRepeaterArtwork(assets);
    return assets;
}

ScreenMeasures MeasureScreen(const WorkArea& workArea) {
    const QRect screen = workArea.ScreenPixels();
    return {.widthTwips = screen.width() * kTwipsPerPixel,
            .heightTwips = screen.height() * kTwipsPerPixel,
            .twipsPerPixelX = kTwipsPerPixel,
            .twipsPerPixelY = kTwipsPerPixel};
}

// The screen in the twips of windows drawn `scale` times larger.
ScreenMeasures ScreenInViewTwips(const ScreenMeasures& screen, double scale) {
    ScreenMeasures view = screen;
    view.widthTwips = static_cast<int>(screen.widthTwips / scale);
    view.heightTwips = static_cast<int>(screen.heightTwips / scale);
    return view;
}

// A window moved to `place`, in the twips of its own scale.
void MoveTo(Form& window, const WindowPlace& place) {
    window.Move(PixelsToTwips(place.left, place.scale), PixelsToTwips(place.top, place.scale),
                window.Width(), window.Height());
}

}  // namespace

ScoreboardMain::ScoreboardMain(ScoreboardMainSetup setup)
    : setup_(std::move(setup)),
      platform_(setup_.platform),
      assets_(ScoreboardAssets()),
      screen_(MeasureScreen(platform_.workArea)),
      lowResolution_(LowResolutionMode(screen_, platform_.keys.ShiftHeld())),
      placement_(PlaceDeskWindows(DeskDesignFor(screen_, lowResolution_, setup_.sheetLayouts))),
      viewScreen_(ScreenInViewTwips(screen_, placement_.control.scale)),
      control_(*this, FormServices{&scheduler_, &assets_}),
      toast_(kApplicationTitle, viewScreen_.widthTwips, viewScreen_.heightTwips,
             FormServices{&scheduler_, &assets_}),
      background_(viewScreen_, FormServices{&scheduler_, &assets_}),
      liveBoxWindow_(LoRezLiveBoxLayout(), FormServices{&scheduler_, &assets_}),
      box_(liveBoxWindow_, state_, StockLiveBoxPictures(assets_), this, this),
      rest_(box_, lowResolution_, FormServices{&scheduler_, &assets_}),
      sheets_(
          lowResolution_, setup_.sheetLayouts, FormServices{&scheduler_, &assets_},
          [this](Form& window) { SheetWindowMade(window); }, sheet_,
          [this]() -> Form& { return box_.Window(); }),
      link_(ScoreboardLinkParts{
          .control = control_,
          .toast = toast_,
          .names = names_,
          .host = *this,
          .strip = StripClientParts{.announcements = announcements_,
                                    .connection = connection_,
                                    .pump = pump_,
                                    .appliers = &dispatcher_,
                                    .ports = setup_.stripPorts,
                                    .log = setup_.linkLog,
                                    .recorder = setup_.recorder,
                                    .nowMs = [this] { return scheduler_.NowMs(); }}}),
      loader_(SheetLoaderParts{
          .sheet = sheet_,
          .state = state_,
          .windows = sheets_.Windows(),
          .box = box_,
          .loRezBoxWindow = liveBoxWindow_,
          .lowResolutionMode = lowResolution_,
          .host = *this,
          .workers = workers_,
          .files = std::make_shared<DiskFileLookup>(setup_.folders.DataRoot),
          .tables = sheets_.Tables(),
          .kinds = sheets_.KindFills(),
      }) {
    dispatcher_.AddListener(boxListener_);
    dispatcher_.AddListener(rest_);
    dispatcher_.AddListener(loader_);

    // The low-resolution live box window: its closing ends the program, x quits, and the rest
    // window over it comes to the front with it.
    liveBoxWindow_.On(Event::Close, [this] { Quit(); });
    InstallQuitKey(liveBoxWindow_, [this] { Quit(); });
    rest_.BringToFrontOnActivationOf(liveBoxWindow_);
    // At the right of the screen, beside the sheet windows or above them.
    MoveTo(liveBoxWindow_, placement_.liveBox);

    if (setup_.views) {
        const double desk = placement_.control.scale;
        MakeView(background_.Window(), desk);
        MakeView(control_.Window(), desk);
        MakeView(liveBoxWindow_, placement_.liveBox.scale);
        PaceToScreen(liveBoxWindow_);
        MakeView(rest_.Window(), placement_.BoxScale());
        MakeView(toast_.Window(), desk);
        ShowSheetWindowsOnScreen();
    }
}

ScoreboardMain::~ScoreboardMain() {
    // The views go before the forms they watch.
    views_.clear();
}

void ScoreboardMain::MakeView(Form& form, double scale) {
    views_.emplace_back(&form, std::make_unique<FormView>(form, scale));
}

FormView* ScoreboardMain::ViewOf(const Form& form) const {
    for (const auto& [viewed, view] : views_) {
        if (viewed == &form) return view.get();
    }
    return nullptr;
}

void ScoreboardMain::SheetWindowMade(Form& window) {
    InstallSheetWindowCommands(window, *this);
    InstallPoolViewport(window);
    // Below the control window, at the left of the screen.
    MoveTo(window, SheetPlace(window));
}

WindowPlace ScoreboardMain::SheetPlace(const Form& window) const {
    const std::optional<SheetSlot> slot = SheetSlotNamed(lowResolution_, window.Name());
    return slot ? placement_.sheets[static_cast<std::size_t>(*slot)] : WindowPlace{};
}

void ScoreboardMain::ShowTeamRound(std::int16_t round) {
    if (TeamSheet* team = sheets_.Team()) team->ShowTeamRound(round);
}

void ScoreboardMain::ShowTeamScores(std::string_view left, std::string_view right) {
    if (TeamSheet* team = sheets_.Team()) team->ShowTeamScores(left, right);
}

void ScoreboardMain::ShowSheetWindowsOnScreen() {
    for (SheetSlot slot : {SheetSlot::Pool8, SheetSlot::Pool16, SheetSlot::Table8,
                           SheetSlot::Table16, SheetSlot::Team}) {
        if (Form* window = sheets_.Windows().Window(slot)) {
            MakeView(*window, SheetPlace(*window).scale);
            PaceToScreen(*window);
        }
    }
}

// A window showing the live bout (the box of its own, or inside a sheet window on a large
// screen) repaints once per frame of the screen at most, the touch lamps at once: a clock
// sent faster than the screen shows it costs no more than one repaint a frame.
void ScoreboardMain::PaceToScreen(const Form& window) {
    ViewOf(window)->PaceRepaintsToScreen(
        {BoutElement::kTouchLamps.begin(), BoutElement::kTouchLamps.end()});
}

void ScoreboardMain::Start() {
    InitScoreboard();
    control_.Show();
    box_.ResetLiveBox();
}

void ScoreboardMain::InitScoreboard() {
    sheets_.Windows().SetCurrentPool(SheetSlot::Pool8);
    names_ = StripNamesTable::Load(setup_.folders.StripNamesFile());
    control_.FillStripList(names_);
    state_.DisplaySwapped = false;
    state_.Status.FormatPeriods = 1;
    platform_.taskbar.ShowTaskbar(true);
}

void ScoreboardMain::Quit() {
    if (quitting_) return;
    quitting_ = true;
    platform_.taskbar.ShowTaskbar(true);
    link_.CloseLink();
    setup_.endProcess();
}

void ScoreboardMain::SelectStrip(const std::string& text) {
    // An entry of the list is chosen as the operator would pick it; another text is typed.
    Element strips = control_.Window().Element("cboStripNum");
    const int entry = strips.FindItem(text);
    if (entry >= 0) {
        strips.SetListIndex(entry);
    } else {
        strips.SetText(text);
    }
}

void ScoreboardMain::OpenSavedFile(const std::string& path) {
    SetLiveBoxCaption(kNoStripCaption);
    box_.ResetLiveBox();
    link_.RunConnectionCloseHandler();
    link_.RunAnnouncementCloseHandler();
    sheets_.Windows().HideAll();
    LoadChosenFile(path);
}

// --- The control window's commands ------------------------------------------------------------

void ScoreboardMain::Connect() {
    link_.PressConnect();
}

void ScoreboardMain::Disconnect() {
    link_.ChooseStrip();
}

void ScoreboardMain::LoadSavedFile() {
    SetLiveBoxCaption(kNoStripCaption);
    box_.ResetLiveBox();
    link_.RunConnectionCloseHandler();
    link_.RunAnnouncementCloseHandler();
    sheets_.Windows().HideAll();
    const std::optional<std::string> chosen =
        platform_.files.ChooseFileToOpen(setup_.folders.DataRoot, kLoadListFilter);
    if (!chosen) {
        // Nothing to load: the operator gets the control window back to choose again.
        control_.ShowAgain();
        return;
    }
    LoadChosenFile(*chosen);
}

void ScoreboardMain::LoadChosenFile(const std::string& path) {
    HideLiveBox();
    liveBoxWanted_ = false;
    loader_.LoadSavedFile(path, [this] { control_.Window().BringToFront(); });
}

void ScoreboardMain::ShowBackground(bool show) {
    background_.Apply(show);
}

// --- The sheet windows' commands --------------------------------------------------------------

void ScoreboardMain::CloseLink() {
    loader_.Supersede();
    link_.CloseLink();
}

void ScoreboardMain::ResetLiveBox() {
    SetLiveBoxCaption(kNoStripCaption);
    box_.ResetLiveBox();
    sheets_.Windows().HideAll();
}

WindowState ScoreboardMain::ControlWindowState() const {
    return control_.Window().WindowState();
}

void ScoreboardMain::ShowControlWindow() {
    control_.ShowAgain();
}

void ScoreboardMain::MinimiseControlWindow() {
    control_.Window().SetWindowState(WindowState::Minimised);
}

void ScoreboardMain::BringRestWindowToFront() {
    rest_.BringToFrontIfVisible();
}

void ScoreboardMain::RefreshSheetWindow(Form& window) {
    loader_.RefreshSheetWindow(window);
}

void ScoreboardMain::MakeAnew(Form& window) {
    sheets_.MakeAnew(window);
}

// --- The link's -------------------------------------------------------------------------------

void ScoreboardMain::SetLiveBoxCaption(std::string_view caption) {
    box_.Window().Element(LiveBoxElement::fraBox).SetCaption(caption);
}

void ScoreboardMain::HideSheetWindows() {
    // A sheet still being read for the strip is not shown after it.
    loader_.Supersede();
    sheets_.Windows().HideAll();
}

void ScoreboardMain::SetCurrentStripText(std::string text) {
    link_.SetCurrentStripText(std::move(text));
}

void ScoreboardMain::StartLiveMode() {
    ShowLiveBox();
}

void ScoreboardMain::ShowLiveBox() {
    liveBoxWanted_ = true;
    if (lowResolution_) {
        box_.Window().Show();
    } else {
        sheets_.Windows().SetLiveBoxFramesVisible(true);
    }
}

void ScoreboardMain::HideLiveBox() {
    if (lowResolution_) {
        box_.Window().Hide();
    } else {
        sheets_.Windows().SetLiveBoxFramesVisible(false);
    }
}

// --- The live box reset's ---------------------------------------------------------------------

void ScoreboardMain::HideSheetWindow() {
    sheets_.Windows().HideKind(sheet_.SheetHeader.SheetKind);
}

void ScoreboardMain::HideRestPeriodWindow() {
    rest_.Hide();
}

}  // namespace vek
