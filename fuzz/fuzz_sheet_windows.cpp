// libFuzzer target: arbitrary bytes read as a score-sheet file by the loader, whose steps then
// fill the pool, table and team windows and must show the window of the kind and size read
// (none for a file without a sheet); every window shown is then refreshed as on its
// activation, and the same file is loaded once more over what the first load left. The first
// byte picks the window set (odd: the low-resolution set, even: the large-screen set); the rest
// is the file. The windows are made afresh for every input, so that a crash reproduces from
// its input alone.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "scoreboard/shell/LowResolution.h"
#include "tests/support/HeadlessSheetWindows.h"

namespace vek {
namespace {

// The ten layouts, made once: making them is a good part of an input's time.
const SheetLayoutSource& KeptLayouts() {
    static const SheetLayoutSource kKept = [] {
        std::map<std::string, FormDef, std::less<>> layouts;
        const SheetLayoutSource all = ScoreboardSheetLayouts();
        for (const bool lowResolution : {true, false}) {
            const SheetWindowNames names = SheetWindowsFor(lowResolution);
            for (std::string_view name :
                 {names.pool8, names.pool16, names.table8, names.table16, names.team}) {
                if (std::optional<FormDef> layout = all(name)) {
                    layouts.emplace(std::string(name), std::move(*layout));
                }
            }
        }
        return [layouts = std::move(layouts)](std::string_view name) -> std::optional<FormDef> {
            const auto found = layouts.find(name);
            if (found == layouts.end()) return std::nullopt;
            return found->second;
        };
    }();
    return kKept;
}

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

// The window of the kind and size read is shown, or none when the file holds no sheet.
void CheckShown(test::HeadlessSheetWindows& windows) {
    const SheetHeader& h = windows.sheet.SheetHeader;
    int shown = 0;
    for (SheetSlot slot : {SheetSlot::Pool8, SheetSlot::Pool16, SheetSlot::Table8,
                           SheetSlot::Table16, SheetSlot::Team}) {
        shown += windows.Window(slot).Visible() ? 1 : 0;
    }
    if (h.FencerCount == 0 || h.SheetKind == SheetKinds::None) {
        Check(shown == 0 && windows.resets == 1);
    } else if (h.SheetKind == SheetKinds::Pool) {
        Check(windows.Window(h.FencerCount < 9 ? SheetSlot::Pool8 : SheetSlot::Pool16).Visible());
    } else if (h.SheetKind == SheetKinds::Table) {
        Check(h.TableSize == 8 || h.TableSize == 16);
        Check(windows.Window(h.TableSize == 8 ? SheetSlot::Table8 : SheetSlot::Table16).Visible());
    } else if (h.SheetKind == SheetKinds::Team) {
        Check(windows.Window(SheetSlot::Team).Visible());
    } else {
        Check(shown == 0);
    }
}

}  // namespace
}  // namespace vek

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    vek::test::HeadlessSheetWindows windows((data[0] & 1) != 0, vek::KeptLayouts());
    const std::span<const std::uint8_t> file(data + 1, size - 1);
    windows.Load(file);
    vek::CheckShown(windows);
    windows.RefreshShownWindows();
    windows.Load(file);
    return 0;
}
