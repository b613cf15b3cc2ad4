// The scoreboard's five sheet windows of one layout set with the program's layouts, the live
// box and the loader, wired as the program wires them but with no display, thread or file: the
// loader's steps run on bytes handed over, and every window can be refreshed as on its
// activation. Plain C++, so the fuzz targets and benchmarks use it too.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "base/ByteSource.h"
#include "base/WorkerThreads.h"
#include "form/Form.h"
#include "link/BoutState.h"
#include "scoreboard/app/ScoreboardSheetLayouts.h"
#include "scoreboard/loader/SheetLoader.h"
#include "scoreboard/loader/SheetWindowSet.h"
#include "scoreboard/shell/LiveBox.h"
#include "scoreboard/shell/LiveBoxLayout.h"
#include "scoreboard/shell/SheetWindows.h"
#include "sheets/ScoreSheet.h"

namespace vek::test {

class HeadlessSheetWindows final : public SheetLoaderHost {
public:
    explicit HeadlessSheetWindows(bool lowResolution,
                                  const SheetLayoutSource& layouts = ScoreboardSheetLayouts())
        : set(lowResolution, layouts, {}, {}, sheet, [this]() -> Form& { return box.Window(); }),
          loader(SheetLoaderParts{.sheet = sheet,
                                  .state = state,
                                  .windows = set.Windows(),
                                  .box = box,
                                  .loRezBoxWindow = loRez,
                                  .lowResolutionMode = lowResolution,
                                  .host = *this,
                                  .workers = workers_,
                                  .files = nullptr,
                                  .tables = set.Tables(),
                                  .kinds = set.KindFills()}) {
        loRez.Element("fraBox").SetCaption("Vek-TV Strip # 7");
    }

    // `LoadScoreSheet` on the bytes of a file that was opened.
    void Load(std::span<const std::uint8_t> bytes) {
        MemoryByteSource file(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        loader.LoadScoreSheet(file, true);
    }
    // The activation refresh of every sheet window that is shown.
    void RefreshShownWindows() {
        for (SheetSlot slot : {SheetSlot::Pool8, SheetSlot::Pool16, SheetSlot::Table8,
                               SheetSlot::Table16, SheetSlot::Team}) {
            if (Window(slot).Visible()) loader.RefreshSheetWindow(Window(slot));
        }
    }
    Form& Window(SheetSlot slot) { return *set.Windows().Window(slot); }

    void ResetBox() override { ++resets; }
    void ShowControlWindow() override { ++controlShown; }
    bool LiveBoxWanted() const override { return true; }
    void SetCurrentStripText(std::string text) override { stripText = std::move(text); }
    void LetPendingEventsRun() override {}

    ScoreSheetState sheet;
    BoutState state;
    Form loRez{LoRezLiveBoxLayout()};
    LiveBox box{loRez, state, {}};
    SheetWindowSet set;
    int resets = 0;
    int controlShown = 0;
    std::string stripText;

private:
    // Nothing is read through the loader's worker: the bytes are handed to `Load`.
    class NoWorkers final : public WorkerThreads {
    public:
        void Run(std::function<void()>, std::function<void()>) override {}
    };
    NoWorkers workers_;

public:
    SheetLoader loader;
};

}  // namespace vek::test
