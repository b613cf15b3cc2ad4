// Start-up and shut-down of the repeater, and the wiring of its parts.
#include "repeater/app/RepeaterMain.h"

#include <QEventLoop>
#include <QTimer>

#include "repeater/board/RepeaterLayout.h"
#include "repeater/board/artwork/RepeaterArtwork.h"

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
      assets_(RepeaterAssets()),
      files_(setup_.folders.DataRoot),
      layout_(RepeaterLayout1024x768(), FormServices{&scheduler_, &assets_}),
      restPeriod_(layout_, setup_.screen.width, setup_.screen.height,
                  FormServices{&scheduler_, &assets_}),
      board_(layout_, state_,
             RepeaterBoardServices{.sounds = sounds_,
                                   .lamps = lamps_,
                                   .pump = pump_,
                                   .loader = loader_,
                                   .files = files_,
                                   .dataRoot = setup_.folders.DataRoot,
                                   .restPeriod = restPeriod_,
                                   .assets = assets_}),
      link_(RepeaterLinkParts{.layout = layout_,
                              .names = names_,
                              .announcements = announcements_,
                              .connection = connection_,
                              .board = board_,
                              .pump = pump_,
                              .endProgram = [this] { setup_.endProcess(); }}),
      view_(std::make_unique<FormView>(layout_)),
      restView_(std::make_unique<FormView>(restPeriod_.Window())) {
    layout_.On("Quit", Event::MouseDown, [this](EventArgs& args) {
        if (args.button == kLeftButton) ShutDownRepeater();
    });
    layout_.On(Event::Close, [this] { ShutDownRepeater(); });
}

void RepeaterMain::ShowLayoutCentred() {
    const ScreenArea& work = setup_.workArea;
    layout_.Move(work.left + (work.width - layout_.Width()) / 2,
                 work.top + (work.height - layout_.Height()) / 2, layout_.Width(),
                 layout_.Height());
    layout_.Show();
}

void RepeaterMain::DarkenLampOutputs() {
    // The blocking flags keep their values: a lit blocking bar stays lit on the outputs.
    LampState& lamps = state_.Touch.Lamps;
    lamps.LeftValid = lamps.RightValid = false;
    lamps.LeftOffTarget = lamps.RightOffTarget = false;
    lamps.LeftSBC = lamps.RightSBC = false;
    lamps_.UpdateLampOutputs(lamps);
}

void RepeaterMain::InitRepeater() {
    ShowLayoutCentred();
    DarkenLampOutputs();
    board_.LoadLampPictures(setup_.folders.GraphicsFolder);
    board_.SetFrontView(true);

    names_ = StripNamesTable::Load(setup_.folders.StripNamesFile());
    Element strip = layout_.Element("cboStripNum");
    strip.Clear();
    for (const std::string& entry : StripList(names_)) strip.AddItem(entry);
    strip.SetListIndex(0);  // chooses strip 1: the link starts listening

    layout_.Element("lblLeftName").SetForeColour(kIdleNameColour);
    layout_.Element("lblRightName").SetForeColour(kIdleNameColour);
    if (strip.Text().empty()) strip.SetText("1");
}

void RepeaterMain::ShutDownRepeater() {
    if (shuttingDown_) return;
    shuttingDown_ = true;
    announcements_.Close();
    connection_.Close();
    DarkenLampOutputs();
    // Pending events still run meanwhile, so the lamp outputs can finish their writes.
    QEventLoop wait;
    QTimer::singleShot(kShutDownWaitMs, &wait, &QEventLoop::quit);
    wait.exec();
    setup_.endProcess();
}

}  // namespace vek
