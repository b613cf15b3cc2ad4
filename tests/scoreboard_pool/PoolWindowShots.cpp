// Pictures of the four pool windows, for looking at them: each window drawn by the generic
// renderer with a sample pool filled in as the program fills a loaded pool (names, scores,
// results, bouts to go, a blanked line, the highlighted bout) and a live bout in the large
// windows.
//   vek-pool-window-shots [FOLDER]   (default build/screenshots; run with an offscreen or X
//                                     display)
#include <QApplication>
#include <QDir>
#include <QImage>
#include <cstdio>
#include <string>

#include "artwork/RepeaterArtwork.h"
#include "form/Form.h"
#include "form/Picture.h"
#include "scoreboard/pool/PoolLayouts.h"
#include "scoreboard/pool/PoolSheet.h"
#include "scoreboard/shell/LiveBoxLayout.h"
#include "tests/support/WindowPicture.h"
#include "tools/sheetgen/SampleSheets.h"

namespace vek {
namespace {

// The sample shown the way the program shows a loaded pool, with one withdrawn fencer.
void FillSample(Form& window, int poolSize) {
    ScoreSheetState sheet = SamplePool(poolSize);
    sheet.FencerList.Entry(sheet.SheetHeader.PoolSize).Absent = kFlagTrue;
    // Nothing fills these for a pool; they are filled here to see where they go.
    window.Element("lblRefName").SetCaption("DUPONT Claire");
    window.Element("lblStartTime").SetCaption("10:30");
    window.Element("lblPoolTab").SetCaption("3");
    PoolSheet pool(window, sheet, [] { return std::string("Vek-TV Strip #12"); });
    pool.ClearPoolSheet();
    pool.FillPoolSheet();
    pool.UpdatePoolSheet();
    // The live bout in the large windows.
    window.Element("fraBox").SetCaption("Vek-TV Strip # 12");
    const Element now = window.Element("NowLt");
    window.Element("lblLeftName").SetCaption(now.Text());
    window.Element("lblRightName").SetCaption(window.Element("NowRt").Text());
    for (const char* name : {"lblLeftName", "lblRightName"}) {
        window.Element(name).SetForeColour(LiveBoxColours::kIdleBoxName);
    }
    window.Element("lblScore_Left").SetCaption("3");
    window.Element("lblScore_Right").SetCaption("2");
    window.Element("lblMins").SetCaption("1");
    window.Element("lblSecs").SetCaption("42");
}

bool Shoot(const PictureAssets& assets, std::string_view name, int poolSize, const QString& folder,
           int scroll = -1) {
    Form window{PoolWindowLayout(name), {.assets = &assets}};
    InstallPoolViewport(window);
    FillSample(window, poolSize);
    if (scroll >= 0) {
        window.Element("VScroll1").SetValue(scroll);
        window.Element("HScroll1").SetValue(scroll);
    }
    return SaveWindowPicture(window, folder + "/pool-" +
                                         QString::fromUtf8(name.data(), name.size()) +
                                         (scroll >= 0 ? "-scrolled" : "") + ".png");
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
    bool ok = true;
    ok &= vek::Shoot(assets, vek::PoolWindows::k8LoRez, 7, folder);
    ok &= vek::Shoot(assets, vek::PoolWindows::k8Large, 7, folder);
    ok &= vek::Shoot(assets, vek::PoolWindows::k16LoRez, 13, folder);
    ok &= vek::Shoot(assets, vek::PoolWindows::k16LoRez, 13, folder, 2000);
    ok &= vek::Shoot(assets, vek::PoolWindows::k16Large, 13, folder);
    return ok ? 0 : 1;
}
