// libFuzzer target: arbitrary bytes read as a score-sheet file by the loader, whose steps then
// fill the pool, table and team windows; every window shown is then refreshed as on its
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
#include "tests/scoreboard_loader/HeadlessSheetWindows.h"

namespace vek {
namespace {

// The ten layouts, made once: making them is a good part of an input's time.
const SheetLayoutSource& KeptLayouts() {
    static const SheetLayoutSource kKept = [] {
        std::map<std::string, FormDef, std::less<>> layouts;
        const SheetLayoutSource all = test::AllSheetLayouts();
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

}  // namespace
}  // namespace vek

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    vek::test::HeadlessSheetWindows windows((data[0] & 1) != 0, vek::KeptLayouts());
    const std::span<const std::uint8_t> file(data + 1, size - 1);
    windows.Load(file);
    windows.RefreshShownWindows();
    windows.Load(file);
    return 0;
}
