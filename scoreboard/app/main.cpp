// VekScoreboard: the tournament desk's display of one strip's live bout and score sheet.
#include <QApplication>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/DataFolders.h"
#include "link/LinkRecords.h"
#include "platform/FileDialog.h"
#include "platform/KeyState.h"
#include "platform/LongRunMemory.h"
#include "platform/Taskbar.h"
#include "platform/WorkArea.h"
#include "scoreboard/app/ScoreboardMain.h"
#include "scoreboard/app/ScoreboardOptions.h"
#include "scoreboard/app/ScoreboardSheetLayouts.h"
#include "scoreboard/loader/SheetPreview.h"
#include "scoreboard/loader/ShownSheetJson.h"
#include "sheets/SheetReader.h"

namespace {

// The sheet window the desk shows for a saved file, as JSON on the output.
int PrintShownSheet(const std::string& file, bool lowResolution) {
    std::optional<std::vector<std::uint8_t>> bytes = vek::ReadScoreSheetBytes(file);
    if (!bytes) {
        std::fprintf(stderr, "VekScoreboard: cannot read %s\n", file.c_str());
        return 1;
    }
    vek::SheetPreview preview(lowResolution, vek::ScoreboardSheetLayouts());
    preview.Load(std::move(*bytes));
    std::fputs((vek::ShownSheetJson(preview.ShownWindow()) + "\n").c_str(), stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    vek::KeepLargeBlocksMapped();
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto parsed = vek::ParseScoreboardOptions(args);
    if (const auto* error = std::get_if<vek::ScoreboardOptionsError>(&parsed)) {
        std::fprintf(stderr, "VekScoreboard: %s\n%s", error->Message.c_str(),
                     vek::ScoreboardUsage().c_str());
        return 2;
    }
    const vek::ScoreboardOptions& options = std::get<vek::ScoreboardOptions>(parsed);
    if (options.Help) {
        std::fputs(vek::ScoreboardUsage().c_str(), stdout);
        return 0;
    }
    if (options.Version) {
        std::fputs(vek::ScoreboardVersion().c_str(), stdout);
        return 0;
    }
    // Answered before the QApplication: it needs no display.
    if (options.ShownSheet) return PrintShownSheet(*options.ShownSheet, options.LowResolution);

    vek::LinkRecords records("VekScoreboard", options.LinkLog, options.Record);
    if (!records.Opened()) return 2;

    // The heaps' free pages go back to the system now and then, all day.
    const vek::FreeMemoryReturner freeMemory;
    QApplication app(argc, argv);
    vek::DesktopTaskbar taskbar;
    vek::QtWorkArea workArea;
    vek::QtKeyState keys;
    vek::QtFileDialog files;

    const vek::PreparedDataFolders data =
        vek::PrepareDataFolders(vek::RunningProgramDataHome("vek-scoreboard"));
    if (!data.Error.empty()) std::fprintf(stderr, "VekScoreboard: %s\n", data.Error.c_str());
    vek::ScoreboardMain scoreboard(vek::ScoreboardMainSetup{
        .folders = data.Folders,
        .platform = {.taskbar = taskbar, .workArea = workArea, .keys = keys, .files = files},
        .endProcess = [] { QCoreApplication::exit(0); },
        .sheetLayouts = vek::ScoreboardSheetLayouts(),
        .linkLog = records.Log(),
        .recorder = records.Recorder(),
    });
    scoreboard.Start();
    if (options.Strip) scoreboard.SelectStrip(*options.Strip);
    if (options.Open) {
        scoreboard.OpenSavedFile(*options.Open);
    } else if (options.Connect) {
        scoreboard.PressConnect();
    }
    return app.exec();
}
