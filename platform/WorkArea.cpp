// The work area from Qt's screen geometry.
#include "platform/WorkArea.h"

#include <QGuiApplication>
#include <QScreen>

namespace vek {

// Position and size are scaled alike by kTwipsPerPixel, so the origin moves as much as the extent
// grows.
TwipsRect PixelsToTwips(const QRect& pixels) {
    return {pixels.x() * kTwipsPerPixel, pixels.y() * kTwipsPerPixel,
            pixels.width() * kTwipsPerPixel, pixels.height() * kTwipsPerPixel};
}

QtWorkArea::QtWorkArea(QScreen* screen)
    : screen_(screen != nullptr ? screen : QGuiApplication::primaryScreen()) {}

TwipsRect QtWorkArea::GetWorkArea() const {
    // The available geometry leaves out the panels; with no screen an empty rectangle comes back.
    return screen_ != nullptr ? PixelsToTwips(screen_->availableGeometry()) : TwipsRect{};
}

QRect QtWorkArea::ScreenPixels() const {
    return screen_ != nullptr ? screen_->geometry() : QRect();
}

}  // namespace vek
