// The scoreboard's sheet loader on a pool of 16, in the large-screen window set: the time from
// reading the file to the pool window filled and updated (`LoadScoreSheet` with the pool's
// clear, fill and update), and the time of the pool update alone that every activation of the
// window runs. Each with no view, and with the window drawn by its view (offscreen), the
// repaint of what changed included. Median and 99th percentile over 500 of each.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bench/common/BoardBench.h"
#include "form/qt/FormView.h"
#include "sheets/SheetWriter.h"
#include "tests/support/HeadlessSheetWindows.h"
#include "tools/sheetgen/SampleSheets.h"

namespace vek {
namespace {

using bench::Percentile;
using Clock = std::chrono::steady_clock;

constexpr int kSamples = 500;

std::vector<std::uint8_t> ReadWhole(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The pool of 16 on disk and the windows that show it, drawn or not.
class PoolRig {
public:
    explicit PoolRig(bool drawn) : path_(dir_.path().toStdString() + "/Pool 1.veks") {
        WriteScoreSheet(path_, SamplePool(16));
        if (drawn) {
            view_ = std::make_unique<FormView>(Pool());
            Pool().Show();
            QCoreApplication::processEvents();
        }
    }

    // Read, loaded and, with a view, repainted.
    void Load() {
        windows_.Load(ReadWhole(path_));
        Settle();
    }
    void Update() {
        windows_.loader.RefreshSheetWindow(Pool());
        Settle();
    }
    bool Shown() { return Pool().Visible() && !Pool().Element("FName", 15).Text().empty(); }

private:
    Form& Pool() { return windows_.Window(SheetSlot::Pool16); }
    // Qt repaints the widgets whose elements changed.
    void Settle() {
        if (view_) QCoreApplication::processEvents();
    }

    QTemporaryDir dir_;
    std::string path_;
    test::HeadlessSheetWindows windows_{false};
    std::unique_ptr<FormView> view_;  // after the windows: gone first
};

template <class Step>
void Measure(benchmark::State& state, Step step) {
    std::vector<double> micros;
    micros.reserve(kSamples);
    for (auto _ : state) {
        micros.clear();
        for (int i = 0; i < kSamples; ++i) {
            const Clock::time_point start = Clock::now();
            step();
            micros.push_back(
                std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        }
    }
    state.counters["median_us"] = Percentile(micros, 0.5);
    state.counters["p99_us"] = Percentile(micros, 0.99);
}

void BM_LoadPoolOf16(benchmark::State& state) {
    PoolRig rig(state.range(0) != 0);
    rig.Load();
    if (!rig.Shown()) return state.SkipWithError("the pool was not shown");
    Measure(state, [&] { rig.Load(); });
}
BENCHMARK(BM_LoadPoolOf16)
    ->ArgName("drawn")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_UpdatePoolOf16(benchmark::State& state) {
    PoolRig rig(state.range(0) != 0);
    rig.Load();
    if (!rig.Shown()) return state.SkipWithError("the pool was not shown");
    Measure(state, [&] { rig.Update(); });
}
BENCHMARK(BM_UpdatePoolOf16)
    ->ArgName("drawn")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vek
