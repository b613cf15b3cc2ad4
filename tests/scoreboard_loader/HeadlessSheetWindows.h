// The scoreboard's five sheet windows of one layout set (pool of 8 and 16, table of 8 and 16,
// team) with the program's own layouts, the live box, the table and team sheets and the
// loader, wired as the program wires them but with no display, thread or file: the loader's
// steps run on bytes handed over. Plain C++, so the fuzz targets and benchmarks use it too.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "form/Form.h"
#include "form/WorkerThreads.h"
#include "link/BoutState.h"
#include "link/ByteSource.h"
#include "scoreboard/loader/SheetLoader.h"
#include "scoreboard/pool/PoolLayouts.h"
#include "scoreboard/sheets/ScoreSheet.h"
#include "scoreboard/shell/LiveBox.h"
#include "scoreboard/shell/LiveBoxLayout.h"
#include "scoreboard/shell/SheetWindows.h"
#include "scoreboard/table/TableLayouts.h"
#include "scoreboard/table/TableSheet.h"
#include "scoreboard/team/TeamLayouts.h"
#include "scoreboard/team/TeamSheet.h"

namespace vek::test {

// The pool, table and team windows by name, as the program has them.
inline SheetLayoutSource AllSheetLayouts() {
    return [](std::string_view name) -> std::optional<FormDef> {
        FormDef pool = PoolWindowLayout(name);
        if (!pool.name.empty()) return pool;
        FormDef table = TableWindowLayout(name);
        if (!table.name.empty()) return table;
        if (IsTeamWindow(name)) return TeamWindowLayout(name);
        return std::nullopt;
    };
}

class HeadlessSheetWindows final : public SheetLoaderHost {
public:
    explicit HeadlessSheetWindows(bool lowResolution,
                                  const SheetLayoutSource& layouts = AllSheetLayouts())
        : windows(lowResolution, layouts, {}, nullptr),
          team(*windows.Window(SheetSlot::Team), sheet, [this]() -> Form& { return box.Window(); }),
          tables(*windows.Window(SheetSlot::Table8), *windows.Window(SheetSlot::Table16), sheet,
                 [this] { return box.Window().Element("fraBox").Caption(); }),
          loader(SheetLoaderParts{
              .sheet = sheet,
              .state = state,
              .windows = windows,
              .box = box,
              .loRezBoxWindow = loRez,
              .lowResolutionMode = lowResolution,
              .host = *this,
              .workers = workers_,
              .files = nullptr,
              .tables = &tables,
              .kinds = {.ShowTeam =
                            [this] {
                                team.FillTeamNames();
                                team.FillTeamSheet();
                            },
                        .RefreshTeam = [this](Form&) { team.RefreshTeamWindow(); }}}) {
        team.ResetTeamSheet();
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
    Form& Window(SheetSlot slot) { return *windows.Window(slot); }

    void ResetBox() override { ++resets; }
    void ShowControlWindow() override { ++controlShown; }
    bool LiveBoxWanted() const override { return true; }
    void SetCurrentStripText(std::string text) override { stripText = std::move(text); }
    void LetPendingEventsRun() override {}

    ScoreSheetState sheet;
    BoutState state;
    SheetWindows windows;
    Form loRez{RepeaterLoRezLayout()};
    LiveBox box{loRez, state, {}};
    TeamSheet team;
    TableSheet tables;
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
