// `frmBackground`: the backdrop's form data and logic.
#include "repeater/board/Backdrop.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "form/BackdropWindow.h"

namespace vek {

namespace {

// The asset name the artwork registers the splash under.
constexpr std::string_view kSplashAsset = "splash";
// The splash's design size: its artwork is drawn at 800 x 600 pixels.
constexpr int kSplashWidth = 12000;
constexpr int kSplashHeight = 9000;

// Both splash pictures share the design size and stretch to whatever size they are later moved to.
ElementDef Splash(const char* name, bool visible) {
    return {.name = name,
            .kind = ElementKind::Picture,
            .width = kSplashWidth,
            .height = kSplashHeight,
            .visible = visible,
            .picture = std::string(kSplashAsset),
            .stretch = true};
}

}  // namespace

// The form starts at the splash's design size; Cover later gives it the work area's place and
// size. The timer is enabled from creation, so the send-to-back ticks start at once.
FormDef BackdropLayout() {
    FormDef window = BackdropWindowDef();
    window.width = kSplashWidth;
    window.height = kSplashHeight;
    window.elements = {
        Splash("imgSplash1", false),
        Splash("imgSplash2", false),
        {.name = "tmrSendToBack",
         .kind = ElementKind::Timer,
         .enabled = true,
         .interval = Backdrop::kSendToBackMs},
    };
    return window;
}

Backdrop::Backdrop(FormServices services) : form_(BackdropLayout(), services) {
    form_.On(Event::Activate, [this] { form_.SendToBack(); });
    form_.On(Event::Click, [this] { form_.SendToBack(); });
    form_.On("tmrSendToBack", Event::Timer, [this] { form_.SendToBack(); });
    form_.SendToBack();
}

void Backdrop::Cover(const TwipsRect& workArea) {
    form_.Move(workArea.left, workArea.top, workArea.width, workArea.height);
    form_.Show();
}

void Backdrop::ShowSplash(const TwipsRect& workArea) {
    Element splash = form_.Element("imgSplash1");
    // The smaller of the two ratios keeps the picture inside both edges. For example, a 19200 x
    // 10800 twip work area gives min(1.6, 1.2) = 1.2, so the splash is 14400 x 10800.
    const double zoom = std::min(static_cast<double>(workArea.width) / kSplashWidth,
                                 static_cast<double>(workArea.height) / kSplashHeight);
    const int width = static_cast<int>(std::lround(kSplashWidth * zoom));
    const int height = static_cast<int>(std::lround(kSplashHeight * zoom));
    // Offsets are inside the form, which Cover has laid over the work area. In the example, left
    // is (19200 - 14400) / 2 = 2400 and top is 0.
    splash.Move((workArea.width - width) / 2, (workArea.height - height) / 2, width, height);
    splash.Show();
    // The form is shown here as well, so the splash appears even when Cover was not called first.
    form_.Show();
}

void Backdrop::HideSplash() {
    // Both pictures are hidden even though ShowSplash only ever shows imgSplash1.
    form_.Element("imgSplash1").Hide();
    form_.Element("imgSplash2").Hide();
}

}  // namespace vek
