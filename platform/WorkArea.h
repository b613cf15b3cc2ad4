// The desktop work area (the screen less its panels) in twips, and the screen size in pixels.
#pragma once

#include <QRect>

#include "base/Twips.h"

class QScreen;

namespace vek {

// Pixels to twips at the standard 15 twips per pixel.
TwipsRect PixelsToTwips(const QRect& pixels);

class WorkArea {
public:
    virtual ~WorkArea() = default;
    // `GetWorkArea`: left, top, width and height of the work area in twips.
    virtual TwipsRect GetWorkArea() const = 0;
    // The whole screen in pixels (its width and height choose the board's layout).
    virtual QRect ScreenPixels() const = 0;
};

// The screen the program starts on; without a screen both rectangles are empty.
class QtWorkArea final : public WorkArea {
public:
    // Null takes the primary screen.
    explicit QtWorkArea(QScreen* screen = nullptr);

    TwipsRect GetWorkArea() const override;
    QRect ScreenPixels() const override;

private:
    QScreen* screen_;
};

}  // namespace vek
