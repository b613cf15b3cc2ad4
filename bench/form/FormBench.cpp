// Prints what one property change costs in the model, and what the repaint after a one-label
// change costs against a repaint of the whole 60-element window (offscreen).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <string>

#include "form/Form.h"
#include "form/qt/FormView.h"
#include "form/qt/QtPictures.h"

namespace vek {
namespace {

// A board-like window of 60 elements at 1024x768: labels, shapes, stretched pictures and a few
// controls.
FormDef BoardDef() {
    // 15240 by 11040 twips is 1016 by 736 pixels at 15 twips to a pixel.
    FormDef def{.name = "frmBench", .width = 15240, .height = 11040, .back = kBlack};
    // Both imgTouch and imgSmall draw the "lamp" picture that Board registers, stretched to their
    // size.
    def.elements.push_back({.name = "imgTouch",
                            .kind = ElementKind::Picture,
                            .left = 720,
                            .top = 60,
                            .width = 6855,
                            .height = 3825,
                            .picture = "lamp",
                            .stretch = true,
                            .count = 2,
                            .dx = 6960});
    def.elements.push_back({.name = "imgSmall",
                            .kind = ElementKind::Picture,
                            .left = 150,
                            .top = 4500,
                            .width = 1400,
                            .height = 1000,
                            .picture = "lamp",
                            .stretch = true,
                            .count = 8,
                            .dx = 1800});
    def.elements.push_back({.name = "shpBar",
                            .kind = ElementKind::Shape,
                            .left = 150,
                            .top = 4020,
                            .width = 900,
                            .height = 255,
                            .fill = 0x404000,
                            .count = 15,
                            .dx = 1000});
    def.elements.push_back({.name = "lblName",
                            .kind = ElementKind::Label,
                            .left = 600,
                            .top = 660,
                            .width = 3300,
                            .height = 900,
                            .caption = "Name",
                            .fore = 0xA0A0A0,
                            .font = {"Arial", 24, true},
                            .align = Alignment::Centre,
                            .transparent = true,
                            .count = 4,
                            .dx = 3600});
    def.elements.push_back({.name = "lblInfo",
                            .kind = ElementKind::Label,
                            .left = 150,
                            .top = 6000,
                            .width = 1800,
                            .height = 450,
                            .caption = "Info",
                            .fore = kWhite,
                            .back = kBlack,
                            .font = {"Arial", 12},
                            .count = 16,
                            .dx = 1850 / 2,
                            .dy = 100});
    // lblSecs is the label whose caption the caption and repaint benchmarks change; its defined
    // caption "00" is what BM_ModelSameCaption sets again.
    def.elements.push_back({.name = "lblSecs",
                            .kind = ElementKind::Label,
                            .left = 7080,
                            .top = 7560,
                            .width = 1800,
                            .height = 1500,
                            .caption = "00",
                            .fore = kWhite,
                            .back = kBlack,
                            .font = {"Courier New", 96, true}});
    def.elements.push_back({.name = "shpDot",
                            .kind = ElementKind::Shape,
                            .left = 3420,
                            .top = 9360,
                            .width = 600,
                            .height = 600,
                            .fill = 0x00FFFF,
                            .shape = ShapeKind::Circle,
                            .borderWidth = 6,
                            .count = 4,
                            .dx = 700});
    def.elements.push_back({.name = "cmdAction",
                            .kind = ElementKind::Button,
                            .left = 11000,
                            .top = 9500,
                            .width = 1200,
                            .height = 450,
                            .caption = "Action",
                            .count = 5,
                            .dy = 300});
    def.elements.push_back({.name = "txtValue",
                            .kind = ElementKind::TextBox,
                            .left = 13000,
                            .top = 9500,
                            .width = 1200,
                            .height = 300,
                            .caption = "value",
                            .count = 5,
                            .dy = 300});
    return def;  // 2 + 8 + 15 + 4 + 16 + 1 + 4 + 5 + 5 = 60 elements
}

// assets_ is declared before form_, so the form is destroyed first and never outlives the pictures
// it was given.
class Board {
public:
    Board() {
        // A plain 457 by 255 dark red picture, so decoding a file costs nothing in the figures.
        QImage lamp(457, 255, QImage::Format_RGB32);
        lamp.fill(Qt::darkRed);
        assets_.Register("lamp", PictureFromImage(lamp, "lamp"));
        form_ = std::make_unique<Form>(BoardDef(), FormServices{.assets = &assets_});
        // A subscriber is there so that each change also pays for its notification; DoNotOptimize
        // keeps the call from being dropped.
        form_->Subscribe([](const Change& change) { benchmark::DoNotOptimize(change); });
    }
    Form& form() { return *form_; }

private:
    PictureAssets assets_;
    std::unique_ptr<Form> form_;
};

// texts[++i & 1] alternates: i = 1 gives "58", i = 2 gives "59", so every iteration sets a caption
// different from the last.
void BM_ModelCaptionChange(benchmark::State& state) {
    Board board;
    Element secs = board.form().Element("lblSecs");
    const std::string texts[] = {"59", "58"};
    int i = 0;
    for (auto _ : state) secs.SetCaption(texts[++i & 1]);
    state.counters["elements"] = board.form().ElementCount();
}
BENCHMARK(BM_ModelCaptionChange);

// The caption set equals the one lblSecs already has, so this measures a set that changes no
// value.
void BM_ModelSameCaption(benchmark::State& state) {
    Board board;
    Element secs = board.form().Element("lblSecs");
    for (auto _ : state) secs.SetCaption("00");
}
BENCHMARK(BM_ModelSameCaption);

// Each iteration pays for the lookup by a name in other letter case with an index, "SHPBAR(7)"
// against shpBar's 15, as well as for a fill colour that alternates like the captions.
void BM_ModelLookupAndSet(benchmark::State& state) {
    Board board;
    const Colour colours[] = {0xFFFF00, 0x404000};
    int i = 0;
    for (auto _ : state) board.form().Element("SHPBAR(7)").SetFillColour(colours[++i & 1]);
}
BENCHMARK(BM_ModelLookupAndSet);

// The shown window; each repaint is synchronous, so the time is the painting itself.
struct ShownBoard {
    // board is declared before view, so it is built before view takes its form, and view is
    // destroyed first.
    ShownBoard() : view(board.form()) {
        board.form().Show();
        // One pass of the event loop lets the window appear and paint before any timing starts.
        QCoreApplication::processEvents();
    }
    Board board;
    FormView view;
};

void BM_RepaintAfterOneLabelChange(benchmark::State& state) {
    ShownBoard shown;
    Element secs = shown.board.form().Element("lblSecs");
    // The label's own widget is repainted directly, so only its area is painted, not the whole
    // window.
    QWidget* label = shown.view.WidgetOf("lblSecs");
    const std::string texts[] = {"59", "58"};
    int i = 0;
    for (auto _ : state) {
        secs.SetCaption(texts[++i & 1]);
        label->repaint();  // the region the change made dirty
    }
}
BENCHMARK(BM_RepaintAfterOneLabelChange)->Unit(benchmark::kMicrosecond);

// Unlike the direct repaint above, this includes Qt collecting the dirty region and scheduling the
// paint.
void BM_OneLabelChangeThroughEventLoop(benchmark::State& state) {
    ShownBoard shown;
    Element secs = shown.board.form().Element("lblSecs");
    const std::string texts[] = {"59", "58"};
    int i = 0;
    for (auto _ : state) {
        secs.SetCaption(texts[++i & 1]);
        QCoreApplication::processEvents();  // Qt repaints the dirty region itself
    }
}
BENCHMARK(BM_OneLabelChangeThroughEventLoop)->Unit(benchmark::kMicrosecond);

// The whole window with all 60 elements is painted synchronously each iteration.
void BM_FullWindowRepaint(benchmark::State& state) {
    ShownBoard shown;
    for (auto _ : state) shown.view.repaint();
}
BENCHMARK(BM_FullWindowRepaint)->Unit(benchmark::kMicrosecond);

// grab renders the window into a pixmap; DoNotOptimize keeps the result so the rendering is not
// skipped.
void BM_FullWindowGrab(benchmark::State& state) {
    ShownBoard shown;
    for (auto _ : state) benchmark::DoNotOptimize(shown.view.grab());
}
BENCHMARK(BM_FullWindowGrab)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vek
