// A score-sheet file loaded into headless sheet windows.
#include "scoreboard/loader/SheetPreview.h"

#include <utility>

#include "base/ByteSource.h"
#include "scoreboard/shell/LiveBoxLayout.h"
#include "scoreboard/shell/SheetWindowCommands.h"

namespace vek {

SheetPreview::SheetPreview(bool lowResolutionMode, const SheetLayoutSource& layouts)
    : lowResolution_(lowResolutionMode),
      liveBoxWindow_(LoRezLiveBoxLayout()),
      box_(liveBoxWindow_, state_, {}, nullptr, this),
      sheets_(lowResolutionMode, layouts, {}, {}, sheet_,
              [this]() -> Form& { return box_.Window(); }),
      loader_(SheetLoaderParts{
          .sheet = sheet_,
          .state = state_,
          .windows = sheets_.Windows(),
          .box = box_,
          .loRezBoxWindow = liveBoxWindow_,
          .lowResolutionMode = lowResolutionMode,
          .host = *this,
          .workers = workers_,
          .files = nullptr,
          .tables = sheets_.Tables(),
          .kinds = sheets_.KindFills(),
      }) {
    sheets_.Windows().SetCurrentPool(SheetSlot::Pool8);
    state_.Status.FormatPeriods = 1;
}

void SheetPreview::Load(std::vector<std::uint8_t> bytes) {
    box_.Window().Element(LiveBoxElement::fraBox).SetCaption(kNoStripCaption);
    box_.ResetLiveBox();
    sheets_.Windows().HideAll();
    if (lowResolution_) {
        liveBoxWindow_.Hide();
    } else {
        sheets_.Windows().SetLiveBoxFramesVisible(false);
    }
    MemoryByteSource file(std::move(bytes));
    loader_.LoadScoreSheet(file, true);
    loader_.ApplySheetHeader();
}

const Form* SheetPreview::ShownWindow() const {
    for (SheetSlot slot : {SheetSlot::Pool8, SheetSlot::Pool16, SheetSlot::Table8,
                           SheetSlot::Table16, SheetSlot::Team}) {
        const Form* window = sheets_.Windows().Window(slot);
        if (window && window->Visible()) return window;
    }
    return nullptr;
}

void SheetPreview::HideSheetWindow() {
    sheets_.Windows().HideKind(sheet_.SheetHeader.SheetKind);
}

}  // namespace vek
