// Pictures of the four pool windows, for looking at them: each window drawn by the generic
// renderer with a sample pool written straight into its elements (names, scores, results,
// bouts to go, a blanked line, the highlighted bout and a live bout in the large windows).
//   vek-pool-window-shots [FOLDER]   (default build/screenshots; run with an offscreen or X
//                                     display)
#include <QApplication>
#include <QDir>
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "form/Form.h"
#include "form/Picture.h"
#include "form/qt/FormView.h"
#include "repeater/board/artwork/RepeaterArtwork.h"
#include "scoreboard/pool/PoolLayouts.h"
#include "scoreboard/shell/LiveBoxLayout.h"
#include "tools/sheetgen/SampleSheets.h"

namespace vek {
namespace {

constexpr Colour kGreen = 0x008000;
constexpr Colour kDarkRed = 0xC00000;

// The sample written the way the sheet shows it; the results are worked out plainly here.
void FillSample(Form& window, int positions, int poolSize) {
    ScoreSheetState sheet = SamplePool(poolSize);
    const int pool = sheet.SheetHeader.PoolSize;
    // One fencer withdrew: a blanked line inside the pool too.
    const int absent = pool;
    auto cell = [&window](int row, int col) {
        return window.Element("bout" + std::to_string(row), col);
    };
    std::vector<int> victories(17), scored(17), received(17);
    for (const PoolBout& bout : sheet.PoolBouts) {
        if (!bout.FirstWon && !bout.SecondWon) continue;
        const int a = bout.FirstFencer;
        const int b = bout.SecondFencer;
        if (a == absent || b == absent) continue;
        cell(a, b - 1).SetText(std::to_string(bout.FirstScore));
        cell(b, a - 1).SetText(std::to_string(bout.SecondScore));
        victories[a] += bout.FirstWon ? 1 : 0;
        victories[b] += bout.SecondWon ? 1 : 0;
        scored[a] += bout.FirstScore;
        received[a] += bout.SecondScore;
        scored[b] += bout.SecondScore;
        received[b] += bout.FirstScore;
    }
    std::vector<int> order;
    for (int p = 1; p <= pool; ++p) {
        if (p != absent) order.push_back(p);
    }
    auto key = [&](int p) {
        return victories[p] * 2500 + (scored[p] - received[p]) * 50 + scored[p];
    };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return key(a) > key(b); });
    for (int p = 1; p <= pool; ++p) {
        const int i = p - 1;
        if (p == absent) continue;
        window.Element("FName", i).SetText(sheet.FencerList.Entry(p).DisplayName);
        window.Element("Vs", i).SetText(std::to_string(victories[p]));
        window.Element("TS", i).SetCaption(std::to_string(scored[p]));
        window.Element("TR", i).SetCaption(std::to_string(received[p]));
        window.Element("Ind", i).SetCaption(std::to_string(scored[p] - received[p]));
    }
    for (std::size_t k = 0; k < order.size(); ++k) {
        const bool tied = k > 0 && key(order[k]) == key(order[k - 1]);
        const std::string place =
            tied ? window.Element("Pl", order[k - 1] - 1).Caption() : std::to_string(k + 1);
        window.Element("Pl", order[k] - 1).SetCaption(place);
    }
    // Blanked lines: the withdrawn fencer and the positions beyond the pool.
    for (int p = 1; p <= positions; ++p) {
        if (p <= pool && p != absent) continue;
        const int i = p - 1;
        window.Element("PoolNum", i).SetBackColour(PoolColours::kSilver);
        window.Element("FName", i).SetBackColour(PoolColours::kSilver);
        for (int other = 1; other <= positions; ++other) {
            for (Element e : {cell(p, other - 1), cell(other, i)}) {
                e.SetBackColour(PoolColours::kSilver);
                e.SetText("");
                e.SetEnabled(false);
            }
        }
    }
    // Bouts to go, and the bout on the strip highlighted.
    Element list = window.Element("lstBoutList");
    std::vector<std::pair<int, int>> upcoming;
    for (int k = 0; k < sheet.SheetHeader.PoolBoutCount; ++k) {
        const int a = sheet.PoolBoutOrder.At(k, 0);
        const int b = sheet.PoolBoutOrder.At(k, 1);
        if (a <= 0 || b <= 0 || a == absent || b == absent) continue;
        list.AddItem(std::to_string(a) + "-" + std::to_string(b));
        upcoming.emplace_back(a, b);
    }
    list.SetListIndex(0);
    const char* left[] = {"NowLt", "NextLt", "HoleLt"};
    const char* right[] = {"NowRt", "NextRt", "HoleRt"};
    for (std::size_t k = 0; k < 3 && k < upcoming.size(); ++k) {
        window.Element(left[k]).SetText(sheet.FencerList.Entry(upcoming[k].first).DisplayName);
        window.Element(right[k]).SetText(sheet.FencerList.Entry(upcoming[k].second).DisplayName);
    }
    if (!upcoming.empty()) {
        const auto [a, b] = upcoming.front();
        cell(a, b - 1).SetBackColour(kGreen);
        cell(a, b - 1).SetForeColour(kWhite);
        cell(b, a - 1).SetBackColour(kDarkRed);
        cell(b, a - 1).SetForeColour(kWhite);
        window.Element("lblLeftName").SetCaption(sheet.FencerList.Entry(a).DisplayName);
        window.Element("lblRightName").SetCaption(sheet.FencerList.Entry(b).DisplayName);
    }
    window.Element("lblStripNum").SetCaption("12");
    window.Element("lblBoutNumber").SetCaption(std::to_string(sheet.SheetHeader.CurrentBout));
    window.Element("lblNumBouts").SetCaption(std::to_string(list.ListCount()));
    // Nothing fills these for a pool; they are filled here to see where they go.
    window.Element("lblRefName").SetCaption("DUPONT Claire");
    window.Element("lblStartTime").SetCaption("10:30");
    window.Element("lblPoolTab").SetCaption("3");
    // The live bout in the large windows.
    window.Element("fraBox").SetCaption("Vek-TV Strip #12");
    for (const char* name : {"lblLeftName", "lblRightName"}) {
        window.Element(name).SetForeColour(LiveBoxColours::kIdleName);
    }
    window.Element("lblScore_Left").SetCaption("3");
    window.Element("lblScore_Right").SetCaption("2");
    window.Element("lblMins").SetCaption("1");
    window.Element("lblSecs").SetCaption("42");
}

bool Shoot(const PictureAssets& assets, std::string_view name, int poolSize, const QString& folder,
           int scroll = -1) {
    const std::optional<PoolGeometry> g = PoolGeometryFor(name);
    Form window{PoolWindowLayout(name), {.assets = &assets}};
    InstallPoolViewport(window);
    FillSample(window, g->positions, poolSize);
    if (scroll >= 0) {
        window.Element("VScroll1").SetValue(scroll);
        window.Element("HScroll1").SetValue(scroll);
    }
    FormView view(window);
    view.show();
    QApplication::processEvents();
    const QString file = folder + "/pool-" + QString::fromUtf8(name.data(), name.size()) +
                         (scroll >= 0 ? "-scrolled" : "") + ".png";
    const bool saved = view.grab().save(file, "PNG");
    std::printf("%s\n", file.toLocal8Bit().constData());
    return saved;
}

}  // namespace
}  // namespace vek

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : "build/screenshots";
    if (!QDir().mkpath(folder)) return 1;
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
