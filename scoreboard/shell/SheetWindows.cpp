// The sheet windows in use.
#include "scoreboard/shell/SheetWindows.h"

#include <algorithm>

#include "base/Twips.h"
#include "scoreboard/shell/LiveBoxLayout.h"
#include "sheets/ScoreSheet.h"

namespace vek {

SheetWindows::SheetWindows(bool lowResolutionMode, const SheetLayoutSource& layouts,
                           FormServices services, const std::function<void(Form&)>& made)
    : names_(SheetWindowsFor(lowResolutionMode)) {
    for (SheetSlot slot : kSheetSlots) {
        const std::optional<FormDef> layout = layouts ? layouts(NameOf(slot)) : std::nullopt;
        if (!layout) continue;
        auto& window = windows_[Index(slot)];
        window = std::make_unique<Form>(*layout, services);
        window->Hide();
        if (made) made(*window);
    }
}

double SheetViewScale(const ScreenMeasures& screen, bool lowResolutionMode,
                      const SheetLayoutSource& layouts, int topPixels) {
    // A window frame's title bar and borders, which do not grow with the window.
    constexpr double kFramePixels = 40;
    constexpr double kLargest = 3;
    const SheetWindowNames names = SheetWindowsFor(lowResolutionMode);
    double width = 0;
    double height = 0;
    for (std::string_view name :
         {names.pool8, names.pool16, names.table8, names.table16, names.team}) {
        const std::optional<FormDef> layout = layouts ? layouts(name) : std::nullopt;
        if (!layout) continue;
        width = std::max(width, static_cast<double>(layout->width) / kTwipsPerPixel);
        height = std::max(height, static_cast<double>(layout->height) / kTwipsPerPixel);
    }
    if (width <= 0 || height <= 0) return 1;
    // The small windows' live box stands beside the sheet window.
    if (lowResolutionMode)
        width += static_cast<double>(LoRezLiveBoxLayout().width) / kTwipsPerPixel;
    const double across = (screen.WidthPixels() - kFramePixels) / width;
    const double down = (screen.HeightPixels() - topPixels - kFramePixels) / height;
    return std::clamp(std::min(across, down), 1.0, kLargest);
}

std::string_view SheetWindows::NameOf(SheetSlot slot) const {
    switch (slot) {
        case SheetSlot::Pool8:
            return names_.pool8;
        case SheetSlot::Pool16:
            return names_.pool16;
        case SheetSlot::Table8:
            return names_.table8;
        case SheetSlot::Table16:
            return names_.table16;
        case SheetSlot::Team:
            return names_.team;
    }
    return {};
}

void SheetWindows::Hide(SheetSlot slot) {
    if (Form* window = Window(slot)) window->Hide();
}

bool SheetWindows::OfKind(SheetSlot slot, int sheetKind) const {
    switch (slot) {
        case SheetSlot::Pool8:
        case SheetSlot::Pool16:
            return sheetKind == SheetKinds::Pool && slot == currentPool_;
        case SheetSlot::Table8:
        case SheetSlot::Table16:
            return sheetKind == SheetKinds::Table;
        case SheetSlot::Team:
            return sheetKind == SheetKinds::Team;
    }
    return false;
}

void SheetWindows::HideAll() {
    for (SheetSlot slot : kSheetSlots) Hide(slot);
}

void SheetWindows::HideKind(int sheetKind) {
    for (SheetSlot slot : kSheetSlots) {
        if (OfKind(slot, sheetKind)) Hide(slot);
    }
}

void SheetWindows::HideAllBut(int sheetKind) {
    for (SheetSlot slot : kSheetSlots) {
        if (!OfKind(slot, sheetKind)) Hide(slot);
    }
}

void SheetWindows::SetFrameVisible(SheetSlot slot, bool visible) {
    if (Form* window = Window(slot)) window->Element(LiveBoxElement::fraBox).SetVisible(visible);
}

void SheetWindows::SetLiveBoxFramesVisible(bool visible) {
    // Both pool windows: the strip may send a pool of the other size while the box is wanted.
    SetFrameVisible(SheetSlot::Pool8, visible);
    SetFrameVisible(SheetSlot::Pool16, visible);
    SetFrameVisible(SheetSlot::Table8, visible);
    SetFrameVisible(SheetSlot::Table16, visible);
    SetFrameVisible(SheetSlot::Team, visible);
}

}  // namespace vek
