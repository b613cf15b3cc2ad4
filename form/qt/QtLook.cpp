// Font mapping onto the Liberation families that stand in for the design fonts.
#include "form/qt/QtLook.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

#include "form/NameKey.h"

namespace vek {

QString InstalledFontFamily(std::string_view designName) {
    struct Mapping {
        std::string_view design;
        const char* installed;
    };
    static constexpr Mapping kMappings[] = {
        {"Courier New", "Liberation Mono"},
        {"Courier", "Liberation Mono"},
        {"Arial", "Liberation Sans"},
        {"MS Sans Serif", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
    };
    for (const Mapping& m : kMappings) {
        if (SameName(m.design, designName)) return QString::fromLatin1(m.installed);
    }
    return QString::fromStdString(std::string(designName));
}

QFont ToQFont(const Font& font, double scale) {
    QFont qfont(InstalledFontFamily(font.name));
    qfont.setPixelSize(std::max(1, static_cast<int>(std::lround(font.size * 96.0 / 72.0 * scale))));
    qfont.setBold(font.bold);
    qfont.setItalic(font.italic);
    return qfont;
}

FittedText FitText(const QFont& design, const QString& text, QSize box, bool wordWrap) {
    const auto fits = [&](const QFont& font) {
        const QFontMetricsF metrics(font);
        if (!wordWrap) {
            return metrics.horizontalAdvance(text) <= box.width() &&
                   metrics.height() <= box.height();
        }
        const QRectF needed = metrics.boundingRect(QRectF(0, 0, box.width(), 1e6),
                                                   Qt::AlignLeft | Qt::TextWordWrap, text);
        return needed.width() <= box.width() && needed.height() <= box.height();
    };
    if (text.isEmpty() || fits(design)) return {design, text};

    const int designPixels = design.pixelSize();
    const int smallest = std::max(1, static_cast<int>(std::ceil(designPixels * kSmallestShrink)));
    QFont font = design;
    for (int pixels = designPixels - 1; pixels >= smallest; --pixels) {
        font.setPixelSize(pixels);
        if (fits(font)) return {font, text};
    }
    font.setPixelSize(smallest);
    if (wordWrap) return {font, text};  // the box clips what still does not fit
    return {font, QFontMetricsF(font).elidedText(text, Qt::ElideRight, box.width())};
}

}  // namespace vek
