// The five sheet windows of the layout set chosen at start-up (pool of 8, pool of 16, table of
// 8, table of 16, team), which pool window is current, and what the program does to all of them
// at once: hide them, and show or hide the live box they carry.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "form/Form.h"
#include "form/FormDefinition.h"
#include "scoreboard/shell/DeskPlacement.h"
#include "scoreboard/shell/LowResolution.h"

namespace vek {

enum class SheetSlot : std::uint8_t { Pool8, Pool16, Table8, Table16, Team };
inline constexpr std::array<SheetSlot, 5> kSheetSlots{
    SheetSlot::Pool8, SheetSlot::Pool16, SheetSlot::Table8, SheetSlot::Table16, SheetSlot::Team};

// The layout of a sheet window by its name; nothing for a window this build does not have.
using SheetLayoutSource = std::function<std::optional<FormDef>(std::string_view name)>;

// The designs the desk's windows are placed from (`PlaceDeskWindows`): the screen, the control
// window, the five sheet windows of the set `layouts` gives and, for the low-resolution set,
// the live box window.
DeskDesign DeskDesignFor(const ScreenMeasures& screen, bool lowResolutionMode,
                         const SheetLayoutSource& layouts);

// The slot of the set's window named `name`; none for another window.
std::optional<SheetSlot> SheetSlotNamed(bool lowResolutionMode, std::string_view name);

class SheetWindows {
public:
    // Every window of the set whose layout `layouts` gives is made at once, hidden, and handed
    // to `made` (which wires its commands and its view).
    SheetWindows(bool lowResolutionMode, const SheetLayoutSource& layouts, FormServices services,
                 const std::function<void(Form&)>& made);

    std::string_view NameOf(SheetSlot slot) const;
    // Null for a window without a layout.
    Form* Window(SheetSlot slot) const { return windows_[Index(slot)].get(); }

    // The pool window in use: the pool of 8 until a sheet of more fencers is loaded.
    SheetSlot CurrentPool() const { return currentPool_; }
    void SetCurrentPool(SheetSlot pool) { currentPool_ = pool; }

    // All five windows.
    void HideAll();
    // The window of a sheet kind: 1 the current pool window, 2 both table windows, 3 the team
    // window; any other kind hides nothing.
    void HideKind(int sheetKind);
    // Every window but those of a sheet kind (as for `HideKind`): the windows of other sheets
    // are not left on the screen behind the one in use.
    void HideAllBut(int sheetKind);
    // `fraBox` shown or hidden in all five windows (the large-screen set carries the live box
    // there).
    void SetLiveBoxFramesVisible(bool visible);

private:
    static std::size_t Index(SheetSlot slot) { return static_cast<std::size_t>(slot); }
    bool OfKind(SheetSlot slot, int sheetKind) const;
    void Hide(SheetSlot slot);
    void SetFrameVisible(SheetSlot slot, bool visible);

    SheetWindowNames names_;
    std::array<std::unique_ptr<Form>, kSheetSlots.size()> windows_;
    SheetSlot currentPool_ = SheetSlot::Pool8;
};

}  // namespace vek
