// The desk's windows on the screen: sizes and places worked out from the screen and the designs.
#include "scoreboard/shell/DeskPlacement.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/Twips.h"

namespace vek {
namespace {

// From this screen height on, the control window grows with the screen.
constexpr double kControlDesignHeight = 1080;
// Scales are kept to hundredths, rounded down: a window never grows past its room.
constexpr double kScaleStep = 100;

double Tidy(double scale) {
    return std::floor(scale * kScaleStep) / kScaleStep;
}

int OuterWidth(const DesignSize& d, double scale) {
    return TwipsToPixels(d.width, scale) + 2 * kFrameSidePixels;
}

int OuterHeight(const DesignSize& d, double scale) {
    return TwipsToPixels(d.height, scale) + kFrameAbovePixels + kFrameBelowPixels;
}

// The largest scale at which the window with its frame fits `width` x `height` pixels, its
// size rounded to whole pixels as the renderer rounds it.
double Fit(const DesignSize& d, double width, double height) {
    if (d.width <= 0 || d.height <= 0) return std::numeric_limits<double>::infinity();
    constexpr double kRounded = 0.5 - 1e-6;
    const double across = (width - 2 * kFrameSidePixels + kRounded) * kTwipsPerPixel / d.width;
    const double down =
        (height - kFrameAbovePixels - kFrameBelowPixels + kRounded) * kTwipsPerPixel / d.height;
    // A screen with no room at all still gets windows that can be drawn.
    return std::max(1 / kScaleStep, Tidy(std::min(across, down)));
}

// The sheet windows below the control window, and the box window, for one place of the box.
class LoRezLayout {
public:
    LoRezLayout(const DeskDesign& design, LiveBoxPlace place, int controlWidth, int controlHeight)
        : d_(design), place_(place), controlWidth_(controlWidth), controlHeight_(controlHeight) {}

    // The box window at `scale`, when it fits beside the control window or below it.
    std::optional<WindowPlace> Box(double scale) const {
        const DesignSize& box = *d_.liveBox;
        const int left = d_.screenWidth - OuterWidth(box, scale);
        const bool besideControl = left >= controlWidth_;
        if (place_ == LiveBoxPlace::Above && !besideControl) return std::nullopt;
        const int top = besideControl ? 0 : controlHeight_;
        if (left < 0 || top + OuterHeight(box, scale) > d_.screenHeight) return std::nullopt;
        return WindowPlace{scale, left, top};
    }

    // Where a sheet window goes with the box at `box`, at its largest scale.
    WindowPlace Sheet(const DesignSize& sheet, const WindowPlace& box) const {
        const DesignSize& design = *d_.liveBox;
        if (place_ == LiveBoxPlace::Beside) {
            return {Fit(sheet, box.left, d_.screenHeight - controlHeight_), 0, controlHeight_};
        }
        const int top = std::max(controlHeight_, box.top + OuterHeight(design, box.scale));
        return {Fit(sheet, d_.screenWidth, d_.screenHeight - top), 0, top};
    }

    // The smallest scale of the sheet windows with the box at `box`.
    double SmallestSheet(const WindowPlace& box) const {
        double smallest = std::numeric_limits<double>::infinity();
        for (const std::optional<DesignSize>& sheet : d_.sheets) {
            if (sheet) smallest = std::min(smallest, Sheet(*sheet, box).scale);
        }
        return smallest;
    }

    // The box's largest scale at which no sheet window is smaller than the box; none when
    // the box does not fit at all.
    std::optional<WindowPlace> LargestBox() const {
        const auto fits = [this](double scale) {
            const std::optional<WindowPlace> box = Box(scale);
            return box && SmallestSheet(*box) >= scale;
        };
        // Scales in hundredths: `fits` holds up to some scale and fails above it.
        int low = 1;
        int high = static_cast<int>(Fit(*d_.liveBox, d_.screenWidth, d_.screenHeight) * kScaleStep);
        if (!fits(low / kScaleStep)) return std::nullopt;
        while (low < high) {
            const int middle = (low + high + 1) / 2;
            if (fits(middle / kScaleStep)) {
                low = middle;
            } else {
                high = middle - 1;
            }
        }
        return Box(low / kScaleStep);
    }

private:
    const DeskDesign& d_;
    LiveBoxPlace place_;
    int controlWidth_;
    int controlHeight_;
};

}  // namespace

double DeskPlacement::BoxScale() const {
    return boxPlace == LiveBoxPlace::None ? sheetScale : liveBox.scale;
}

DeskPlacement PlaceDeskWindows(const DeskDesign& design) {
    DeskPlacement placement;
    const int width = design.screenWidth;
    const int height = design.screenHeight;
    if (width <= 0 || height <= 0) return placement;

    placement.control.scale = std::min(std::max(1.0, Tidy(height / kControlDesignHeight)),
                                       Fit(design.control, width, height));
    const int controlWidth = OuterWidth(design.control, placement.control.scale);
    const int controlHeight = OuterHeight(design.control, placement.control.scale);

    if (!design.liveBox) {
        // One scale for all: the box inside each window and the rest window over it line up.
        double scale = std::numeric_limits<double>::infinity();
        for (const std::optional<DesignSize>& sheet : design.sheets) {
            if (sheet) scale = std::min(scale, Fit(*sheet, width, height - controlHeight));
        }
        if (!std::isfinite(scale)) scale = 1;
        placement.sheetScale = scale;
        for (std::size_t k = 0; k < design.sheets.size(); ++k) {
            placement.sheets[k] = {scale, 0, controlHeight};
        }
        return placement;
    }

    std::optional<WindowPlace> best;
    for (LiveBoxPlace place : {LiveBoxPlace::Beside, LiveBoxPlace::Above}) {
        const LoRezLayout layout(design, place, controlWidth, controlHeight);
        const std::optional<WindowPlace> box = layout.LargestBox();
        if (!box || (best && box->scale <= best->scale)) continue;
        best = box;
        placement.boxPlace = place;
        placement.liveBox = *box;
        for (std::size_t k = 0; k < design.sheets.size(); ++k) {
            if (design.sheets[k]) placement.sheets[k] = layout.Sheet(*design.sheets[k], *box);
        }
    }
    return placement;
}

}  // namespace vek
