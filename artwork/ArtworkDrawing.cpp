// The typeface and painter set-up shared by all the artwork.
#include "artwork/ArtworkDrawing.h"

#include <QLinearGradient>

namespace vek {

QFont ArtworkFont(int pixelSize, bool bold) {
    QFont font("Liberation Sans");
    // Pixel size rather than point size keeps the text the same size in pixels whatever the
    // display's resolution.
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

void BeginSmooth(QPainter& painter, QImage& image) {
    // The painter stays active until the caller ends it or it is destroyed; `image` must outlive
    // it.
    painter.begin(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
}

void FillVertical(QPainter& painter, const QRectF& rect, const QColor& top, const QColor& bottom) {
    // Both ends share the left edge, so the colour changes only from top to bottom.
    QLinearGradient blend(rect.topLeft(), rect.bottomLeft());
    blend.setColorAt(0.0, top);
    blend.setColorAt(1.0, bottom);
    painter.fillRect(rect, blend);
}

}  // namespace vek
