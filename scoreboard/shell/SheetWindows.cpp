// The sheet windows in use.
#include "scoreboard/shell/SheetWindows.h"

#include "scoreboard/shell/ControlWindow.h"
#include "scoreboard/shell/LiveBoxLayout.h"
#include "sheets/ScoreSheet.h"

namespace vek {
namespace {

std::string_view NameIn(const SheetWindowNames& names, SheetSlot slot) {
    switch (slot) {
        case SheetSlot::Pool8:
            return names.pool8;
        case SheetSlot::Pool16:
            return names.pool16;
        case SheetSlot::Table8:
            return names.table8;
        case SheetSlot::Table16:
            return names.table16;
        case SheetSlot::Team:
            return names.team;
    }
    return {};
}

}  // namespace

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

DeskDesign DeskDesignFor(const ScreenMeasures& screen, bool lowResolutionMode,
                         const SheetLayoutSource& layouts) {
    const auto size = [](const FormDef& layout) {
        return DesignSize{.width = layout.width, .height = layout.height};
    };
    DeskDesign design{.screenWidth = screen.WidthPixels(),
                      .screenHeight = screen.HeightPixels(),
                      .control = size(ControlWindowLayout()),
                      .sheets = {},
                      .liveBox = std::nullopt};
    const SheetWindowNames names = SheetWindowsFor(lowResolutionMode);
    for (SheetSlot slot : kSheetSlots) {
        const std::optional<FormDef> layout = layouts ? layouts(NameIn(names, slot)) : std::nullopt;
        if (layout) design.sheets[static_cast<std::size_t>(slot)] = size(*layout);
    }
    if (lowResolutionMode) design.liveBox = size(LoRezLiveBoxLayout());
    return design;
}

std::optional<SheetSlot> SheetSlotNamed(bool lowResolutionMode, std::string_view name) {
    const SheetWindowNames names = SheetWindowsFor(lowResolutionMode);
    for (SheetSlot slot : kSheetSlots) {
        if (NameIn(names, slot) == name) return slot;
    }
    return std::nullopt;
}

std::string_view SheetWindows::NameOf(SheetSlot slot) const {
    return NameIn(names_, slot);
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
