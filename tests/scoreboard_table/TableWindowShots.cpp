// Pictures of the four table windows, for looking at them: each window drawn by the generic
// renderer after the sheet logic has seeded and filled it from a sample table, with the
// tableau, time, referee and format filled in and a live bout in the large windows.
//   vek-table-window-shots [FOLDER]   (default build/screenshots; run with an offscreen or X
//                                      display)
#include <QApplication>
#include <QDir>
#include <QImage>
#include <cstdio>
#include <string>

#include "artwork/RepeaterArtwork.h"
#include "form/Form.h"
#include "form/Picture.h"
#include "scoreboard/shell/LiveBoxLayout.h"
#include "scoreboard/table/TableLayouts.h"
#include "scoreboard/table/TableSheet.h"
#include "tests/support/WindowPicture.h"
#include "tools/sheetgen/SampleSheets.h"

namespace vek {
namespace {

constexpr const char* kCaption = "Vek-TV Strip #12";

void FillLabels(Form& window, std::string_view format) {
    window.Element("lblStartTime").SetCaption("14:20");
    window.Element("lblRefName").SetCaption("DUPONT Claire");
    window.Element("lblFormat").SetCaption(format);
    window.Element("fraBox").SetCaption(kCaption);
    for (const char* name : {"lblLeftName", "lblRightName"}) {
        window.Element(name).SetForeColour(LiveBoxColours::kIdleBoxName);
    }
    window.Element("lblScore_Left").SetCaption("4");
    window.Element("lblScore_Right").SetCaption("2");
    window.Element("lblMins").SetCaption("1");
    window.Element("lblSecs").SetCaption("42");
}

bool Save(Form& window, std::string_view name, const QString& folder) {
    return SaveWindowPicture(
        window, folder + "/table-" + QString::fromUtf8(name.data(), name.size()) + ".png");
}

// The two windows of one set, the table of `size` loaded into them the way the loader does.
bool Shoot(const PictureAssets& assets, std::string_view table8, std::string_view table16, int size,
           const QString& folder) {
    Form window8{TableWindowLayout(table8), {.assets = &assets}};
    Form window16{TableWindowLayout(table16), {.assets = &assets}};
    ScoreSheetState sheet = SampleTable(size);
    // One more match of the table of 8 fenced, so the semi-finals show a result; in the table
    // of 16 a fencer who defaulted.
    if (size == 8) RecordTableMatch(sheet, 5, 2, 0);
    if (size == 16) {
        for (TableMatch& match : sheet.TableOf16) {
            if (match.FirstTotal + match.SecondTotal == 0) continue;  // unfenced, or a bye
            (match.FirstWon != 0 ? match.SecondDefaulted : match.FirstDefaulted) = kFlagTrue;
            break;
        }
    }
    TableSheet tables(window8, window16, sheet, [] { return std::string(kCaption); });
    tables.SeedTables();
    tables.ShowMatchTexts();
    Form& window = tables.TableWindow();
    FillLabels(window, size == 8 ? "Best 2 of 3" : "3 Periods");
    // The match being fenced in the live box: upper row on the left.
    const TableMatch& current =
        size == 8 ? sheet.TableOf8[static_cast<std::size_t>(sheet.SheetHeader.NextMatch8)]
                  : sheet.TableOf16[static_cast<std::size_t>(sheet.SheetHeader.NextMatch16)];
    window.Element("lblLeftName")
        .SetCaption(sheet.FencerList.Entry(current.SecondFencer + 1).DisplayName);
    window.Element("lblRightName")
        .SetCaption(sheet.FencerList.Entry(current.FirstFencer + 1).DisplayName);
    tables.Activate(window);
    return Save(window, size == 8 ? table8 : table16, folder);
}

}  // namespace
}  // namespace vek

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const std::optional<QString> pictures = vek::PictureFolder(argc, argv);
    if (!pictures) return 1;
    const QString& folder = *pictures;
    vek::PictureAssets assets;
    vek::RegisterRepeaterArtwork(assets);
    using namespace vek::TableWindows;
    bool ok = true;
    ok &= vek::Shoot(assets, k8LoRez, k16LoRez, 8, folder);
    ok &= vek::Shoot(assets, k8LoRez, k16LoRez, 16, folder);
    ok &= vek::Shoot(assets, k8Large, k16Large, 8, folder);
    ok &= vek::Shoot(assets, k8Large, k16Large, 16, folder);
    return ok ? 0 : 1;
}
